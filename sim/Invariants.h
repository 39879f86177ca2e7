#pragma once
// The rules a running board must keep on every frame, checked by the soak:
//   - a slot's chip points back to that slot;
//   - no chip sits in two slots;
//   - every chip of the busy list is alive;
//   - no chip stays at the head of the busy list longer than the antifreeze allows
//     without an event;
//   - the score never goes down.
// (That every level ends within its limit plus a bound, and that a move the session
// lists stands when it is played, are the playout's checks.)
#include <cstdint>
#include <string>

namespace sim {

class InvariantChecker {
  public:
    // How long past the antifreeze's 3 s a busy chip may linger before it counts as
    // stuck: the antifreeze notices a frame late and clears at the end of a frame.
    static constexpr double kAntifreezeSeconds = 3.0;
    static constexpr double kSlack = 0.25;

    // Checks the board after a frame; returns "" or the first broken rule.
    std::string Check(double gameTime);

  private:
    const void* head_ = nullptr;
    int headEvent_ = 0;
    double headSince_ = 0;
    int lastScore_ = 0;
    bool hasScore_ = false;
};

}  // namespace sim
