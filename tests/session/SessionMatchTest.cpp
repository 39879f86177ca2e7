// The two analysers and one pass of the match routine on boards that hold a match
// from the start (a board that has not moved yet is not looked at by the routine).
#include <algorithm>

#include "board/Jam.h"
#include "session/SessionHooks.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;
using Solution = SessionAssistant::Solution;

namespace {

std::string Board(const std::string& rows, const std::string& extra = "") {
    return R"({"rows": )" + rows +
           R"(, "limit": 10, "firstStarScore": 1000, "thirdStarScore": 3000)" + extra + "}";
}

std::vector<int2> Cells(const Solution& s) {
    std::vector<int2> out;
    for (const Chip* c : s.chips) out.push_back(c->slot->coord);
    return out;
}

}  // namespace

TEST(MatchAnalysis, ALineOfThreeIsFoundFromEachOfItsCells) {
    Scenario s(Board(R"(["YPOBG", "RRRBG"])"));
    ASSERT_TRUE(s.built());
    auto found = FindSolutions();
    ASSERT_EQ(found.size(), 3u);
    for (const Solution& sol : found) {
        EXPECT_TRUE(sol.h);
        EXPECT_FALSE(sol.v);
        EXPECT_FALSE(sol.q);
        EXPECT_EQ(sol.count, 3);
        EXPECT_EQ(sol.y, 0);
        EXPECT_EQ(sol.id, s.RealColor(1));
        EXPECT_EQ(sol.potential, 6);  // two per ordinary chip on a score level
    }
    // From the middle: the anchor, then the right run, then the left run.
    auto middle = MatchAnaliz(s.SlotAt({1, 0}));
    ASSERT_TRUE(middle);
    EXPECT_EQ(Cells(*middle), (std::vector<int2>{{1, 0}, {2, 0}, {0, 0}}));
    // A cell next to the line but of another colour has none.
    EXPECT_FALSE(MatchAnaliz(s.SlotAt({3, 0})));
    EXPECT_FALSE(MatchAnaliz(nullptr));
}

TEST(MatchAnalysis, ACornerSeesBothRunsAnArmSeesALine) {
    // An L of five with its corner at (0, 0).
    Scenario s(Board(R"(["RPO", "RYB", "RRR"])"));
    auto corner = MatchAnaliz(s.SlotAt({0, 0}));
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->h);
    EXPECT_TRUE(corner->v);
    EXPECT_EQ(corner->count, 5);
    EXPECT_EQ(Cells(*corner), (std::vector<int2>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}));
    auto arm = MatchAnaliz(s.SlotAt({2, 0}));
    ASSERT_TRUE(arm);
    EXPECT_TRUE(arm->h);
    EXPECT_FALSE(arm->v);
    EXPECT_EQ(arm->count, 3);
}

TEST(MatchAnalysis, SquaresAroundACell) {
    // A 2x3 block of reds: the middle cells of the long sides touch two squares.
    Scenario s(Board(R"(["YPOB", "RRRG", "RRRB"])"));
    auto corner = MatchSquareAnaliz(s.SlotAt({0, 0}));
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->q);
    EXPECT_FALSE(corner->h || corner->v);
    EXPECT_EQ(corner->count, 4);
    auto middle = MatchSquareAnaliz(s.SlotAt({1, 0}));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->count, 6);
    // Every chip appears once.
    auto cells = Cells(*middle);
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) EXPECT_FALSE(cells[i] == cells[j]);
    EXPECT_FALSE(MatchSquareAnaliz(s.SlotAt({3, 1})));
}

TEST(MatchAnalysis, WallsPlayNoPartInMatching) {
    Scenario s(Board(R"(["YPOBG", "RRRBG"])", R"(, "wall_vertical": [[1, 0], [2, 0]])"));
    EXPECT_EQ(FindSolutions().size(), 3u);
}

