#pragma once
// Records the game a person plays on a HeadlessGame shown in the window, as the
// simulator records a bot's: the board's input hands each swap to the recorder instead
// of the session, and the recorder asks for it after the frame, where the simulator
// asks for its own, and keeps it with that frame. `match3-sim replay` then plays the
// same game bit for bit.
//
//   ReplayRecorder recorder(*game);
//   while (...) { game->Step(); recorder.AfterFrame(); }
//   WriteFile(path, FormatReplay(recorder.Finish()));
#include <optional>

#include "sim/Replay.h"
#include "sim/SimTypes.h"

namespace sim {

class HeadlessGame;

class ReplayRecorder {
  public:
    explicit ReplayRecorder(HeadlessGame& game);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Between frames: the swap the player asked for in the frame, if any, goes to the
    // session now. True when one was taken (the recording grew).
    bool AfterFrame();
    // The recording so far, ending at the present frame with the board's digest.
    Replay Finish() const;

  private:
    HeadlessGame& game_;
    Replay replay_;
    std::optional<CellSwap> held_;
};

}  // namespace sim
