#pragma once
// Tells when a board has settled, the way a designer reading a dump means it: the
// session's CanIWait() has held for one second of game time (as the limit routines
// wait for it) and nothing matched, was destroyed or fell meanwhile. Fed once per
// frame with what the board shows after the frame.

namespace sim {

// What the detector reads from the game after each frame.
struct CalmSignals {
    bool canIWait = false;
    int eventCount = 0;      // rises on every match, swap, shuffle and bomb
    int matchCount = 0;      // passes of the match routine that destroyed something
    int lastMovementId = 0;  // rises whenever a chip lands in a slot (falls, swaps)
    int destroying = 0;      // chips in their destroy sequence
    int score = 0;
    bool operator==(const CalmSignals&) const = default;
};

// The current game's session counters, `destroying` left at 0 for the caller to count
// (only while CanIWait holds: the rest of the time it cannot make the board calm); all
// zero without a session. In a duel the board is the player's only on the player's turns.
CalmSignals SessionSignals();

class CalmDetector {
  public:
    static constexpr double kCalmSeconds = 1.0;

    explicit CalmDetector(double calmSeconds = kCalmSeconds) : calmSeconds_(calmSeconds) {}

    // `deltaTime` is the game time of the frame just run.
    void Observe(const CalmSignals& s, double deltaTime);
    void Reset();

    // True once the calm has lasted more than the calm time (as WaitFor counts).
    bool IsCalm() const { return calmFor_ > calmSeconds_; }
    double calmFor() const { return calmFor_; }
    // The last frame looked calm: whether the board stays so is for the caller to know.
    bool LooksCalm() const { return calmFor_ > 0; }

  private:
    double calmSeconds_;
    double calmFor_ = 0;
    bool hasLast_ = false;
    CalmSignals last_;
};

}  // namespace sim
