/*
 * Runs the line bomb's blasts, both the plain destruction and the mixes that start from it. Except
 * in the band mix, a sweep walks outward one distance at a time, hits that distance's cells
 * through Crush and pauses briefly, until a step finds no cell inside the board. Before the first
 * hit, Freez marks the chips in the path busy, so the whole path is held before any of it is
 * destroyed. The mixes arrive as messages exposed in Awake: LineMix only widens `sides` and reuses
 * the ordinary destruction, while the other two run their own routines and end by hiding the chip.
 */
#include "specials/CrossBomb.h"

#include <algorithm>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/Jam.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"
#include "specials/BombReach.h"
#include "specials/BombTools.h"

using engine::NextFrame;
using engine::Seconds;

namespace {

const std::vector<Side> kAllSides(Utils::allSides.begin(), Utils::allSides.end());
const std::vector<Side> kStraightSides(Utils::straightSides.begin(), Utils::straightSides.end());

bool Has(const std::vector<Side>& sides, Side s) {
    return std::find(sides.begin(), sides.end(), s) != sides.end();
}

// Freezes every line from `coord` until all have left the board.
void FreezeLines(int2 coord, const std::vector<Side>& sides) {
    // The loop has no limit of its own. It ends at the first distance where no line has a cell
    // inside the board, so an empty `sides` ends it at once.
    for (int d = 1;; ++d) {
        bool any = false;
        // Freez stands to the left of `||` so that it runs for every cell. The other way round,
        // short-circuiting would skip the remaining lines of a step once one of them had answered
        // true.
        for (const int2 c : BombReach::SweepStep(coord, sides, d)) any = CrossBomb::Freez(c) || any;
        if (!any) return;
    }
}

// One step of a sweep; true while a line is still on the board.
bool CrushStep(int2 coord, const std::vector<Side>& sides, int d, const std::string& jamType) {
    bool any = false;
    // As in FreezeLines, the hit comes before `|| any`, so a line still on the board does not keep
    // the others from being hit.
    for (const int2 c : BombReach::SweepStep(coord, sides, d))
        any = CrossBomb::Crush(c, jamType) || any;
    return any;
}

// Pushes chips about from the centre of `c`; a coordinate without a slot is passed over.
void Wave(int2 c) {
    if (const Slot* s = BombTools::SlotAt(c))
        AnimationAssistant::Explode(s->gameObject().position(), 3, 20);
}

}  // namespace

// The base goes first: it takes `_chip` and the birth count, which the mixes and the destruction
// rely on.
void CrossBomb::Awake() {
    IBomb::Awake();
    ExposeMix("CrossMix", [this](Chip* s) { CrossMix(s); });
    ExposeMix("CrossSimpleMix", [this](Chip* s) { CrossSimpleMix(s); });
    ExposeMix("LineMix", [this](Chip* s) { LineMix(s); });
}

// Counts the cells of a full cross: on a 9 by 9 board 9 + 9 - 1 = 17, since the row and the column
// share one cell. `sides` is not consulted, so row and column bombs report the same number.
// Without a level the answer is 0.
int CrossBomb::GetPotencial() const {
    return LevelProfile::main ? LevelProfile::main->width + LevelProfile::main->height - 1 : 0;
}

const char* CrossBomb::ArrowName(Side side) {
    switch (side) {
        case Side::Left:
            return "SideLeft";
        case Side::Right:
            return "SideRight";
        case Side::Top:
            return "SideTop";
        case Side::Bottom:
            return "SideBottom";
        default:
            return "";
    }
}

const char* CrossBomb::WaveName(Side side) {
    switch (side) {
        case Side::Left:
            return "WaveLeft";
        case Side::Right:
            return "WaveRight";
        case Side::Top:
            return "WaveTop";
        case Side::Bottom:
            return "WaveBottom";
        default:
            return "";
    }
}

