#pragma once
// Where the game reads the calendar time: life refills and the daily spin compare
// stored due times with it. The system clock in the game; tests put in a clock they
// move by hand, so nothing ever has to wait for real time to pass.
#include <memory>

#include "profile/DateTime.h"

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;
    // The local wall-clock time (the zone offset in force now).
    DateTime Now() const { return UtcNow().ToLocalTime(); }

    // The clock the game uses now: the system clock unless one was set.
    static const Clock& Current();
    // nullptr puts the system clock back.
    static void SetCurrent(std::shared_ptr<const Clock> clock);
};

class SystemClock : public Clock {
  public:
    DateTime UtcNow() const override;
};

// A clock that stands still until told otherwise.
class ManualClock : public Clock {
  public:
    explicit ManualClock(DateTime utcNow = DateTime(DateTime::kUnixEpochTicks, DateTimeKind::Utc))
        : now_(utcNow) {}
    DateTime UtcNow() const override { return now_; }
    void SetUtcNow(DateTime utc) { now_ = DateTime(utc.Ticks(), DateTimeKind::Utc); }
    // Sets the time from a local wall-clock value.
    void SetNow(DateTime local) {
        now_ = DateTime(local.Ticks(), DateTimeKind::Local).ToUniversalTime();
    }
    void AdvanceSeconds(int64_t seconds) { now_ = now_.AddSeconds(seconds); }
    void AdvanceMinutes(int64_t minutes) { now_ = now_.AddMinutes(minutes); }

  private:
    DateTime now_;
};
