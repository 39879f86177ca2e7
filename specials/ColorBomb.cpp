/*
 * Implements the bombs that pick their victims by colour. Each has two ways in: Destroying, when
 * it is matched or hit, and a mix handler exposed in Awake, which starts a routine when it is
 * merged with a partner. The strikes mostly run in two passes, first drawing bolts and planting
 * special chips, then destroying, with short pauses between steps. Because the board can change
 * during those pauses, cells and chips are kept as handles or looked up again. GetDangeredChips
 * predicts the victims without touching the board, and GetPotencial estimates their number.
 */
#include "specials/ColorBomb.h"

#include <array>
#include <cstdint>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Jam.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"
#include "specials/BombTools.h"
#include "specials/Lightning.h"

using engine::Handle;
using engine::NextFrame;
using engine::Seconds;

namespace {

int SlotCount() {
    return Slot::all->Count();
}
int ColorCount() {
    // Never below 1, because the callers divide by it.
    const int n = LevelProfile::main ? LevelProfile::main->colorCount : 0;
    return n > 0 ? n : 1;
}

engine::Color ChipColor(const Chip* c) {
    // Only a coloured chip's id is a valid index into the colour table; anything else gets a white
    // bolt.
    return c && c->IsColored() ? Chip::colors[static_cast<size_t>(c->id)] : engine::Color::White();
}

void Bolt(int bend, engine::GameObject& from, Chip* to, engine::Color color) {
    if (to) Lightning::CreateLightning(bend, &from, &to->gameObject(), color);
}

// The colour a merge strikes: the partner's. A partner without one of its own (the
// heart's colour is universal) would strike nothing, so it takes the colour of a
// random ordinary chip, as an ultra colour bomb set off by a hit does.
int StrikeColour(const Chip* secondary) {
    if (secondary->IsColored() || secondary->chipType == ChipKind::UltraColorBomb)
        return secondary->id;
    const std::vector<Chip*> ordinary = BombTools::OrdinaryChips();
    // With no ordinary chip on the board, the partner's own id is kept.
    return ordinary.empty() ? secondary->id : Utils::GetRandom(ordinary)->id;
}

// The chip of every cell in scan order (x outer, y inner; nullptr for none). Within a
// prediction it is gathered once: a board full of colour bombs would otherwise look
// every cell up again for each of them. Outside one it is gathered into `local`.
const std::vector<Chip*>& ScanOrder(std::vector<Chip*>& local) {
    static std::vector<Chip*> shared;
    static std::uint64_t sharedFor = 0;
    const std::uint64_t prediction = Chip::PredictionInProgress();
    // The shared list stays valid for the whole prediction, so the board must not change while one
    // is running. A result gathered into `local` lives only as long as the caller's vector.
    if (prediction != 0 && prediction == sharedFor) return shared;
    std::vector<Chip*>& cells = prediction != 0 ? shared : local;
    cells.clear();
    const int width = BombTools::Width(), height = BombTools::Height();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) cells.push_back(BombTools::ChipAt({x, y}));
    if (prediction != 0) sharedFor = prediction;
    return cells;
}

void TakeJamOfCell(Chip* chip) {
    // A cell without jam leaves the chip's jam type as it was. The type is then copied to the
    // chips this one strikes.
    if (const Slot* s = chip->slot.get())
        if (const Jam* jam = s->jam.get()) chip->jamType = jam->type;
}

