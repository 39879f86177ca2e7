// The routines that keep a play going beside the match routine: the stuck-chip
// cleaner and weed growth (hints and shuffles: MoveSearch, Shuffle; the duel
// opponent: DuelModeAI).
#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

using engine::NextFrame;
using engine::Seconds;

// Watches the head of busyList for three seconds at a time. A new event, an emptied list or
// another chip at the front ends the wait early and the watch starts over; otherwise the chips
// still listed are destroyed and swaping is reset.
engine::Routine SessionAssistant::AntifreezeRoutine() {
    for (;;) {
        co_await engine::Until([] { return !Chip::busyList->empty(); });
        const double timer = engine::Time::time();
        const int lastEvent = eventCount;
        const engine::Handle<Chip> lastBusy = Chip::busyList->front();
        while (engine::Time::time() - timer < 3) {
            co_await NextFrame();
            if (eventCount != lastEvent || Chip::busyList->empty() ||
                !(Chip::busyList->front() == lastBusy))
                break;
        }
        if (engine::Time::time() - timer < 3) continue;
        // A copy, so the loop does not walk busyList itself while its chips are detached and
        // destroyed.
        const std::vector<engine::Handle<Chip>> stuck(Chip::busyList->begin(),
                                                      Chip::busyList->end());
        for (const engine::Handle<Chip>& c : stuck) {
            if (!c) continue;
            if (c->slot) c->ParentRemove();
            c->gameObject().Destroy();
        }
        swaping = false;
        Chip::busyList->clear();
        engine::Log::Info("Session", "Antifreeze", "Antifreeze! ;-)");
    }
}

namespace {

bool AnyWeed() {
    for (const auto& w : Weed::all)
        if (w) return true;
    return false;
}

}  // namespace

engine::Routine SessionAssistant::IllnessRoutine() {
    Weed::lastWeedCrush = swapEvent;
    Weed::seed = 0;
    int last_swapEvent = swapEvent;
    co_await Seconds(1);
    if (!AnyWeed()) co_return;
    for (;;) {
        co_await Utils::WaitFor([this, &last_swapEvent] { return last_swapEvent < swapEvent; },
                                0.1f);
        // Taken before the wait for CanIWait, so a swap made during that wait brings a further
        // round.
        last_swapEvent = swapEvent;
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.1f);
        // seed grows by the swaps since lastWeedCrush: at 5 with swapEvent 7 it gains 2 and
        // lastWeedCrush becomes 7. When the two are equal seed stays as it is, yet Grow still
        // runs.
        if (Weed::lastWeedCrush < swapEvent) {
            Weed::seed += swapEvent - Weed::lastWeedCrush;
            Weed::lastWeedCrush = swapEvent;
        }
        Weed::Grow();
        if (!AnyWeed()) co_return;
    }
}
