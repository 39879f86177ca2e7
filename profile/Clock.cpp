/*
 * Keeps one process-wide clock in a function-local static, created on first use, and turns the
 * system's time since 1970 into UTC ticks counted from year 1.
 */
#include "profile/Clock.h"

#include <chrono>

namespace {

std::shared_ptr<const Clock>& CurrentClock() {
    static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

DateTime SystemClock::UtcNow() const {
    using namespace std::chrono;
    const int64_t ticks100ns =
        duration_cast<duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>>(
            system_clock::now().time_since_epoch())
            .count();
    return DateTime(DateTime::kUnixEpochTicks + ticks100ns, DateTimeKind::Utc);
}

const Clock& Clock::Current() {
    return *CurrentClock();
}

void Clock::SetCurrent(std::shared_ptr<const Clock> clock) {
    // The replaced clock is freed here unless someone else owns it, so don't keep a reference from
    // Current() across this call.
    CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