// The strike of the ultra colour bomb and of the heart's mix: every chip of the
// partner's colour (every chip at all when the partner is an ultra colour bomb), turned
// first into the partner's kind when that is special, gets a bolt and is destroyed.
// `everySecond` strikes only the 2nd, 4th ... of them. Awaited inside the bomb's own
// routine, so `bomb` outlives it.
engine::Routine ColorStrike(IBomb& bomb, Handle<Chip> secondary, ChipKind kind, int colorId,
                            float pace, bool everySecond) {
    Chip* chip = bomb._chip.get();
    chip->SetBusy(true);
    // Not set back afterwards, since this routine ends by destroying the bomb's object.
    chip->destroyable = false;
    chip->Play("Hit");
    AudioAssistant::Shot("ColorBombCrush");
    const Handle<Slot> ownSlot = chip->slot;
    BombTools::JellyCrush(BombTools::CoordOf(chip));
    TakeJamOfCell(chip);

    const bool everything = kind == ChipKind::UltraColorBomb;
    const bool convert = kind != ChipKind::SimpleChip && !everything;
    std::vector<Handle<Slot>> slots;
    // The loop below pauses at each match, so it walks a copy of the board's cells, held by
    // handles, instead of the live collection.
    for (Slot* s : Slot::all->Values()) slots.emplace_back(s);
    std::vector<Handle<Chip>> targets;
    int counter = 1;
    for (const Handle<Slot>& slot : slots) {
        const Slot* s = slot.get();
        // The bomb's own cell and the partner are left out. When an ultra colour bomb is hit it is
        // passed as its own partner, and both tests then mean the same chip.
        if (!s || slot == ownSlot || !s->chip() || s->chip() == secondary.get()) continue;
        if (!everything && s->chip()->id != colorId) continue;
        co_await Seconds(pace);
        // The cell or its chip may have gone during the pause.
        if (!slot || !slot->chip()) continue;
        if (everySecond) {
            // The count starts at 1, so the first match is passed over: of five matches, the 2nd
            // and 4th are struck. Skipped matches still take their pause.
            const bool strike = counter % 2 == 0;
            ++counter;
            if (!strike) continue;
        }
        if (convert)
            if (FieldAssistant* field = FieldAssistant::main.get())
                field->AddPowerup(slot->coord, kind);
        // Read after the planting, so that the bolt and the later destruction go to the chip now
        // in the cell.
        Chip* target = slot->chip();
        Bolt(3, bomb.gameObject(), target, ChipColor(target));
        targets.emplace_back(target);
    }

    // Nothing has been destroyed so far; the second pass begins only when every bolt has been
    // sent.
    co_await Seconds(0.1f);
    BombTools::EventCounter();

    for (const Handle<Chip>& t : targets) {
        Chip* c = t.get();
        // A target planted as a bomb may already have destroyed others on the list, and those must
        // not score twice.
        if (!c || c->destroying) continue;
        c->SetScore(0.3f);
        // The cell is looked up before the chip is destroyed; a chip that is in no cell is still
        // destroyed, but hits no blocker or jelly.
        if (const int2 cell = BombTools::CoordOf(c); cell != int2::Null) {
            BombTools::BlockCrush(cell, true, false);
            BombTools::JellyCrush(cell);
        }
        c->jamType = chip->jamType;
        c->DestroyChip();
        co_await Seconds(0.02f);
    }

    co_await Seconds(0.1f);
    BombTools::JellyCrush(BombTools::CoordOf(chip));
    while (chip->IsPlaying("Hit")) co_await NextFrame();
    chip->Play("Destroying");
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    chip->SetBusy(false);
    chip->ParentRemove();
    bomb.gameObject().Destroy();
}

}  // namespace

// --- ColorBomb

void ColorBomb::Awake() {
    IBomb::Awake();
    ExposeMix("ColorMix", [this](Chip* s) { ColorMix(s); });
}

int ColorBomb::GetPotencial() const {
    // An even share of the board, rounded: 70 cells and 6 colours give 11.67, so 12.
    return engine::Mathf::RoundToInt(static_cast<float>(SlotCount()) /
                                     static_cast<float>(ColorCount()));
}

