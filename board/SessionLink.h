#pragma once
// What the board knows of the level session above it: the counters of the play that
// the board reads and raises (whether it plays, score, events, movements, colour
// goals, drops, the colour mask), the chip-kind and mix tables, and the session's part of a
// level start. The session is one (it derives from this) and installs itself when it
// wakes; without one no level plays and nothing is counted. The counters are plain
// fields: chips and slots read them every frame.
#include <array>
#include <string>
#include <vector>

#include "board/ChipKind.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

struct ChipInfo;
struct Mix;

class SessionLink {
  public:
    static engine::PerGamePtr<SessionLink*> main;
    // Points of a chip's score factor 1.
    static constexpr int scoreC = 10;

    bool isPlaying = false;
    int eventCount = 0;
    int swapEvent = 0;  // swaps that stood
    int lastMovementId = 0;
    int score = 0;
    // Chips of each colour still to destroy for a colour goal.
    std::array<int, 6> countOfEachTargetCount{};
    int targetSugarDropsCount = 0;    // drops brought down
    int creatingSugarDropsCount = 0;  // drops the generators still have to make
    // The play's colour mask: the board sets it from its working copy, and new ordinary
    // chips take their colours through it.
    std::array<int, 6> colorMask{};

    // Playing and no chip moving: the calm-board test most waits use.
    bool CanIWait() const;
    // Raises the movement counter and returns its new value.
    int GetMovementID() { return ++lastMovementId; }

    // The session component is active and enabled: it is not while a board is built.
    virtual bool IsRunning() const = 0;
    // Share of the limit left: 1 at the start, 0 when used up.
    virtual float GetResource() const = 0;
    // The first row of the chip-kind table of `kind`, or nullptr.
    virtual const ChipInfo* FindChipInfo(ChipKind kind) const = 0;
    // The rows of the mix table, in order.
    virtual const std::vector<Mix>& Mixes() const = 0;
    // The session's steps of a level start: before the board is built (loading page,
    // the session reset), and once it stands (the play starts).
    virtual engine::Routine PrepareLevel() = 0;
    virtual void BeginLevel() = 0;

  protected:
    ~SessionLink() = default;
};