TEST(MatchSolutions, OverlappingSolutionsResolveOnceAtTheBestOne) {
    // A T of five: the corner sees all five, every arm only its line.
    Scenario s(Board(R"(["YRO", "PRB", "RRR"])"));
    auto found = FindSolutions();
    ASSERT_GE(found.size(), 3u);
    const int events = s.session().eventCount;
    s.session().MatchSolutions(found);
    EXPECT_EQ(s.session().eventCount, events + 1) << "one solution accepted";
    EXPECT_EQ(s.session().score, 5 * 8);
    // The T made its special chip at one of its cells (none moved: the first in order).
    int specials = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (s.Kind({x, y}) == "SimpleBomb") ++specials;
    EXPECT_EQ(specials, 1);
}

TEST(MatchSolutions, AUniversalChipBetweenTwoPairsServesOneOfThem) {
    Scenario s(Board(R"(["YPOBY", "RRBGG"])"));
    ASSERT_TRUE(s.built());
    // A chip of the universal colour in the middle.
    engine::Templates::Register("TestUniversal", [](engine::GameObject& o) {
        o.AddComponent<Chip>()->id = Chip::universalColorId;
        o.AddComponent<scenario::StandInSpecial>()->kind = ChipKind::RainbowHeart;
    });
    Slot* middle = s.SlotAt({2, 0});
    s.ChipAt({2, 0})->gameObject().Destroy();
    Chip* heart = s.runtime()
                      .Instantiate("TestUniversal", middle->gameObject().position())
                      ->GetComponent<Chip>();
    middle->SetChip(heart);
    s.Step();

    auto found = FindSolutions();
    // The universal chip sees both colours; each pair sees its own colour through it.
    auto has = [&](int colour) {
        return std::any_of(found.begin(), found.end(),
                           [&](const Solution& x) { return x.id == colour; });
    };
    EXPECT_TRUE(has(s.RealColor(1)) && has(s.RealColor(2)));
    EXPECT_TRUE(heart->IsUniversalColor()) << "the analysis puts the colour back";

    s.session().MatchSolutions(found);
    const bool leftGone = s.ChipAt({0, 0})->destroying && s.ChipAt({1, 0})->destroying;
    const bool rightGone = s.ChipAt({3, 0})->destroying && s.ChipAt({4, 0})->destroying;
    EXPECT_NE(leftGone, rightGone) << "exactly one pair goes";
    EXPECT_FALSE(s.ChipAt({0, 0})->destroying != s.ChipAt({1, 0})->destroying);
    EXPECT_EQ(s.session().score, 3 * 3) << "the universal chip scores with its match";
}

TEST(MatchSolutions, JamSpreadsFromAJammedCellOverTheMatch) {
    struct Case {
        const char* what;
        const char* target;
        bool playerTurn;
        const char* jam;       // on cell (0, 0)
        const char* expected;  // on every cell of the match afterwards
    };
    const Case cases[] = {
        {"jam level, one jammed cell", "Jam", true, "Jam A", "Jam A"},
        {"jam level, nothing jammed", "Jam", true, "", ""},
        {"duel, player's turn, opponent's jam", "Duel", true, "Jam B", "Jam B"},
        {"duel, opponent's turn, player's jam", "Duel", false, "Jam A", "Jam A only at its cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s(
            Board(R"(["YPOBY", "JRRGB"])",
                  std::string(R"(, "target": ")") + c.target +
                      R"(", "legend": {"J": {"chip": "SimpleChip", "color_id": 1, "jam": ")" +
                      c.jam + R"("}})"));
        ASSERT_TRUE(s.built());
        SessionHooks::duelPlayerTurn = c.playerTurn;
        auto found = FindSolutions();
        s.session().MatchSolutions(found);
        const std::string expected = c.expected;
        for (int x = 0; x < 3; ++x) {
            const std::string jam = Jam::GetType(s.SlotAt({x, 0}));
            if (expected == "Jam A only at its cell")
                EXPECT_EQ(jam, x == 0 ? "Jam A" : "") << x;
            else
                EXPECT_EQ(jam, expected) << x;
        }
        EXPECT_EQ(Jam::GetType(s.SlotAt({3, 0})), "");
    }
}
