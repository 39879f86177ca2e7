#include "specials/BoosterSwitch.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "session/ControlAssistant.h"
#include "session/SessionAssistant.h"
#include "session/TedsHand.h"

void BoosterSwitch::Capture() {
    capturing_ = true;
    ControlAssistant::swap->Clear();
    const engine::Handle<BoosterSwitch> self(this);
    ControlAssistant::swap->Add([self](Chip* c, Side s) {
        BoosterSwitch* booster = self.get();
        if (!booster || booster->a_ || !c) return;
        const BoosterCancel* cancel = BoosterCancel::instane.get();
        if (cancel && cancel->isCanceled) return;
        Slot* from = c->slot.get();
        Slot* to = from ? from->Near(s) : nullptr;
        // A chip held by a blocker cannot change places: the drag is not taken.
        if (!to || !to->chip() || from->block || to->block) return;
        booster->a_ = c;
        booster->b_ = to->chip();
        booster->side_ = s;
    });
}

void BoosterSwitch::Release() {
    if (!capturing_) return;
    capturing_ = false;
    ControlAssistant::RestoreSwap();
}

void BoosterSwitch::OnDestroy() {
    // Removed by the cancel button: the board's drags must come back.
    Release();
    IBoosterLogic::OnDestroy();
}

engine::Routine BoosterSwitch::Logic() {
    engine::Animation* anim = Piece(hand);
    const engine::Handle<engine::Animation> player(anim);
    // 1. A calm board.
    co_await Utils::WaitFor(
        [] {
            const SessionAssistant* session = SessionAssistant::main.get();
            return session && session->CanIWait();
        },
        0.1f);
    // 2-3. The next drag of a chip towards a neighbour.
    a_.reset();
    b_.reset();
    side_ = Side::Null;
    Capture();
    while (!a_ || !b_) {
        if (a_ && !b_) a_.reset();  // the neighbour went meanwhile
        co_await engine::NextFrame();
    }

    // 4. The hand pushes the chip.
    Spend("hand");
    if (engine::GameObject* piece = hand.get()) {
        if (Slot* slot = a_->slot.get()) piece->SetPosition(slot->gameObject().position());
        piece->localRotation = TedsHand::AngleOf(side_);
        piece->SetActive(true);
        if (engine::Animation* a = player.get()) a->Play();
    }
    co_await engine::Seconds(kShowSeconds);

    // 5. The swap stands whatever it makes; the move it took is given back. Drags stay
    // taken until then, so the player's own swap cannot slip in first.
    if (SessionAssistant* session = SessionAssistant::main.get(); session && a_ && b_) {
        const engine::Handle<SessionAssistant> held(session);
        const int moves = session->movesCount;
        const int swaps = session->swapEvent;
        // The session runs the swap, so a booster ended meanwhile cannot cut it short.
        engine::RoutineRef swap =
            session->StartRoutine(session->SwapByPlayerRoutine(a_, b_, true, false));
        co_await swap;
        if (SessionAssistant* s = held.get()) {
            if (s->swapEvent > swaps) s->swapEvent -= 1;
            if (s->movesCount < moves) s->movesCount += 1;
        }
    }
    Release();

    // 6. The hand goes, and so does the booster.
    const auto playing = [player] { return player && player->isPlaying(); };
    co_await engine::While(playing);
    if (engine::GameObject* piece = hand.get()) piece->SetActive(false);
    co_await Finish();
}