// The shield is read before BlockCrush, so it describes the cell as the hit found it: a chip
// covered at that moment is spared by this hit, whatever becomes of its blocker.
bool CrossBomb::Crush(int2 coord, const std::string& jamType) {
    const bool shielded = BombTools::Shielded(coord);
    BombTools::BlockCrush(coord, false, true);
    BombTools::JellyCrush(coord);
    if (Slot* s = BombTools::SlotAt(coord)) {
        Jam::JamIt(s, jamType);
        if (Chip* c = s->chip(); c && !shielded) {
            BombTools::ScoreAndDestroy(c, jamType);
            // A chip that did not go (a bomb in its own event) was frozen for this hit
            // only; left busy it would hold the board forever.
            if (!c->destroying && c->destroyable) c->SetBusy(false);
            AnimationAssistant::Explode(s->gameObject().position(), 3, 20);
        }
    }
    // The answer depends on the coordinate alone. A hole in the board has no slot but still
    // returns true, so a sweep passes over it and goes on to the edge.
    return BombTools::Inside(coord);
}

// Marks only chips that are idle, destroyable and not under a Branch. The return value follows the
// same rule as Crush, which lets FreezeLines stop at the same distance as the sweep.
bool CrossBomb::Freez(int2 coord) {
    if (Slot* s = BombTools::SlotAt(coord))
        if (Chip* c = s->chip())
            if (!c->busy() && c->destroyable && !s->block.As<Branch>()) c->SetBusy(true);
    return BombTools::Inside(coord);
}

engine::Routine CrossBomb::Destroying() {
    Chip* chip = _chip.get();
    // The cell is copied now because ParentRemove later detaches the chip, while the sweep needs
    // the coordinate across its pauses.
    const int2 coord = BombTools::CoordOf(chip);
    // This check must stay ahead of SetBusy: a bomb that refuses leaves here without having been
    // marked busy by this routine.
    if (RefusesByBirth()) co_return;
    chip->SetBusy(true);

    // A bomb set off while still falling first glides to its cell's centre.
    if (chip->slot) {
        // Moves 10 units a second, so 0.2 units in a frame of 0.02 s. The loop ends on exact
        // equality with zero and so depends on MoveTowards stopping at its goal instead of passing
        // it.
        while (gameObject().localPosition != engine::Vec3::zero()) {
            gameObject().localPosition = engine::Vec3::MoveTowards(
                gameObject().localPosition, engine::Vec3::zero(), 10 * engine::Time::deltaTime());
            co_await NextFrame();
        }
    }

    // Removes the arrows of directions that are not swept: a bomb with only Left and Right loses
    // SideTop and SideBottom before the animation plays.
    for (Side s : kStraightSides)
        if (!Has(sides, s))
            if (engine::GameObject* arrow = gameObject().FindChild(ArrowName(s))) arrow->Destroy();
    chip->Play("Destroying");
    AudioAssistant::Shot("CrossBombCrush");

    // A bomb without a slot has no cell to sweep from, so it only plays its animation and goes.
    if (!chip->slot) {
        chip->ParentRemove();
        co_await Seconds(0.1f);
    } else {
        BombTools::BlockCrush(coord, false, false);
        BombTools::JellyCrush(coord);
        // The whole path is frozen before the first pause; otherwise chips further out could be
        // taken up by something else while the sweep is on its way.
        FreezeLines(coord, sides);
        co_await Seconds(0.02f);
        // If the farthest edge is 4 cells away, distances 1 to 4 are hit 0.02 s apart, and
        // distance 5 finds nothing inside the board and ends the loop.
        for (int d = 1;; ++d) {
            if (!CrushStep(coord, sides, d, chip->jamType)) break;
            co_await Seconds(0.02f);
        }
        // The bomb keeps its slot for the whole sweep and gives it up only after the last step.
        chip->ParentRemove();
        co_await Seconds(0.1f);
    }

    chip->SetBusy(false);
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    gameObject().Destroy();
}

std::vector<Chip*>& CrossBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* chip = _chip.get();
    // A chip already on the stack ends the recursion. Two bombs in each other's line would
    // otherwise call one another forever, which is also why the chip is pushed before its
    // neighbours are asked.
    if (!chip || !chip->slot || BombTools::Contains(stack, chip)) return stack;
    stack.push_back(chip);
    const int2 coord = chip->slot->coord;
    for (const int2 c : BombReach::PredictedLineCells(coord, sides))
        if (Chip* other = BombTools::ChipAt(c)) other->GetDangeredChips(stack);
    return stack;
}

