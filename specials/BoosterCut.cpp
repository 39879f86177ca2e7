/*
 * Drives the spoon booster from tap to finish: the swing plays for kSwingSeconds, the hit lands,
 * and the piece is hidden once its animation stops. Pages::uiAnimation stays raised from the swing
 * to the end through HoldPages.
 */
#include "specials/BoosterCut.h"

#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/Jam.h"
#include "board/Slot.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "services/Pages.h"
#include "session/SessionAssistant.h"

// An empty slot is accepted, since the hit also reaches a blocker or jelly; only a missing slot or
// one holding a drop is refused.
bool BoosterCut::TakesTarget(Slot* slot) {
    if (!slot) return false;
    const Chip* chip = slot->chip();
    return !chip || !chip->logic.As<DropChip>();
}

void BoosterCut::HoldPages(bool hold) {
    // The count is shared, so a repeated call must not move it again: once Logic has released its
    // hold, the call from OnDestroy changes nothing.
    if (hold == holding_) return;
    holding_ = hold;
    Pages::uiAnimation += hold ? 1 : -1;
}

void BoosterCut::OnDestroy() {
    // Removed mid-swing (the cancel button): the pages must not stay held.
    HoldPages(false);
    IBoosterLogic::OnDestroy();
}

engine::Routine BoosterCut::Logic() {
    engine::Animation* anim = Piece(spoon);
    const engine::Handle<engine::Animation> player(anim);
    engine::Handle<Slot> target;
    co_await TapLoop(TakesTarget, target);

    // 1. The swing.
    if (engine::GameObject* piece = spoon.get()) {
        piece->SetPosition(target->gameObject().position());
        piece->SetActive(true);
        if (engine::Animation* a = player.get()) a->Play();
    }
    HoldPages(true);
    co_await engine::Seconds(kSwingSeconds);

    // 2. The hit: the blocker, the jelly and the chip, once each.
    if (target && FieldAssistant::main) {
        Spend("spoon");
        const int2 coord = target->coord;
        FieldAssistant::main->BlockCrush(coord, false, false);
        FieldAssistant::main->JellyCrush(coord);
        if (SessionAssistant* session = SessionAssistant::main.get()) session->EventCounter();
        // The chip is looked up only now, after the block and jelly hits, so it is whatever the
        // slot holds at this point.
        if (Slot* slot = target.get())
            if (Chip* chip = slot->chip()) {
                chip->jamType = Jam::GetType(slot);
                chip->DestroyChip();
            }
    }

    // 3. The hammer goes.
    const auto playing = [player] { return player && player->isPlaying(); };
    co_await engine::While(playing);
    if (engine::GameObject* piece = spoon.get()) piece->SetActive(false);
    HoldPages(false);
    co_await Finish();
}
