// What one swap of the player makes on small boards without generators: the match,
// its points, the special chip it leaves and where, and swaps that play back.
#include "engine/Graphic.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;

namespace {

std::string LevelText(const std::string& rows, int limit = 10, const std::string& extra = "") {
    return R"({"rows": )" + rows + R"(, "limit": )" + std::to_string(limit) +
           R"(, "firstStarScore": 1000, "secondStarScore": 2000, "thirdStarScore": 3000)" + extra +
           "}";
}

}  // namespace

// Bottom row R R G B G with an R above the G: the swap makes a row of three.
TEST(MatchScenario, ThreeInARowScoresThreePerChipAndCostsAMove) {
    Scenario s(LevelText(R"(["YPROB", "RRGBG"])"));
    ASSERT_TRUE(s.built());
    ASSERT_TRUE(s.WaitCalm());
    ASSERT_EQ(s.ColorAt({2, 1}), s.RealColor(1));
    const int before = s.ChipCount();

    s.Play({2, 1}, {2, 0});

    EXPECT_EQ(s.session().score, 9) << s.Dump();
    EXPECT_EQ(s.session().movesCount, 9);
    EXPECT_EQ(s.session().swapEvent, 1);
    EXPECT_EQ(s.ChipCount(), before - 3);
    // Nothing special is left and the chips above fell into the gap.
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(s.Kind({x, 0}), "SimpleChip") << s.Dump();
        EXPECT_EQ(s.Kind({x, 1}), "") << s.Dump();
    }
}

TEST(MatchScenario, SwapWithoutMatchPlaysBackAndCostsNothing) {
    Scenario s(LevelText(R"(["YPROB", "RRGBG"])"));
    ASSERT_TRUE(s.WaitCalm());
    Chip* a = s.ChipAt({0, 1});
    Chip* b = s.ChipAt({1, 1});
    const std::string before = s.Dump();

    s.Swap({0, 1}, {1, 1});
    s.Step(3);
    EXPECT_TRUE(s.session().swaping);
    EXPECT_TRUE(a->busy());
    ASSERT_TRUE(s.WaitCalm());

    EXPECT_EQ(s.ChipAt({0, 1}), a);
    EXPECT_EQ(s.ChipAt({1, 1}), b);
    EXPECT_EQ(a->gameObject().localPosition, engine::Vec3::zero());
    EXPECT_EQ(s.Dump(), before);
    EXPECT_EQ(s.session().movesCount, 10);
    EXPECT_EQ(s.session().swapEvent, 0);
    EXPECT_EQ(s.session().score, 0);
    EXPECT_FALSE(s.session().swaping);
}

