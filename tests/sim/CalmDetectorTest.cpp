#include <gtest/gtest.h>

#include "sim/CalmDetector.h"

namespace {

using sim::CalmDetector;
using sim::CalmSignals;

constexpr double kFrame = 1.0 / 60.0;

CalmSignals Quiet() {
    CalmSignals s;
    s.canIWait = true;
    s.eventCount = 4;
    s.lastMovementId = 90;
    s.score = 120;
    return s;
}

// Frames of `s` until the detector calls the board calm (or `limit` frames).
int FramesUntilCalm(CalmDetector& d, const CalmSignals& s, int limit = 1000) {
    for (int f = 1; f <= limit; ++f) {
        d.Observe(s, kFrame);
        if (d.IsCalm()) return f;
    }
    return -1;
}

TEST(CalmDetectorTest, CalmAfterMoreThanOneSecondOfCanIWait) {
    CalmDetector d;
    const int frames = FramesUntilCalm(d, Quiet());
    // More than 1 s of game time, counted as WaitFor counts: 60 or 61 frames of 1/60 s.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
}

TEST(CalmDetectorTest, AnythingHappeningStartsTheSecondAgain) {
    const struct {
        const char* what;
        void (*change)(CalmSignals&);
    } cases[] = {
        {"CanIWait false", [](CalmSignals& s) { s.canIWait = false; }},
        {"an event", [](CalmSignals& s) { s.eventCount++; }},
        {"a match", [](CalmSignals& s) { s.matchCount++; }},
        {"a chip landed", [](CalmSignals& s) { s.lastMovementId++; }},
        {"points scored", [](CalmSignals& s) { s.score += 10; }},
        {"a chip being destroyed", [](CalmSignals& s) { s.destroying = 1; }},
    };
    for (const auto& c : cases) {
        CalmDetector d;
        CalmSignals s = Quiet();
        for (int f = 0; f < 50; ++f) d.Observe(s, kFrame);
        ASSERT_FALSE(d.IsCalm());
        c.change(s);
        d.Observe(s, kFrame);
        EXPECT_EQ(d.calmFor(), 0) << c.what;
        if (s.destroying) s.destroying = 0;
        if (!s.canIWait) s.canIWait = true;
        // The second starts over: 50 more frames are not enough.
        for (int f = 0; f < 50; ++f) d.Observe(s, kFrame);
        EXPECT_FALSE(d.IsCalm()) << c.what;
        EXPECT_GT(FramesUntilCalm(d, s), 0) << c.what;
    }
}

TEST(CalmDetectorTest, ABoardThatNeverSettlesIsNeverCalm) {
    CalmDetector d;
    CalmSignals s = Quiet();
    for (int f = 0; f < 600; ++f) {
        if (f % 30 == 0) s.lastMovementId++;  // a chip lands every half second
        d.Observe(s, kFrame);
        EXPECT_FALSE(d.IsCalm()) << f;
    }
}

TEST(CalmDetectorTest, GameTimeNotFramesCounts) {
    CalmDetector d;
    // Paused game: frames pass but no game time.
    for (int f = 0; f < 300; ++f) d.Observe(Quiet(), 0.0);
    EXPECT_FALSE(d.IsCalm());
    d.Observe(Quiet(), 0.6);
    d.Observe(Quiet(), 0.6);
    EXPECT_TRUE(d.IsCalm());
}

}  // namespace
