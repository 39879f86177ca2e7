/*
 * Judges whether a level can be played by starting it without a window and looking at the real
 * board. CheckLevel drives the game through its first moments, tests the board as built and again
 * once calm, then lets a bot play the same game to its end. DropReachFault and EmptyHoldableCells
 * read the board from the Slot and LevelProfile statics, so the game in question must be the
 * current one when they are called.
 */
#include "sim/LevelCheck.h"

#include <deque>
#include <unordered_set>

#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "sim/Playout.h"

namespace sim {

namespace {

std::string CellName(int2 c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

bool CanHold(const Slot& slot) {
    const IBlock* b = slot.block.get();
    return !b || b->CanItContainChip();
}

bool IsDropGoal(FieldTarget t) {
    return t == FieldTarget::SugarDrop || t == FieldTarget::HoneyDrop ||
           t == FieldTarget::LuckyDrop;
}

// An empty cell whose feed, followed up through empty cells, reaches a blocker fills
// once the player breaks it (a branch holds its chip until then): it waits, it is not
// lost.
bool WaitsBehindBlocker(const Slot& slot) {
    std::unordered_set<const Slot*> seen;
    // The set of visited slots ends the walk when the feeds form a ring.
    for (const Slot* s = &slot; s && seen.insert(s).second;) {
        const SlotGravity* g = s->slotGravity.get();
        // The neighbour in fallingDirection is taken as the cell that feeds this one. Without
        // gravity or such a neighbour nothing can come, so the cell does not count as waiting.
        const Slot* feed = g ? s->Near(g->fallingDirection) : nullptr;
        if (!feed) return false;
        // Asked before the chip, so a blocker with a chip inside still counts as one to wait for.
        // A chip with no block over it is held by nothing, and the cell below it should not be
        // empty.
        if (feed->block) return true;
        if (feed->chip()) return false;
        s = feed;
    }
    return false;
}

}  // namespace

// Meant for a board at rest: while chips fall, cells they have just left are listed too. Without a
// board the list is empty.
std::vector<Cell> EmptyHoldableCells() {
    std::vector<Cell> empty;
    if (!Slot::folder) return empty;
    for (const auto& entry : Slot::all) {
        const Slot* slot = entry.second.get();
        if (slot && CanHold(*slot) && !slot->chip() && !WaitsBehindBlocker(*slot))
            empty.push_back({slot->x(), slot->y()});
    }
    return empty;
}

// Searches breadth first from each generator until an exit that can hold a chip turns up, and
// names the first generator that finds none. Gravity plays no part: a step up counts like a step
// down, so a fault means there is no route in whatever direction. Levels with another goal give an
// empty string.
std::string DropReachFault() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !IsDropGoal(level->target) || !Slot::folder) return "";
    if (level->targetSugarDropsCount <= 0)
        return "it is a drop level that asks for no drop (targetSugarDropsCount is " +
               std::to_string(level->targetSugarDropsCount) + ")";
    std::vector<const Slot*> generators;
    bool anyExit = false;
    for (const auto& entry : Slot::all) {
        const Slot* slot = entry.second.get();
        if (!slot) continue;
        if (slot->generator) generators.push_back(slot);
        if (slot->sugarDropSlot && CanHold(*slot)) anyExit = true;
    }
    if (!anyExit) return "it is a drop level without an exit that can hold a drop";
    if (generators.empty()) return "it is a drop level without a generator to make the drops";
    static constexpr Side kStraight[] = {Side::Top, Side::Bottom, Side::Right, Side::Left};
    // A diagonal step and the two straight sides of its corner: a wall on both closes it.
    static constexpr Side kDiagonal[][3] = {{Side::TopRight, Side::Top, Side::Right},
                                            {Side::TopLeft, Side::Top, Side::Left},
                                            {Side::BottomRight, Side::Bottom, Side::Right},
                                            {Side::BottomLeft, Side::Bottom, Side::Left}};
    for (const Slot* start : generators) {
        // Blockers break, so they do not stop the walk; walls and holes do.
        std::unordered_set<const Slot*> seen{start};
        std::deque<const Slot*> next{start};
        bool reached = false;
        while (!next.empty() && !reached) {
            const Slot* s = next.front();
            next.pop_front();
            if (s->sugarDropSlot && CanHold(*s)) reached = true;
            std::vector<const Slot*> ways;
            for (const Side side : kStraight) ways.push_back(s->Near(side));
            for (const auto& [d, a, b] : kDiagonal) {
                const Slot* viaA = s->Near(a);
                const Slot* viaB = s->Near(b);
                // One open way round the corner is enough. For TopRight, a wall above the slot
                // does not matter if its right neighbour exists and has a neighbour on top.
                if ((viaA && viaA->Near(b)) || (viaB && viaB->Near(a))) ways.push_back(s->Near(d));
            }
            // A teleport is followed from its slot to its target, not back; a missing target is
            // dropped below with the null neighbours.
            if (const SlotTeleport* t = s->slotTeleport.get()) ways.push_back(t->target.get());
            for (const Slot* w : ways)
                if (w && seen.insert(w).second) next.push_back(w);
        }
        if (!reached)
            return "a drop made by the generator at " + CellName(start->coord) +
                   " can reach no exit";
    }
    return "";
}

// A level that cannot start yields just the start error. Otherwise faults add up in the order
// found, and an empty list means none was found with this seed.
std::vector<std::string> CheckLevel(const GameSetup& setup) {
    std::vector<std::string> faults;
    GameStartError error;
    auto game = HeadlessGame::Start(setup, &error);
    if (!game) return {error.message};
    // The board as built, the moment play starts: the game shuffles one without a move
    // before it ever settles, and the player sees the level's own board thrown away.
    for (int frame = 0; frame < 600 && !game->Signals().canIWait; ++frame) game->Step();
    if (game->Signals().canIWait && game->Moves().empty())
        faults.push_back("the board as built has no move: the game shuffles it at once");
    if (game->RunUntilCalm() != WaitResult::Calm) {
        faults.push_back("the first board never settles");
        // What follows reads a settled board, so it would say nothing useful about one still
        // moving.
        return faults;
    }
    game->MakeCurrent();
    if (game->Moves().empty()) faults.push_back("the first calm board has no move");
    if (const std::string drops = DropReachFault(); !drops.empty()) faults.push_back(drops);

    PlayoutOptions po;
    po.bot = BotKind::Greedy;
    po.checkFilled = true;
    // The bot goes on from the calm board reached above, in the same game. At most one fault comes
    // from its play: a broken rule goes before an error, and an error before a game that did not
    // end.
    const Playout p = PlayOut(*game, po);
    if (!p.violation.empty())
        faults.push_back(p.violation + " (greedy bot, seed " + std::to_string(setup.seed) +
                         ", frame " + std::to_string(p.violationFrame) + ")");
    else if (!p.result.error.empty())
        faults.push_back(p.result.error + " (greedy bot, seed " + std::to_string(setup.seed) + ")");
    else if (!p.result.finished)
        faults.push_back("the greedy bot's game did not end (seed " + std::to_string(setup.seed) +
                         ")");
    return faults;
}

}  // namespace sim
