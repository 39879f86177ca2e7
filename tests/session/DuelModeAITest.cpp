// The duel's computer opponent: how it rates and picks its moves, the pointing hand
// that plays them, and the turns it takes with the player on small duel boards.
#include <algorithm>
#include <string>
#include <vector>

#include "board/Jam.h"
#include "engine/Log.h"
#include "session/SessionHooks.h"
#include "session/TedsHand.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;
using Move = SessionAssistant::Move;

namespace {

// Duel cells: a digit is a chip on jam; the letters h/v (H/V on the opponent's jam)
// are a line bomb pair that merges when swapped.
constexpr const char* kDuelLegend = R"(
    "1": {"chip": "SimpleChip", "color_id": 1, "jam": "Jam A"},
    "2": {"chip": "SimpleChip", "color_id": 1, "jam": "Jam B"},
    "3": {"chip": "SimpleChip", "color_id": 2, "jam": "Jam B"},
    "5": {"chip": "SimpleChip", "color_id": 2, "jam": "Jam A"},
    "7": {"chip": "SimpleChip", "color_id": 3, "jam": "Jam A"},
    "8": {"chip": "SimpleChip", "color_id": 3, "jam": "Jam B"},
    "9": {"chip": "SimpleChip", "color_id": 4, "jam": "Jam B"},
    "h": {"chip": "HLineBomb", "color_id": 1},
    "v": {"chip": "VLineBomb", "color_id": 2},
    "H": {"chip": "HLineBomb", "color_id": 1, "jam": "Jam B"},
    "V": {"chip": "VLineBomb", "color_id": 2, "jam": "Jam B"})";

std::string Duel(const std::string& top, const std::string& bottom, float difficulty = 0.7f,
                 int firstStar = 1000) {
    return R"({"target": "Duel", "limit": 10, "rows": [")" + top + R"(", ")" + bottom +
           R"("], "ai_difficult": )" + std::to_string(difficulty) + R"(, "firstStarScore": )" +
           std::to_string(firstStar) + R"(, "thirdStarScore": 5000, "legend": {)" + kDuelLegend +
           "}}";
}

bool Same(int2 a, int2 b) {
    return a.x == b.x && a.y == b.y;
}

TedsHand* Hand(Scenario& s) {
    return s.runtime().FindObjectOfType<TedsHand>();
}

bool PlayersTurn(Scenario& s) {
    return SessionHooks::duelPlayerTurn && s.session().iteraction;
}

// Steps through one opponent turn; true when the hand showed during it.
bool StepThroughTurn(Scenario& s, float maxSeconds = 6) {
    bool handSeen = false;
    EXPECT_TRUE(s.StepUntil([&] { return !s.session().iteraction; }, 1)) << "no turn began";
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !PlayersTurn(s); ++i) {
        handSeen = handSeen || Hand(s);
        s.Step();
    }
    return handSeen;
}

}  // namespace