engine::Routine ColorBomb::Destroying() {
    if (RefusesByBirth()) co_return;
    Chip* chip = _chip.get();
    // Remembered before the first pause; both passes use it to leave out the bomb's own cell.
    const int2 own = BombTools::CoordOf(chip);
    chip->SetBusy(true);
    chip->Play("Destroying");
    AudioAssistant::Shot("ColorBombCrush");
    if (own != int2::Null) BombTools::JellyCrush(own);
    // Gravity stays off for both passes and comes back once the last chip has been struck.
    chip->SetGravity(false);

    const int width = BombTools::Width(), height = BombTools::Height();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            if (int2(x, y) == own) continue;
            Chip* c = BombTools::ChipAt({x, y});
            if (!c || c->id != chip->id) continue;
            Bolt(3, gameObject(), c, color);
            co_await Seconds(0.03f);
        }
    co_await Seconds(0.1f);

    // The second pass reads the board afresh, so what counts is the chip a cell holds now, not the
    // one that got the bolt.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int2 cell(x, y);
            if (cell == own) continue;
            Chip* c = BombTools::ChipAt(cell);
            if (!c || c->id != chip->id) continue;
            c->SetScore(0.3f);
            BombTools::BlockCrush(cell, true, false);
            BombTools::JellyCrush(cell);
            c->jamType = chip->jamType;
            c->DestroyChip();
            co_await Seconds(0.02f);
        }

    co_await Seconds(0.1f);
    chip->SetBusy(false);
    chip->SetGravity(true);
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    chip->ParentRemove();
    gameObject().Destroy();
}

std::vector<Chip*>& ColorBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* chip = _chip.get();
    if (!chip || BombTools::Contains(stack, chip)) return stack;
    // Added before the others are visited: two colour bombs of one colour would otherwise call
    // each other without end.
    stack.push_back(chip);
    const int2 own = BombTools::CoordOf(chip);
    const int height = BombTools::Height();
    std::vector<Chip*> local;
    const std::vector<Chip*>& cells = ScanOrder(local);
    for (size_t i = 0; i < cells.size(); ++i) {
        Chip* c = cells[i];
        if (!c || c->id != chip->id) continue;
        // Turns the list index back into a cell, x outer and y inner: with a height of 9, index 20
        // is x 2, y 2.
        if (int2(static_cast<int>(i) / height, static_cast<int>(i) % height) == own) continue;
        // Each victim adds its own victims in turn, so chain reactions end up in the same list.
        c->GetDangeredChips(stack);
    }
    return stack;
}

void ColorBomb::ColorMix(Chip* secondary) {
    if (!secondary) return;
    // The kind is read now, because the partner may no longer exist when the routine resumes after
    // a pause.
    StartRoutine(ColorMixRoutine(secondary, secondary->chipType));
}

engine::Routine ColorBomb::ColorMixRoutine(Handle<Chip> secondary, ChipKind kind) {
    Chip* chip = _chip.get();
    chip->SetBusy(true);
    chip->SetGravity(false);
    chip->destroyable = false;

    // One ordinary chip of every colour, in colour order.
    std::array<std::vector<Chip*>, 6> byColor;
    // Chips already going, chips outside a cell and the partner itself are no candidates. A colour
    // with no candidate gets no copy, so a board showing four colours yields four targets.
    for (Chip* c : BombTools::OrdinaryChips())
        if (!c->destroying && c->slot && c != secondary.get() && c->IsColored())
            byColor[static_cast<size_t>(c->id)].push_back(c);
    std::vector<Handle<Slot>> targets;
    for (const auto& group : byColor)
        if (!group.empty()) targets.push_back(Utils::GetRandom(group)->slot);
    co_await Seconds(0.1f);

    AudioAssistant::Shot("ColorBombCrush");
    chip->Play("Destroying");
    const engine::Color boltColor = ChipColor(chip);
    // The copies appear 0.1 seconds apart, and none is set off before all are in place.
    for (const Handle<Slot>& target : targets) {
        Slot* s = target.get();
        FieldAssistant* field = FieldAssistant::main.get();
        if (!s || !field) continue;
        if (Chip* planted = field->AddPowerup(s->coord, kind))
            Bolt(3, gameObject(), planted, boltColor);
        co_await Seconds(0.1f);
    }

    co_await Seconds(0.2f);
    TakeJamOfCell(chip);
    BombTools::EventCounter();

    // Planted ultra colour bombs stay: they go off only when merged or hit.
    if (kind != ChipKind::UltraColorBomb)
        for (const Handle<Slot>& target : targets) {
            Slot* s = target.get();
            Chip* c = s ? s->chip() : nullptr;
            if (!c) continue;
            // The planted chip carries on the jam type that the bomb took from its own cell.
            c->jamType = chip->jamType;
            c->DestroyChip();
            co_await Seconds(0.05f);
        }

    chip->SetBusy(false);
    chip->SetGravity(true);
    BombTools::JellyCrush(BombTools::CoordOf(chip));
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    // This path ends by hiding the chip, whereas the other routines destroy the object themselves.
    chip->HideChip(false);
}

