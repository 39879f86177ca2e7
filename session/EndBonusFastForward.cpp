#include "session/EndBonusFastForward.h"

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"

namespace {

bool AnyPress(const engine::Input& in) {
    for (int b = 0; b < 3; ++b)
        if (in.GetMouseButtonDown(b)) return true;
    for (const engine::Touch& t : in.touches)
        if (t.phase == engine::Touch::Phase::Began) return true;
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        // The back key pauses and the function keys have their own work.
        if (key == engine::Key::Escape || key == engine::Key::F1 || key == engine::Key::F11 ||
            key == engine::Key::F12)
            continue;
        if (in.GetKeyDown(key)) return true;
    }
    return false;
}

}  // namespace

void EndBonusFastForward::Update() {
    const SessionAssistant* session = SessionAssistant::main.get();
    // The bonus and the calm wait after it, until the level is over.
    const bool bonus = session && session->isPlaying && session->IsBurnLastMovesToPowerups();
    if (!bonus)
        SetFast(false);
    else if (!fast_ && AnyPress(runtime().input()))
        SetFast(true);
}

bool EndBonusFastForward::IsIdle() const {
    const SessionAssistant* session = SessionAssistant::main.get();
    const bool bonus = session && session->isPlaying && session->IsBurnLastMovesToPowerups();
    return bonus || !fast_;  // in the bonus only a press speeds it up
}

void EndBonusFastForward::OnDisable() {
    SetFast(false);
}

void EndBonusFastForward::SetFast(bool fast) {
    if (fast == fast_) return;
    fast_ = fast;
    runtime().SetFramesPerStep(fast ? kSpeed : 1);
}
