#include "sim/Playout.h"

#include <cstdint>
#include <optional>
#include <string>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/IBlock.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"
#include "sim/Invariants.h"
#include "sim/Jobs.h"
#include "sim/LevelCheck.h"
#include "sim/SimOptions.h"
#include "specials/BoosterCut.h"

namespace sim {

namespace {

// What the board shows of the level's goal, for the smart bot's trials. The sums are
// wide: levels and counts are summed over a whole board.
struct GoalState {
    int score = 0;
    int64_t jelly = 0;       // jelly layers left
    int64_t blocks = 0;      // block hits left
    int64_t colorsLeft = 0;  // colour-goal chips still to collect
    int dropsIn = 0;         // drops collected
    int64_t dropHeight = 0;  // summed rows of the drops above the bottom
    int jamA = 0;            // cells of the player's jam
    int jamB = 0;            // cells of the opponent's jam
    int specials = 0;        // special chips on the board
    bool over = false, won = false;
};

GoalState ReadGoal(const HeadlessGame& game) {
    GoalState g;
    const SessionAssistant* s = SessionAssistant::main.get();
    if (!s) return g;
    g.score = s->score;
    for (const int c : s->countOfEachTargetCount) g.colorsLeft += c > 0 ? c : 0;
    g.dropsIn = s->targetSugarDropsCount;
    if (Slot::folder)
        for (const auto& entry : Slot::all) {
            const Slot* slot = entry.second.get();
            if (!slot) continue;
            if (const Jelly* j = slot->jelly.get()) g.jelly += j->level;
            if (const IBlock* b = slot->block.get()) g.blocks += int64_t{b->level} + 1;
            const std::string jam = Jam::GetType(slot);
            if (jam == "Jam A") ++g.jamA;
            if (jam == "Jam B") ++g.jamB;
            if (const Chip* c = slot->chip()) {
                const ChipKind kind = c->logic ? c->logic->GetChipType() : c->chipType;
                if (IsDropKind(kind))
                    g.dropHeight += slot->coord.y;
                else if (kind != ChipKind::SimpleChip && kind != ChipKind::Stone)
                    ++g.specials;
            }
        }
    g.over = game.IsOver();
    g.won = game.Won();
    return g;
}

// How much better `after` is than `before` for the level's goal.
double GoalGain(const GoalState& before, const GoalState& after, FieldTarget target) {
    if (after.over) return after.won ? Bot::kWinningTrial : -Bot::kWinningTrial;
    double v = (after.score - before.score) / 10.0;  // about one per chip destroyed
    v += 12.0 * (after.specials - before.specials);
    switch (target) {
        case FieldTarget::Jelly:
            v += 40.0 * (before.jelly - after.jelly);
            break;
        case FieldTarget::Block:
            v += 40.0 * (before.blocks - after.blocks);
            break;
        case FieldTarget::Color:
            v += 15.0 * (before.colorsLeft - after.colorsLeft);
            break;
        case FieldTarget::SugarDrop:
        case FieldTarget::HoneyDrop:
        case FieldTarget::LuckyDrop:
            v += 400.0 * (after.dropsIn - before.dropsIn) +
                 15.0 * (before.dropHeight - after.dropHeight);
            break;
        case FieldTarget::Jam:
            v += 30.0 * (after.jamA - before.jamA);
            break;
        case FieldTarget::Duel:
            v += 30.0 * (after.jamA - before.jamA + before.jamB - after.jamB);
            break;
        case FieldTarget::None:
            break;
    }
    return v;
}

// The smart bot's look-ahead: the move is played on a copy of the game in a child
// process, which runs until the board has settled and reports what it gained.
MoveTrial ForkedTrial(HeadlessGame& game, bool settled) {
    return [&game, settled](const Candidate& c) -> double {
        game.MakeCurrent();
        const GoalState before = ReadGoal(game);
        const LevelProfile* level = LevelProfile::main.get();
        const FieldTarget target = level ? level->target : FieldTarget::None;
        const JobsResult r = RunTasks(
            1, 1,
            [&](int) {
                engine::Log::SetStderrLevel(engine::LogLevel::Error);
                if (!game.RequestSwap(c.cells)) return std::string("-1e9");
                if (settled)
                    game.RunUntilSettled(30);
                else
                    game.RunUntilCalm(30);
                return std::to_string(GoalGain(before, ReadGoal(game), target));
            },
            /*forkAlways=*/true);
        if (!r.ok() || r.outputs[0].empty()) return -1e9;
        return std::stod(r.outputs[0]);
    };
}

// --- where the bot aims its boosters

ChipKind KindOf(const Chip* c) {
    return c->logic ? c->logic->GetChipType() : c->chipType;
}

bool IsDrop(const Chip* c) {
    return c && IsDropKind(KindOf(c));
}

// What hitting a cell does for the goal: the jelly layers and blocker hits it holds, a
// chip of a colour still to collect, a chip that holds a drop up.
int CellWorth(const Slot* slot) {
    if (!slot) return 0;
    int v = 0;
    if (const Jelly* j = slot->jelly.get()) v += j->level;
    if (const IBlock* b = slot->block.get()) v += b->level + 1;
    const Chip* chip = slot->chip();
    const SessionAssistant* session = SessionAssistant::main.get();
    if (chip && chip->IsColored() && session &&
        session->countOfEachTargetCount[static_cast<size_t>(chip->id)] > 0)
        ++v;
    if (chip && !IsDrop(chip) &&
        IsDrop(slot->Near(Side::Top) ? slot->Near(Side::Top)->chip() : nullptr))
        v += 2;
    return v;
}

// The best of the cells by their worth, nearer the middle of the board among equals
// (and the lower, then the left one): the same choice whatever order the cells come in.
class Aim {
  public:
    void Offer(const Slot& slot, int worth) {
        const LevelProfile* level = LevelProfile::main.get();
        const double cx = level ? (level->width - 1) / 2.0 : 0,
                     cy = level ? (level->height - 1) / 2.0 : 0;
        const double d =
            (slot.coord.x - cx) * (slot.coord.x - cx) + (slot.coord.y - cy) * (slot.coord.y - cy);
        const Cell c{slot.coord.x, slot.coord.y};
        if (best_ &&
            (worth < worth_ ||
             (worth == worth_ &&
              (d > distance_ ||
               (d == distance_ && (c.y > best_->y || (c.y == best_->y && c.x >= best_->x)))))))
            return;
        best_ = c;
        worth_ = worth;
        distance_ = d;
    }
    std::optional<Cell> best() const { return best_; }