// Lines of three from the swap (2,0)-(3,0) of "RRGR": the jam under the three chips of
// the line, counted where the chips stand after the exchange, moves the rating.
TEST(DuelRating, AMatchIsRatedByTheJamItsChipsStandOn) {
    struct Case {
        const char* what;
        const char* bottom;
        int bonus;  // added to the move's plain potential
    };
    const Case cases[] = {
        {"no jam", "RRGR", 0},
        {"one cell of each jam: 1000 x (3 + 1 - 1 + 1)", "21GR", 4000},
        {"only the player's jam: 1000 x (1 - 3 - 1)", "1RGR", -3000},
        {"only the opponent's jam", "2RGR", 3000},
        {"the moved chip lands on the opponent's jam", "RR3R", 3000},
        {"the opponent's jam under the chip that moves away", "RRG2", 0},
        {"two of the player's and one of the opponent's", "215R", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(Duel("7YPY", c.bottom));
        ASSERT_TRUE(s.built());
        const std::vector<Move> plain = s.session().FindMoves();
        const std::vector<Move> rated = s.session().RateDuelMoves();
        ASSERT_EQ(plain.size(), 1u);
        ASSERT_EQ(rated.size(), 1u);
        EXPECT_EQ(plain[0].potencial, 3) << "one per chip on a duel level";
        EXPECT_EQ(rated[0].potencial - plain[0].potencial, c.bonus);
        EXPECT_TRUE(Same(rated[0].from, {2, 0}) && Same(rated[0].to, {3, 0}));
    }
}

// The line bombs h and v merge when swapped; the move search lists (0,0) -> (1,0).
TEST(DuelRating, AMixIsKeptOnlyWhenItStartsOnTheOpponentsJam) {
    struct Case {
        const char* what;
        const char* bottom;
        bool kept;
        int2 from, to;
    };
    const Case cases[] = {
        {"no opponent's jam under either bomb: never chosen", "hvBO", false, {}, {}},
        {"opponent's jam at `to`", "hVBO", true, {0, 0}, {1, 0}},
        {"opponent's jam at `from` only: turned around", "HvBO", true, {1, 0}, {0, 0}},
        {"opponent's jam under both", "HVBO", true, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(Duel("7YPY", c.bottom));
        ASSERT_TRUE(s.built());
        const std::vector<Move> plain = s.session().FindMoves();
        ASSERT_EQ(plain.size(), 1u);
        ASSERT_FALSE(plain[0].solution);
        const std::vector<Move> rated = s.session().RateDuelMoves();
        ASSERT_EQ(rated.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_TRUE(Same(rated[0].from, c.from) && Same(rated[0].to, c.to));
        EXPECT_EQ(rated[0].potencial, plain[0].potencial + 10000);
    }
}

TEST(DuelRating, TheListIsSortedLowestFirst) {
    // Left: a line on the player's jam; middle: a plain line; right: on the opponent's.
    Scenario s(Duel("7YPYOBOBGOGO", "1RGRBBOB9YPY"));
    ASSERT_TRUE(s.built());
    const std::vector<Move> rated = s.session().RateDuelMoves();
    ASSERT_EQ(rated.size(), 3u);
    EXPECT_TRUE(Same(rated[0].from, {2, 0})) << "the player's jam: -3000";
    EXPECT_TRUE(Same(rated[1].from, {6, 0})) << "plain";
    EXPECT_TRUE(Same(rated[2].from, {10, 0})) << "the opponent's jam: 3000";
    EXPECT_LT(rated[0].potencial, rated[1].potencial);
    EXPECT_LT(rated[1].potencial, rated[2].potencial);
}

TEST(DuelChoice, TheStrengthNarrowsThePickToTheTopOfTheList) {
    struct Case {
        float difficulty, r;
        int count, index;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 5, 4},   {1.0f, 0.9f, 5, 4},    // always the best
        {0.7f, 0.0f, 11, 8},  {0.7f, 1.0f, 11, 10},  // the top 21%: 7.9 and 10
        {0.0f, 0.0f, 11, 3},  {0.0f, 0.6f, 11, 7},   // the top 70%: 3 and 7.2
        {0.0f, 1.0f, 11, 10}, {-1.0f, 0.0f, 11, 3},  // strength below 0 counts as 0
        {2.0f, 0.0f, 11, 10}, {0.5f, 0.0f, 3, 1},    // above 1 as 1; 0.65 x 2 = 1.3
        {0.7f, 0.4f, 1, 0},   {0.7f, 0.4f, 0, 0},    // one move, and none
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionAssistant::DuelMoveIndex(c.difficulty, c.r, c.count), c.index)
            << c.difficulty << " " << c.r << " " << c.count;
}

TEST(TedsHand, TurnsTowardsTheCellItDragsTo) {
    struct Case {
        int2 from, to;
        float angle;
    };
    const Case cases[] = {
        {{2, 2}, {2, 3}, 180}, {{2, 2}, {2, 1}, 0}, {{2, 2}, {3, 2}, 90},
        {{2, 2}, {1, 2}, -90}, {{2, 2}, {4, 2}, 0}, {{2, 2}, {3, 3}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TedsHand::AngleOf(c.from, c.to), c.angle) << c.to.x << "," << c.to.y;
}

TEST(TedsHand, ItsSwapStandsWithoutAMatchCostsNoMoveAndTheHandGoes) {
    Scenario s(Duel("7YPY", "RRGR"));
    ASSERT_TRUE(s.built());
    s.session().iteraction = false;  // as during the opponent's turn
    const int moves = s.session().movesCount, swaps = s.session().swapEvent;
    const int blue = s.ColorAt({0, 1}), yellow = s.ColorAt({1, 1});
    auto* hand = ContentAssistant::main->GetItem<TedsHand>("TedsHand");
    ASSERT_TRUE(hand);
    hand->Play({{0, 1}, {1, 1}, std::nullopt, 0});
    s.Step(6);
    ASSERT_TRUE(Hand(s));
    EXPECT_EQ(Hand(s)->gameObject().position().x, s.SlotAt({0, 1})->gameObject().position().x);
    EXPECT_EQ(Hand(s)->gameObject().position().y, s.SlotAt({0, 1})->gameObject().position().y);
    EXPECT_FLOAT_EQ(Hand(s)->gameObject().rotation(), 90);
    EXPECT_EQ(s.ColorAt({0, 1}), blue) << "no swap while the hand points";
    ASSERT_TRUE(s.StepUntil([&] { return !Hand(s); }, 3));
    EXPECT_EQ(s.ColorAt({0, 1}), yellow);
    EXPECT_EQ(s.ColorAt({1, 1}), blue);
    EXPECT_EQ(s.session().swapEvent, swaps + 1);
    EXPECT_EQ(s.session().movesCount, moves);
}

// The opponent's turn starts when the player's swap stands (here: the counter moves).
TEST(DuelModeAI, AtFullStrengthPlaysTheBestRatedMove) {
    struct Case {
        const char* what;
        const char* bottom;
        int2 from;  // the line the opponent plays, to its right neighbour
    };
    const Case cases[] = {
        {"on its jam at the left", "2RGRBBOB", {2, 0}},
        {"on its jam at the right", "RRGR8BOB", {6, 0}},
        {"away from the player's jam", "1RGRBBOB", {6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(Duel("7YPYOBO9", c.bottom, 1.0f));
        ASSERT_TRUE(s.built());
        ++s.session().swapEvent;
        ASSERT_TRUE(s.StepUntil([&] { return Hand(s) != nullptr; }, 3));
        EXPECT_FALSE(SessionHooks::duelPlayerTurn);
        EXPECT_FALSE(s.session().iteraction);
        EXPECT_TRUE(Same(Hand(s)->move.from, c.from));
        EXPECT_TRUE(Same(Hand(s)->move.to, {c.from.x + 1, 0}));
        ASSERT_TRUE(s.StepUntil([&] { return PlayersTurn(s); }, 6));
        // The line went, and during the opponent's turn only its own jam spreads.
        const int left = c.from.x - 2;
        const bool ownJam = c.bottom[left] == '2' || c.bottom[left] == '8';
        EXPECT_EQ(Jam::GetType(s.SlotAt({left + 1, 0})), ownJam ? "Jam B" : "");
        EXPECT_EQ(s.session().movesCount, 10) << "the opponent's move is not the player's";
    }
}

TEST(DuelModeAI, ThePlayerCannotSwapUntilTheOpponentsTurnIsOver) {
    Scenario s(Duel("7YPYOBOBG9GO", "RRGRBBOBYYPY", 1.0f));
    ASSERT_TRUE(s.built());
    s.Swap({2, 0}, {3, 0});
    ASSERT_TRUE(s.StepUntil([&] { return !s.session().iteraction; }, 2));
    EXPECT_EQ(s.session().movesCount, 9);
    bool handSeen = false;
    for (int frame = 0; !PlayersTurn(s); ++frame) {
        ASSERT_LT(frame, 60 * 20);
        // The player tries a listed line every frame of the opponent's turn.
        for (const Move& m : s.session().FindMoves())
            if (m.solution) {
                s.Swap(m.from, m.to);
                break;
            }
        handSeen = handSeen || Hand(s);
        s.Step();
    }
    EXPECT_TRUE(handSeen);
    EXPECT_EQ(s.session().movesCount, 9);
    // Back on the player's turn the same try is a move.
    for (const Move& m : s.session().FindMoves())
        if (m.solution) {
            s.Play(m.from, m.to);
            break;
        }
    EXPECT_EQ(s.session().movesCount, 8);
}

TEST(DuelModeAI, WithNothingToPlayHandsTheTurnBack) {
    // The only move merges two bombs off the opponent's jam.
    Scenario s(Duel("7YP9", "hvBO"));
    ASSERT_TRUE(s.built());
    const std::string board = s.Dump();
    ++s.session().swapEvent;
    EXPECT_FALSE(StepThroughTurn(s, 3)) << "no hand shows";
    EXPECT_TRUE(PlayersTurn(s));
    EXPECT_EQ(s.Dump(), board);
    // And the next turn comes just the same.
    ++s.session().swapEvent;
    EXPECT_FALSE(StepThroughTurn(s, 3));
    EXPECT_TRUE(PlayersTurn(s));
}

TEST(DuelModeAI, WhenTheLevelIsDecidedDuringItsWaitFillsTheBoardAndStops) {
    // The player's line covers the opponent's only jam with his own: a win.
    Scenario s(Duel("PYPY", "12GR", 1.0f, 1));
    ASSERT_TRUE(s.built());
    std::vector<std::string> lines;
    const int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
        if (l.category == "Session") lines.push_back(l.message);
    });
    s.Swap({2, 0}, {3, 0});
    bool handSeen = false;
    const bool complete = s.StepUntil(
        [&] {
            handSeen = handSeen || Hand(s);
            return std::find(lines.begin(), lines.end(), "AI Complete") != lines.end();
        },
        5);
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(complete);
    EXPECT_TRUE(s.session().targetRoutineIsOver);
    EXPECT_TRUE(s.session().reachedTheTarget);
    EXPECT_FALSE(handSeen);
    EXPECT_FALSE(s.session().iteraction);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(Jam::GetType(s.SlotAt({x, y})), "Jam A") << x << y;
    // The routine has ended: a later swap count brings no turn.
    ++s.session().swapEvent;
    s.StepSeconds(2);
    EXPECT_FALSE(Hand(s));
}