// --- UltraColorBomb

void UltraColorBomb::Awake() {
    IBomb::Awake();
    ExposeMix("UltraColorMix", [this](Chip* s) { UltraColorMix(s); });
}

int UltraColorBomb::GetPotencial() const {
    // Whole division, so the share is rounded down: 70 cells and 6 colours give 11.
    return SlotCount() / ColorCount();
}

std::vector<Chip*>& UltraColorBomb::GetDangeredChips(std::vector<Chip*>&) {
    // The next call overwrites this list, so a returned reference holds its contents only until
    // then.
    dangered_ = BombTools::ChipsInSlots();
    return dangered_;
}

engine::Routine UltraColorBomb::Destroying() {
    if (RefusesByBirth()) co_return;
    Chip* chip = _chip.get();
    // A hit bomb has no partner to give a colour, so it first takes on the look of a random
    // ordinary chip; if that fails, there is no strike. Kind and id are read after the pose, and
    // so describe the borrowed chip.
    if (!BombTools::PoseAsRandomOrdinary(chip)) co_return;
    co_await UltraColorMixRoutine(chip, chip->chipType, chip->id);
}

void UltraColorBomb::UltraColorMix(Chip* secondary) {
    if (!secondary) return;
    // The colour is settled before the routine starts, so a random pick is made once and holds for
    // the whole strike.
    StartRoutine(UltraColorMixRoutine(secondary, secondary->chipType, StrikeColour(secondary)));
}

engine::Routine UltraColorBomb::UltraColorMixRoutine(Handle<Chip> secondary, ChipKind kind,
                                                     int colorId) {
    co_await ColorStrike(*this, secondary, kind, colorId, 0.02f, false);
}

// --- RainbowHeart

void RainbowHeart::Awake() {
    IBomb::Awake();
    ExposeMix("RainbowMix", [this](Chip* s) { RainbowMix(s); });
}

int RainbowHeart::GetPotencial() const {
    // About half the board, never less than one: 81 cells give 41.
    return SlotCount() / 2 + 1;
}

bool RainbowHeart::Claimed(const Chip* c) const {
    for (const Handle<Chip>& h : chips)
        if (h.get() == c) return true;
    return false;
}

std::vector<Chip*>& RainbowHeart::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* chip = _chip.get();
    if (!chip || BombTools::Contains(stack, chip)) return stack;
    // The branches wander at random, so any chip not yet going counts as endangered. Victims are
    // not asked for theirs, since the whole board is already listed.
    for (Chip* c : BombTools::ChipsInSlots())
        if (!c->destroying && !BombTools::Contains(stack, c)) stack.push_back(c);
    // The loop passes over a heart that is already being destroyed, so it is added here.
    if (!BombTools::Contains(stack, chip)) stack.push_back(chip);
    return stack;
}

engine::Routine RainbowHeart::Destroying() {
    co_await DestroyChipFunction();
}

