/*
 * Runs both boosters through one coroutine: it waits for a valid tap, plays the finger over the
 * cell, pauses, puts in the new chip and finishes when the animation ends. Subclasses supply only
 * the pause, the item key and the chip kind.
 */
#include "specials/BoosterBomb.h"

#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "profile/ItemCounter.h"
#include "services/AudioAssistant.h"
#include "session/SessionAssistant.h"

bool SpecialChipBooster::TakesTarget(Slot* slot) {
    const Chip* chip = slot ? slot->chip() : nullptr;
    return chip && !chip->destroying && chip->logic &&
           chip->logic->GetChipType() == ChipKind::SimpleChip;
}

engine::Routine SpecialChipBooster::Logic() {
    engine::Animation* anim = Piece(finger);
    const engine::Handle<engine::Animation> player(anim);
    engine::Handle<Slot> target;
    co_await TapLoop(TakesTarget, target);

    // 1. The finger points at the chip.
    AudioAssistant::Shot("MagicFinger");
    ItemCounter::RefreshAll();
    if (engine::GameObject* piece = finger.get()) {
        piece->SetPosition(target->gameObject().position());
        piece->SetActive(true);
        if (engine::Animation* a = player.get()) a->Play();
    }
    co_await engine::Seconds(WaitSeconds());

    // 2. The chip turns special, if it is still there to turn.
    if (target && TakesTarget(target.get()) && FieldAssistant::main) {
        const ChipKind kind = NewKind();
        // Paid only here, after the second TakesTarget check: if the chip went away or changed
        // during the pause, nothing is spent and the booster still finishes.
        Spend(Item());
        FieldAssistant::main->AddPowerup(target->coord, kind);
        if (SessionAssistant* session = SessionAssistant::main.get()) session->EventCounter();
    }

    // 3. The finger's animation ends, and so does the booster.
    const auto playing = [player] { return player && player->isPlaying(); };
    co_await engine::While(playing);
    co_await Finish();
}

// The strict comparisons send a draw of exactly 0.35 to the cross bomb; an even draw gives shares
// of 35, 35, 20 and 10 percent.
ChipKind BoosterFinger::KindFor(float r) {
    if (r < 0.35f) return ChipKind::SimpleBomb;
    if (r < 0.7f) return ChipKind::CrossBomb;
    if (r < 0.9f) return ChipKind::ColorBomb;
    return ChipKind::RainbowHeart;
}

ChipKind BoosterFinger::NewKind() {
    return KindFor(engine::Random::value());
}
