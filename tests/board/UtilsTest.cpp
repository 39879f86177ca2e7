/*
 * Checks the board's small value types and helper functions, mostly by comparing results with
 * fixed answers. The waiting helper is the exception: it is a coroutine, so a small component runs
 * it inside a runtime that the test steps frame by frame. That component raises a flag when the
 * wait returns, and the test reads the flag between steps.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "board/Int2.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace {

// Sides act as unit offsets with y pointing up: TopLeft is (-1, 1), so (2, 3) becomes (1, 4). The
// hit bounds are inclusive, so 0..0 still holds one cell.
TEST(Int2Test, ArithmeticComparisonAndText) {
    EXPECT_EQ(int2(2, 3) + Side::TopLeft, int2(1, 4));
    EXPECT_EQ(int2(2, 3) - Side::Top, int2(2, 2));
    EXPECT_EQ(3 * int2(1, -2), int2(3, -6));
    EXPECT_TRUE(int2(0, 0).IsItHit(0, 0, 0, 0));
    EXPECT_FALSE(int2(1, 0).IsItHit(0, 0, 0, 0));
    EXPECT_EQ(int2(-1, 5).ToString(), "(-1, 5)");
    EXPECT_NE(int2::Null, int2(0, 0));
    EXPECT_EQ(int2::Null.x, -2147483647 - 1);
}

TEST(PairTest, UnorderedEqualityAndHash) {
    const Pair<int2> ab(int2(1, 2), int2(3, 4)), ba(int2(3, 4), int2(1, 2));
    EXPECT_EQ(ab, ba);
    // Equal pairs must hash alike, or the set lookup of the swapped pair below could search the
    // wrong bucket.
    EXPECT_EQ(std::hash<Pair<int2>>()(ab), std::hash<Pair<int2>>()(ba));
    std::unordered_set<Pair<int2>> set{ab};
    EXPECT_TRUE(set.count(ba));
    EXPECT_FALSE(set.count(Pair<int2>(int2(1, 2), int2(1, 4))));
    EXPECT_EQ(Pair<std::string>("a", "b"), Pair<std::string>("b", "a"));
}

TEST(UtilsTest, RotateSideWrapsClockwise) {
    struct Case {
        Side from;
        int steps;
        Side to;
    };
    // One step is 45 degrees and eight make a full turn, so -10 acts as -2: Right, TopRight, Top.
    // Null has no direction and stays Null.
    const Case cases[] = {
        {Side::Bottom, 1, Side::BottomLeft},   {Side::Bottom, 2, Side::Left},
        {Side::Bottom, -1, Side::BottomRight}, {Side::Top, -1, Side::TopLeft},
        {Side::TopLeft, 1, Side::Top},         {Side::Right, 8, Side::Right},
        {Side::Right, -10, Side::Top},         {Side::Null, 3, Side::Null},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::RotateSide(c.from, c.steps), c.to)
            << Utils::SideName(c.from) << " by " << c.steps;
}

TEST(UtilsTest, SideTableIsConsistent) {
    for (Side s : Utils::allSides) {
        EXPECT_EQ(Utils::SideOffset(Utils::MirrorSide(s)), int2(0, 0) - Utils::SideOffset(s));
        const int2 h = Utils::SideOffset(Utils::SideHorizontal(s));
        const int2 v = Utils::SideOffset(Utils::SideVertical(s));
        EXPECT_EQ(h + v, Utils::SideOffset(s)) << Utils::SideName(s);
    }
    // Angles run counterclockwise from Right at 0.
    EXPECT_EQ(Utils::SideToAngle(Side::BottomRight), 315);
    EXPECT_EQ(Utils::SideToAngle(Side::Left), 180);
}

TEST(UtilsTest, TimerFormat) {
    EXPECT_EQ(Utils::ToTimerFormat(5), "00:05");
    EXPECT_EQ(Utils::ToTimerFormat(75.4f), "01:15");
    EXPECT_EQ(Utils::ToTimerFormat(600), "10:00");
    // Minutes are not wrapped into hours, so the field grows past two digits.
    EXPECT_EQ(Utils::ToTimerFormat(6000), "100:00");
}

class Waiter : public engine::Component {
  public:
    bool done = false;
    engine::Routine Wait(std::function<bool()> c, float delay) {
        co_await Utils::WaitFor(std::move(c), delay);
        done = true;
    }
};

TEST(UtilsTest, WaitForNeedsTheConditionToHoldLongEnough) {
    engine::Runtime rt;
    Waiter* w = rt.CreateObject("w")->AddComponent<Waiter>();
    int frame = 0;
    // The condition holds for one frame at a time, about 0.017 s, which is short of the 0.05 s
    // asked for.
    w->StartRoutine(w->Wait([&] { return frame % 2 == 0; }, 0.05f));
    for (frame = 0; frame < 120; ++frame) rt.Step(1.0f / 60);
    EXPECT_FALSE(w->done) << "a flickering condition never ends the wait";

    Waiter* steady = rt.CreateObject("s")->AddComponent<Waiter>();
    steady->StartRoutine(steady->Wait([] { return true; }, 0.1f));
    int frames = 0;
    while (!steady->done && frames < 100) {
        rt.Step(1.0f / 60);
        ++frames;
    }
    EXPECT_TRUE(steady->done);
    // 0.1 s is six frames of 1/60 s; the upper bound leaves a little room for starting and
    // rounding.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 9);

    Waiter* now = rt.CreateObject("n")->AddComponent<Waiter>();
    now->StartRoutine(now->Wait([] { return false; }, -1));
    // No step has run since the start, so the routine must finish inside StartRoutine itself.
    EXPECT_TRUE(now->done) << "a negative delay ends at once";
}

TEST(UtilsTest, GetRandomPicksEveryElementAndEmptyGivesEmpty) {
    engine::Runtime rt(nullptr, 3);
    const std::vector<int> v = {4, 5, 6};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandom(v));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(Utils::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Utils::GetRandom(std::vector<int*>{}), nullptr);
}

}  // namespace