void CrossBomb::LineMix(Chip*) {
    // Destroying reads `sides` for both the arrows and the sweep, so a row bomb changed here keeps
    // all four arrows and clears its column too.
    sides = kStraightSides;
    // The mix is an event of its own: without it a bomb made by the last match would
    // refuse to go off.
    BombTools::EventCounter();
    if (Chip* chip = _chip.get()) chip->DestroyChip();
}

void CrossBomb::CrossMix(Chip*) {
    StartRoutine(CrossMixRoutine());
}

engine::Routine CrossBomb::CrossMixRoutine() {
    Chip* chip = _chip.get();
    const int2 coord = BombTools::CoordOf(chip);
    chip->SetBusy(true);
    // While this is false, Freez skips the chip and Crush does not clear its busy mark, so the
    // routine keeps control of it until HideChip.
    chip->destroyable = false;
    BombTools::EventCounter();

    BombTools::Effect("CrossMixEffect", gameObject().position());
    AudioAssistant::Shot("CrossBombCrush");
    chip->Minimize();

    if (coord != int2::Null) {
        BombTools::BlockCrush(coord, false, false);
        BombTools::JellyCrush(coord);
        FreezeLines(coord, kAllSides);
        // The chip takes on the jam of its own cell, and CrushStep then hands that type to each
        // cell the sweep hits.
        if (const Slot* s = chip->slot.get())
            if (const Jam* jam = s->jam.get()) chip->jamType = jam->type;
        co_await Seconds(0.05f);
        for (int d = 1;; ++d) {
            if (!CrushStep(coord, kAllSides, d, chip->jamType)) break;
            co_await Seconds(0.05f);
        }
    }
    chip->ParentRemove();
    co_await Seconds(0.1f);

    chip->SetBusy(false);
    chip->HideChip(false);
}

void CrossBomb::CrossSimpleMix(Chip*) {
    StartRoutine(CrossSimpleMixRoutine());
}

engine::Routine CrossBomb::CrossSimpleMixRoutine() {
    Chip* chip = _chip.get();
    const int2 c = BombTools::CoordOf(chip);
    chip->SetBusy(true);
    chip->destroyable = false;
    BombTools::EventCounter();
    chip->jamType = BombTools::JamOnCell(chip);

    engine::GameObject* effect = BombTools::Effect("SimpleCrossMixEffect", gameObject().position());
    AudioAssistant::Shot("CrossBombCrush");
    // A copy, so that the pruned waves, the freeze and the hits all use the same directions across
    // the pauses below.
    const std::vector<Side> band = sides;
    if (effect)
        for (Side s : kStraightSides)
            if (!Has(band, s))
                if (engine::GameObject* wave = effect->FindChild(WaveName(s))) wave->Destroy();
    chip->Minimize();
    co_await Seconds(0.1f);

    if (c != int2::Null) {
        BombTools::JellyCrush(c);
        BombTools::BlockCrush(c, false, false);
        // Freezing begins at distance 0, but the hits by distance begin at 2: the ring around the
        // cell is hit in one go in place of the nearer steps.
        for (int d = 0; d <= BombReach::kBandLength; ++d)
            for (Side s : band)
                for (const int2 cell : BombReach::BandCells(c, s, d)) Freez(cell);

        for (const int2 cell : BombReach::Ring(c)) Crush(cell, chip->jamType);
        Wave(c);
        co_await Seconds(0.05f);

        // The results of Crush are not used here: the band runs for a fixed kBandLength and does
        // not stop at the board's edge.
        for (int d = 2; d <= BombReach::kBandLength; ++d) {
            for (Side s : band) {
                for (const int2 cell : BombReach::BandCells(c, s, d)) Crush(cell, chip->jamType);
                // One push per side and distance, from the cell straight out from `c`, however
                // many cells the band hits there.
                Wave(c + Utils::SideOffset(s) * d);
            }
            co_await Seconds(0.05f);
        }
    }

    chip->SetBusy(false);
    chip->HideChip(false);
}
