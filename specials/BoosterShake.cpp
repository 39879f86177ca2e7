/*
 * Shuffles the board for one shaker item when the shelf button sends its message. A press starts a
 * routine that waits for a calm board, shuffles, and only then takes the item and saves the
 * inventory. `busy` is shared by all shakers and blocks further presses, while `running_` records
 * that this one set it.
 */
#include "specials/BoosterShake.h"

#include "board/Utils.h"
#include "engine/Object.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "session/SessionAssistant.h"

engine::PerGame<bool> BoosterShake::busy{false};

BoosterShake::BoosterShake() {
    ExposeMessage("BoosterActivate", [this](const std::any&) { BoosterActivate(); });
}

void BoosterShake::BoosterActivate() {
    if (busy) return;
    StartRoutine(CreatingBombs());
}

void BoosterShake::OnDisable() {
    // The button went away mid-shake (the level ended): the next shake must not wait
    // for this one forever.
    if (running_) busy = false;
    running_ = false;
}

engine::Routine BoosterShake::CreatingBombs() {
    busy = true;
    running_ = true;
    co_await Utils::WaitFor(
        [] {
            const SessionAssistant* session = SessionAssistant::main.get();
            return session && session->CanIWait();
        },
        0.1f);
    if (SessionAssistant* session = SessionAssistant::main.get()) {
        co_await session->Shuffle(true);
        // The item is taken after the shuffle has ended, so a shake cut short before this point
        // costs nothing.
        ProfileAssistant* assistant = ProfileAssistant::main.get();
        if (assistant && assistant->local_profile) {
            (*assistant->local_profile)["shaker"] -= 1;
            ItemCounter::RefreshAll();
            assistant->SaveUserInventory();
        }
    }
    busy = false;
    running_ = false;
}