// The red chip that moves makes the match; the special chip appears where it landed
// (and falls with the board), its points per chip are 10 x 2^(n-3) / n.
TEST(MatchScenario, PatternsLeaveTheirSpecialChipAtTheMovedChip) {
    struct Case {
        const char* what;
        const char* rows;
        int2 from, to;  // the swap; `from` holds the red chip
        int2 at;        // where the special chip ends up
        const char* kind;
        int removed;  // chips fewer on the board
        int score;
    };
    const Case cases[] = {
        {"row of four", R"(["YPROB", "RRGRG"])", {2, 1}, {2, 0}, {2, 0}, "HLineBomb", 3, 20},
        {"row of five", R"(["YPROB", "RRGRR"])", {2, 1}, {2, 0}, {2, 0}, "UltraColorBomb", 4, 40},
        {"column of four",
         R"(["YRP", "PRY", "YGR", "ORP"])",
         {2, 1},
         {1, 1},
         {1, 0},
         "VLineBomb",
         3,
         20},
        {"L of five", R"(["YPRO", "PYRB", "RRGR"])", {3, 0}, {2, 0}, {2, 0}, "SimpleBomb", 4, 40},
        {"T of six",
         R"(["YPROB", "PYRBO", "RRGRY", "OBRYP"])",
         {2, 0},
         {2, 1},
         {2, 1},
         "CrossBomb",
         5,
         78},
        {"square", R"(["RRPY", "RGRO"])", {2, 0}, {1, 0}, {1, 0}, "Ladybird", 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(LevelText(c.rows));
        ASSERT_TRUE(s.built());
        ASSERT_TRUE(s.WaitCalm());
        ASSERT_TRUE(FindSolutions().empty()) << "the board starts with a match\n" << s.Dump();
        const int red = s.RealColor(1);
        ASSERT_EQ(s.ColorAt(c.from), red);
        const int before = s.ChipCount();

        s.Play(c.from, c.to);

        EXPECT_EQ(s.Kind(c.at), c.kind) << s.Dump();
        EXPECT_EQ(s.ColorAt(c.at),
                  std::string(c.kind) == "UltraColorBomb" ? Chip::uncoloredId : red);
        EXPECT_EQ(s.ChipCount(), before - c.removed) << s.Dump();
        EXPECT_EQ(s.session().score, c.score);
        EXPECT_EQ(s.session().movesCount, 9);
    }
}

// A line bomb made by the last match, swapped at once into another line bomb: the two
// merge and go off although no event came between the bomb's birth and the swap.
TEST(MatchScenario, ANewLineBombMergedAtOnceGoesOff) {
    Scenario s(LevelText(R"(["YPOGB", "OHRPO", "RRGRY"])", 10,
                         R"(, "legend": {"H": {"chip": "HLineBomb", "color_id": 3}})"));
    ASSERT_TRUE(s.built());
    ASSERT_TRUE(s.WaitCalm());
    s.Play({2, 1}, {2, 0});
    ASSERT_EQ(s.Kind({2, 0}), "HLineBomb") << s.Dump();
    ASSERT_EQ(s.Kind({1, 0}), "HLineBomb") << s.Dump();
    const int events = s.session().eventCount;
    const int score = s.session().score;

    s.Play({1, 0}, {2, 0});  // the older bomb onto the new one: the new one is the target

    EXPECT_GT(s.session().eventCount, events);
    EXPECT_GT(s.session().score, score) << s.Dump();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_NE(s.Kind({x, y}), "HLineBomb") << s.Dump();
    EXPECT_EQ(s.session().movesCount, 8);
}

// On a colour goal a matched chip still wanted flies to its colour's target icon, over
// the board; once its colour is done it simply goes.
TEST(MatchScenario, WantedChipsFlyToTheirTargetIcon) {
    struct Case {
        int wanted;  // reds to collect
        bool flies;
    };
    for (const Case c : {Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.wanted);
        Scenario s(
            LevelText(R"(["YPROB", "RRGBG"])", 10,
                      R"(, "target": "Color", "firstStarScore": 0, "countOfEachTargetCount": [)" +
                          std::to_string(c.wanted) + R"(, 0, 0, 0, 0, 1])"));
        ASSERT_TRUE(s.built());
        ASSERT_TRUE(s.WaitCalm());
        const int red = s.RealColor(1);
        EXPECT_EQ(s.session().countOfEachTargetCount[red], c.wanted);
        const engine::Vec3 icon(2, 6, 0);
        s.runtime()
            .CreateObject(std::string("ColorTargetItem") + Chip::ColorName(red))
            ->localPosition = icon;
        const engine::Handle<Chip> flyer(s.ChipAt({0, 0}));

        s.Swap({2, 1}, {2, 0});
        float closest = 100;
        std::string layer;
        for (int i = 0; i < 240 && flyer; ++i) {
            s.Step();
            if (!flyer) break;
            closest =
                std::min(closest, engine::Vec3::Distance(flyer->gameObject().position(), icon));
            if (auto* g = flyer->gameObject().GetComponentInChildren<engine::Graphic>(true))
                layer = g->sortingLayer;
        }
        EXPECT_FALSE(flyer) << "the chip is gone in the end";
        // Each flies at a speed of its own: the other reds may still be on their way.
        for (int i = 0; i < 240 && s.session().countOfEachTargetCount[red] > 0; ++i) s.Step();
        if (c.flies) {
            EXPECT_LT(closest, 0.01f);
            EXPECT_EQ(layer, "UI");
        } else {
            EXPECT_GT(closest, 3);
        }
        EXPECT_LE(s.session().countOfEachTargetCount[red], 0);
    }
}
