#pragma once
// Plays a recorded game (Replay.h) on a HeadlessGame one frame at a time: each booster
// and swap goes in once the game reaches its frame, in the order the recording made
// them, and the game runs on to the recording's last frame. match3-sim replay runs it
// flat out; the window paces the same frames for a person to watch, so both show one
// game bit for bit.
//
//   ReplayPlayback playback(*game, replay);
//   while (playback.Step()) {}
//   if (!playback.error().empty()) ...;   // a swap named a cell the board does not have
//   playback.MatchesRecording();          // the final board is the recorded one
#include <cstddef>
#include <string>
#include <vector>

#include "sim/Replay.h"

namespace sim {

class HeadlessGame;

class ReplayPlayback {
  public:
    ReplayPlayback(HeadlessGame& game, Replay replay);

    // What the recording does before the next frame, then that frame. False, with
    // nothing stepped, once the recording has run to its end or stopped on an error.
    bool Step();
    bool Done() const;
    // Why the playback stopped early ("" when it did not): a swap names a cell off the
    // board, so the recording is not of this level.
    const std::string& error() const { return error_; }
    // Lines that say what the game did not take (a booster it refused, a swap on a cell
    // without a chip); the playback goes on past them. Taken once.
    std::vector<std::string> TakeWarnings();
    // The board now is the one the recording ended on (true when it has no digest).
    bool MatchesRecording() const;
    // The digest of the board now.
    std::string BoardDigest() const;
    const Replay& replay() const { return replay_; }

  private:
    struct Event {
        uint64_t frame = 0;
        bool swap = false;
        size_t index = 0;  // into replay_.swaps or replay_.uses
    };
    // Does the events due now; false when one stopped the playback.
    bool DoDueEvents();

    HeadlessGame& game_;
    Replay replay_;
    std::vector<Event> events_;
    size_t next_ = 0;
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace sim
