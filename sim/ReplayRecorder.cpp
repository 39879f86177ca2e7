/*
 * Turns a person's swaps into a Replay. The hook set in the constructor only holds a swap;
 * AfterFrame, called after each game step, passes it on and records it.
 */
#include "sim/ReplayRecorder.h"

#include "session/ControlAssistant.h"
#include "sim/BoardView.h"
#include "sim/HeadlessGame.h"

namespace sim {

ReplayRecorder::ReplayRecorder(HeadlessGame& game) : game_(game) {
    replay_.level = game.setup().levelFile.empty() ? game.setup().level : 0;
    replay_.levelFile = game.setup().levelFile;
    replay_.seed = game.setup().seed;
    replay_.bot = "player";
    replay_.aiDifficulty = game.aiDifficulty();
    replay_.boosters = game.boosters();
    game.MakeCurrent();
    // The first swap of a frame is the player's; one more in the same frame would be a
    // second hand.
    ControlAssistant::holdSwap = [this](int2 from, int2 to) {
        if (!held_) held_ = CellSwap{{from.x, from.y}, {to.x, to.y}};
    };
}

ReplayRecorder::~ReplayRecorder() {
    game_.MakeCurrent();
    // The hook captures this recorder, so it must not outlive it.
    ControlAssistant::holdSwap = nullptr;
}

bool ReplayRecorder::AfterFrame() {
    if (!held_) return false;
    const CellSwap cells = *held_;
    held_.reset();
    // Taken before the request: playback asks for the swap at this same frame count.
    const uint64_t frame = game_.frame();
    // A refused swap is not recorded.
    if (!game_.RequestSwap(cells)) return false;
    replay_.swaps.push_back({frame, cells});
    return true;
}

Replay ReplayRecorder::Finish() const {
    Replay out = replay_;
    out.frames = game_.frame();
    out.digest = Digest(DigestText(game_.Capture()));
    return out;
}

}  // namespace sim