engine::Routine RainbowHeart::DestroyChipFunction() {
    if (RefusesByBirth()) co_return;
    Chip* chip = _chip.get();
    if (!chip->destroying) co_return;
    chip->SetBusy(true);
    chip->SetGravity(false);
    chip->Play("Match");
    AudioAssistant::Shot("RainbowHeartCrush");
    BombTools::EventCounter();
    BombTools::JellyCrush(BombTools::CoordOf(chip));
    // The heart claims itself first, so no branch can wander back onto it.
    chips.push_back(chip);
    // Must be set before the branches start, because each one counts it down when it ends.
    branchCount = GetBranchCount();
    TakeJamOfCell(chip);

    for (int i = 0; i < GetBranchCount(); ++i) StartRoutine(LightningBranch());
    while (branchCount != -1) co_await NextFrame();

    chip->ParentRemove();
    chip->SetBusy(false);
    chip->SetGravity(true);
    chip->Play("Destroying");
    while (chip->IsPlaying("Destroying")) co_await NextFrame();
    gameObject().Destroy();
}

engine::Routine RainbowHeart::LightningBranch() {
    co_await Seconds(0.1f);
    Chip* heart = _chip.get();
    Handle<Slot> current = heart->slot;
    // A branch ends after ten hops or ten failed picks, whichever comes first. Failed picks take
    // no pause, so a branch with nowhere to go ends within one frame.
    int lives = 10;
    int hops = 10;
    Handle<Lightning> bolt;
    std::vector<Handle<Chip>> branch;
    auto inBranch = [&branch](const Chip* c) {
        for (const Handle<Chip>& h : branch)
            if (h.get() == c) return true;
        return false;
    };

    while (hops > 0 && lives > 0) {
        std::vector<Slot*> near;
        if (const Slot* s = current.get())
            for (Side side : Utils::allSides)
                if (Slot* n = (*s)[side]) near.push_back(n);
        Slot* pick = near.empty() ? nullptr : Utils::GetRandom(near);
        Chip* picked = pick ? pick->chip() : nullptr;
        Chip* here = current ? current->chip() : nullptr;
        // A hop needs a free chip to go to and a chip to leave from. If the chip in the current
        // cell has gone, every further pick fails and the branch runs out of lives.
        if (!picked || picked->destroying || !here || Claimed(picked) || inBranch(picked)) {
            --lives;
            continue;
        }
        // Claimed before the pause below, so that no other branch can choose the same chip.
        chips.push_back(picked);
        branch.push_back(picked);
        if (Lightning* old = bolt.get()) old->Remove();
        bolt = Lightning::CreateLightning(0, &here->gameObject(), &picked->gameObject(),
                                          ChipColor(picked));
        --hops;
        // The chip being left is struck, not the one reached. With hops from the heart to A, B and
        // C, the loop strikes the heart, A and B.
        BombTools::ScoreAndDestroy(here, heart->jamType);
        current = pick;
        co_await Seconds(0.02f);
    }

    // The last chip reached has not been struck by the loop, so it goes here. A branch that never
    // hopped has nothing to finish.
    if (!branch.empty()) {
        if (Lightning* last = bolt.get()) last->Remove();
        if (Slot* s = current.get())
            if (Chip* c = s->chip()) {
                c->jamType = heart->jamType;
                c->DestroyChip();
            }
    }
    // Each branch waits for the others: six branches bring the count to 0, and only then does it
    // become -1, the value the heart's own routine waits for.
    --branchCount;
    while (branchCount > 0) co_await NextFrame();
    branchCount = -1;
}

void RainbowHeart::RainbowMix(Chip* secondary) {
    if (!secondary) return;
    // Marks the heart as going from the moment of the merge, so that code which skips chips being
    // destroyed passes it over.
    if (Chip* chip = _chip.get()) chip->destroying = true;
    StartRoutine(UltraColorMixRoutine(secondary, secondary->chipType, StrikeColour(secondary)));
}

engine::Routine RainbowHeart::UltraColorMixRoutine(Handle<Chip> secondary, ChipKind kind,
                                                   int colorId) {
    // Slower than the ultra colour bomb, with 0.03 seconds per match, and striking only every
    // second one.
    co_await ColorStrike(*this, secondary, kind, colorId, 0.03f, true);
}
