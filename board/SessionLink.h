#pragma once
// What the board knows of the level session above it: whether a level plays, the
// counters it raises and reads (score, events, movements, colour goals, drops), the
// chip-kind table, and the session's part of a level start. The session installs
// itself when it wakes; without one no level plays and nothing is counted.
#include <array>
#include <string>

#include "engine/PerGame.h"
#include "engine/Routine.h"

struct ChipInfo;

class SessionLink {
  public:
    static engine::PerGamePtr<SessionLink*> main;
    // Points of a chip's score factor 1.
    static constexpr int scoreC = 10;

    virtual bool IsPlaying() const = 0;
    // Playing and no chip busy: the calm board most waits use.
    virtual bool CanIWait() const = 0;
    // The session component is active and enabled: it is not while a board is built.
    virtual bool IsRunning() const = 0;
    virtual int EventCount() const = 0;
    virtual int SwapEvent() const = 0;
    // Raises the movement counter and returns its new value.
    virtual int GetMovementID() = 0;
    virtual void AddScore(int points) = 0;
    // Chips of colour `id` still to destroy for a colour goal, and one more destroyed.
    virtual int ColorTargetLeft(int id) const = 0;
    virtual void ColorChipDestroyed(int id) = 0;
    // Drops the generators still have to make, one made, and one brought down.
    virtual int DropsToCreate() const = 0;
    virtual void DropCreated() = 0;
    virtual void DropCollected() = 0;
    // Share of the limit left: 1 at the start, 0 when used up.
    virtual float GetResource() const = 0;
    // The colour mask of the play: the board sets it from its working copy, and new
    // ordinary chips take their colours through it.
    virtual std::array<int, 6>& ColorMask() = 0;
    // The first row of the chip-kind table named `name`, or nullptr.
    virtual const ChipInfo* FindChipInfo(const std::string& name) const = 0;
    // The session's steps of a level start: before the board is built (loading page,
    // the session reset), and once it stands (the play starts).
    virtual engine::Routine PrepareLevel() = 0;
    virtual void BeginLevel() = 0;

  protected:
    ~SessionLink() = default;
};