  private:
    std::optional<Cell> best_;
    int worth_ = 0;
    double distance_ = 0;
};

// Sum of CellWorth over the cells within `reach` columns and rows of the cell.
int AreaWorth(const Slot& slot, int reachX, int reachY) {
    int v = 0;
    for (int dx = -reachX; dx <= reachX; ++dx)
        for (int dy = -reachY; dy <= reachY; ++dy)
            v += CellWorth(Slot::GetSlot(slot.coord + int2(dx, dy)));
    return v;
}

std::optional<BoosterUse> AimBooster(const std::string& item, const std::vector<Candidate>& moves,
                                     std::optional<size_t> chosen) {
    BoosterUse use{item, {}, {}};
    if (BoosterCells(item) == 0) return use;
    if (item == "hand") {
        // A free move: the one the bot chose, or any two chips side by side.
        if (chosen && *chosen < moves.size()) {
            use.at = moves[*chosen].cells.from;
            use.to = moves[*chosen].cells.to;
            return use;
        }
        for (const auto& entry : Slot::all) {
            const Slot* a = entry.second.get();
            const Slot* b = a ? a->Near(Side::Right) : nullptr;
            if (a && b && a->chip() && b->chip() && !a->block && !b->block) {
                use.at = {a->coord.x, a->coord.y};
                use.to = {b->coord.x, b->coord.y};
                return use;
            }
        }
        return std::nullopt;
    }
    // The widest reach of the rockets: the whole column (or three), and a big bomb's.
    const LevelProfile* level = LevelProfile::main.get();
    const int tall = level ? level->height : 9;
    Aim aim;
    for (const auto& entry : Slot::all) {
        Slot* slot = entry.second.get();
        if (!slot) continue;
        const Chip* chip = slot->chip();
        if (item == "spoon") {
            if (!BoosterCut::TakesTarget(slot)) continue;
            // A special chip hit goes off: worth a blocker's hit.
            const ChipKind kind = chip ? KindOf(chip) : ChipKind::None;
            const bool special =
                chip && kind != ChipKind::SimpleChip && kind != ChipKind::Stone && !IsDrop(chip);
            if (!chip && CellWorth(slot) == 0) continue;
            aim.Offer(*slot, 4 * CellWorth(slot) + (special ? 4 : 0));
        } else if (item == "rocket" || item == "xrocket") {
            aim.Offer(*slot, AreaWorth(*slot, item == "xrocket" ? 1 : 0, tall));
        } else if (chip && !slot->block && KindOf(chip) == ChipKind::SimpleChip) {
            aim.Offer(*slot, item == "xbomb" ? AreaWorth(*slot, 2, 2) : AreaWorth(*slot, 1, 1));
        }
    }
    const auto at = aim.best();
    if (!at) return std::nullopt;
    use.at = *at;
    return use;
}

// The boosters the bot reaches for first: the ones that make the most of one use.
constexpr const char* kBoosterPreference[] = {"xbomb", "finger", "xrocket", "rocket",
                                              "spoon", "hand",   "shaker"};

bool IsMix(const CellSwap& cells) {
    const Slot* a = Slot::GetSlot(int2(cells.from.x, cells.from.y));
    const Slot* b = Slot::GetSlot(int2(cells.to.x, cells.to.y));
    const Chip* ca = a ? a->chip() : nullptr;
    const Chip* cb = b ? b->chip() : nullptr;
    return ca && cb && SessionAssistant::Mix::FindMix(ca->chipType, cb->chipType);
}

}  // namespace

double PlayoutBound(const HeadlessGame& game) {
    const LevelProfile* level = LevelProfile::main.get();
    (void)game;
    if (!level) return 600;
    // Moves: a move, its cascade and the calm second rarely take 10 s; the end bonus
    // spends what is left. Time: the clock itself.
    const double own =
        level->limitation == Limitation::Time ? level->limit : level->limit * kSecondsPerMove;
    return own + kStartAndEndSeconds;
}

PlayoutStepper::PlayoutStepper(HeadlessGame& game, const PlayoutOptions& options)
    : game_(game),
      options_(options),
      bot_(options.bot, game.setup().seed),
      trial_(options.bot == BotKind::Smart ? ForkedTrial(game, options.settledTrials)
                                           : MoveTrial()),
      bound_(PlayoutBound(game)) {
    p_.replay.level = game.setup().levelFile.empty() ? game.setup().level : 0;
    p_.replay.levelFile = game.setup().levelFile;
    p_.replay.seed = game.setup().seed;
    p_.replay.bot = BotName(options.bot);
    p_.replay.aiDifficulty = game.aiDifficulty();
    p_.replay.boosters = game.boosters();
    p_.result.seed = game.setup().seed;
    for (const auto& [item, count] : game.boosters())
        if (IsShelfBooster(item) && count > 0) shelf_ = true;
}

std::optional<BoosterUse> PlayoutStepper::PlanBooster(const std::vector<Candidate>& moves,
                                                      std::optional<size_t> chosen) {
    for (const char* item : kBoosterPreference) {
        if (game_.ItemCount(item) <= 0 || !game_.OffersBooster(item)) continue;
        game_.MakeCurrent();
        if (auto use = AimBooster(item, moves, chosen)) return use;
    }
    return std::nullopt;
}

bool PlayoutStepper::OutOfTime() const {
    return game_.playSeconds() > bound_ || game_.gameTime() > bound_ + kOverrunSeconds;
}

bool PlayoutStepper::Advance() {
    if (over_) return false;
    HeadlessGame& game = game_;
    game.MakeCurrent();
    if (game.IsOver()) {
        over_ = true;
        return false;
    }
    if (OutOfTime()) {
        p_.result.error =
            "the level did not end within " + std::to_string(int(bound_)) + " s of play";
        over_ = true;
        return false;
    }
    if (game.calm() &&
        !(refused_ && refusedAt_ == game.Signals() && game.frame() - refusedFrame_ < 60)) {
        refused_ = false;
        if (options_.checkFilled && !game.Decided())
            if (const std::vector<Cell> empty = EmptyHoldableCells(); !empty.empty()) {
                p_.violation = "the cell " + std::to_string(empty[0].x) + "," +
                               std::to_string(empty[0].y) +
                               " can hold a chip but stays empty on the calm board";
                p_.violationFrame = game.frame();
                over_ = true;
                return false;
            }
        const std::vector<Candidate> moves = game.Moves();
        // A board that takes no swap plays every move the same; its one trial only
        // tells whether to reach for a booster instead.
        const bool alike = trial_ && game.MovesPlayAlike(moves);
        const auto pick = bot_.Choose(moves, alike && !shelf_ ? MoveTrial() : trial_, alike);
        std::optional<BoosterUse> booster;
        if (shelf_ && bot_.WantsBooster(moves, pick)) booster = PlanBooster(moves, pick);
        if (booster && game.UseBooster(*booster)) {
            p_.replay.uses.push_back({game.frame(), *booster});
            ++p_.result.boosters;
        } else if (pick) {
            const CellSwap cells = moves[*pick].cells;
            p_.replay.swaps.push_back({game.frame(), cells});
            if (options_.onSwap) {
                Replay sofar = p_.replay;
                sofar.frames = game.frame() + kReplayLeadFrames;
                options_.onSwap(sofar);
            }
            game.MakeCurrent();
            const SessionAssistant* session = SessionAssistant::main.get();
            const bool mix = IsMix(cells);
            const int swapsBefore = session ? session->swapEvent : 0;
            const int eventsBefore = session ? session->eventCount : 0;
            if (!game.RequestSwap(cells) || !game.Swapping()) {
                refused_ = true;
                refusedAt_ = game.Signals();
                refusedFrame_ = game.frame();
            } else if (!mix) {
                listed_ = ListedSwap{cells, moves[*pick].potencial, swapsBefore, eventsBefore};
            }
        }
    }
    game.Step();
    if (listed_ && !game.Swapping()) {
        const SessionAssistant* session = SessionAssistant::main.get();
        // Played back: the swap ended with an event but no move counted.
        if (session && session->eventCount > listed_->eventCount &&
            session->swapEvent == listed_->swapEvent)
            p_.violation = "the listed move " + FormatCellSwap(listed_->cells) + " (potencial " +
                           std::to_string(listed_->potencial) + ") was played back";
        listed_.reset();
    }
    if (p_.violation.empty() && options_.checkInvariants)
        p_.violation = invariants_.Check(game.gameTime());
    if (!p_.violation.empty()) {
        p_.violationFrame = game.frame();
        over_ = true;
        return false;
    }
    // The frames until something is due again, each as the loop would have played it:
    // the bot only looks at a calm board, and the bounds are asked after every frame.
    if (options_.skipIdleFrames && !options_.checkInvariants && !listed_ && !refused_)
        game.SkipIdle(kMostSkippedFrames, [this] { return OutOfTime(); });
    return true;
}

Playout PlayoutStepper::Finish() {
    HeadlessGame& game = game_;
    game.MakeCurrent();
    Playout p = p_;
    p.replay.frames = game.frame();
    p.replay.digest = Digest(DigestText(game.Capture()));
    RunResult& r = p.result;
    // A bot would ask for the refused move again and again: the run ends there.
    if (r.error.empty() && !p.violation.empty()) r.error = p.violation;
    r.finished = game.IsOver();
    r.won = game.Won();
    r.score = game.score();
    r.stars = game.stars();
    r.moves = game.movesUsed();
    r.gameSeconds = game.playSeconds();
    r.frames = game.frame();
    r.shuffles = game.shuffles();
    return p;
}

Playout PlayOut(HeadlessGame& game, const PlayoutOptions& options) {
    PlayoutStepper stepper(game, options);
    while (stepper.Advance()) {
    }
    return stepper.Finish();
}

Playout PlayLevel(const GameSetup& setup, const PlayoutOptions& options) {
    GameStartError error;
    auto game = HeadlessGame::Start(setup, &error, options.boosters, options.aiDifficulty);
    if (!game) {
        Playout p;
        p.result.seed = setup.seed;
        p.result.error = error.message;
        return p;
    }
    return PlayOut(*game, options);
}

}  // namespace sim
