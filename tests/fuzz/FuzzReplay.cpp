// A replay file from anywhere: it is refused, or read into a replay that writes back
// as text which reads as the same replay.
#include <string>

#include "sim/Replay.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(replay) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = sim::ParseReplay(text, &error);
    if (!replay) {
        FUZZ_CHECK(!error.empty() && error.size() < 1000);
        return 0;
    }
    FUZZ_CHECK(replay->frames <= sim::MaxReplayFrames());
    const auto again = sim::ParseReplay(sim::FormatReplay(*replay), &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *replay);
    return 0;
}
