// The move search on boards that stand still: which swaps it lists, in which order,
// with which rating and which solution.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/Utils.h"
#include "content/BoardTemplates.h"
#include "tests/board/BoardFixture.h"

using boardtest::BoardFixture;
using Move = SessionAssistant::Move;

namespace {

// A literal whose letters R G B Y are ordinary chips of logical colours 1 to 4.
std::string Literal(const std::string& rows, const std::string& legend = "",
                    const std::string& extra = "") {
    return R"({"rows": )" + rows + extra +
           R"(, "legend": {"R": {"chip": "SimpleChip", "color_id": 1},
                           "G": {"chip": "SimpleChip", "color_id": 2},
                           "B": {"chip": "SimpleChip", "color_id": 3},
                           "Y": {"chip": "SimpleChip", "color_id": 4})" +
           (legend.empty() ? "" : ", " + legend) + "}}";
}

struct MoveSearch : BoardFixture {
    std::vector<Move> Moves() { return session().FindMoves(); }
    static const Move* Find(const std::vector<Move>& moves, int2 from, int2 to) {
        for (const Move& m : moves)
            if (m.from == from && m.to == to) return &m;
        return nullptr;
    }
};

// An independent reading of the rules on a grid of colours: a pair is a move when it
// is not walled off, neither cell is blocked, the colours differ and after the
// exchange a line of three or a two-by-two square runs through either cell.
struct Oracle {
    static constexpr int kNone = -100;
    int w = 0, h = 0;
    std::vector<int> color;  // kNone: hole or empty

    int At(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? kNone : color[y * w + x];
    }
    bool LineOrSquare(int x, int y) const {
        const int c = At(x, y);
        if (c == kNone) return false;
        auto run = [&](int dx, int dy) {
            int n = 0;
            for (int k = 1; At(x + dx * k, y + dy * k) == c; ++k) ++n;
            return n;
        };
        if (run(1, 0) + run(-1, 0) >= 2 || run(0, 1) + run(0, -1) >= 2) return true;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                if (At(x + sx, y) == c && At(x, y + sy) == c && At(x + sx, y + sy) == c)
                    return true;
        return false;
    }
    bool Makes(int2 a, int2 b) {
        std::swap(color[a.y * w + a.x], color[b.y * w + b.x]);
        const bool made = LineOrSquare(a.x, a.y) || LineOrSquare(b.x, b.y);
        std::swap(color[a.y * w + a.x], color[b.y * w + b.x]);
        return made;
    }
};

TEST_F(MoveSearch, AgreesWithAPlainReadingOfTheRulesOnRandomBoards) {
    std::mt19937 rng(2024);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int w = 5 + round % 4, h = 4 + round % 3;
        std::vector<std::string> rows(h, std::string(w, 'R'));
        for (auto& row : rows)
            for (char& c : row) c = "RGBY"[pick(4)];
        rows[pick(h)][pick(w)] = ' ';  // a hole
        std::string rowsJson = "[";
        for (int r = 0; r < h; ++r) rowsJson += (r ? ", \"" : "\"") + rows[r] + "\"";
        rowsJson += "]";
        const int2 wv(1 + pick(w - 1), pick(h)), wh(pick(w), 1 + pick(h - 1));
        const std::string walls = R"(, "wall_vertical": [[)" + std::to_string(wv.x) + ", " +
                                  std::to_string(wv.y) + R"(]], "wall_horizontal": [[)" +
                                  std::to_string(wh.x) + ", " + std::to_string(wh.y) + "]]";

        NewGame();
        Build(Literal(rowsJson, "", walls), false);

        Oracle o;
        o.w = w;
        o.h = h;
        o.color.assign(w * h, Oracle::kNone);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (const Chip* c = ChipAt(x, y)) o.color[y * w + x] = c->id;

        std::vector<std::pair<int2, int2>> expected;
        for (int2 step : {int2(1, 0), int2(0, 1)}) {
            for (const auto& e : Slot::all) {
                const Slot* a = e.second.get();
                if (!a) continue;
                const int2 b = a->coord + step;
                if (!Slot::GetSlot(b)) continue;
                const bool walled = (step.x == 1 && b == wv) || (step.y == 1 && b == wh);
                const int ca = o.At(a->coord.x, a->coord.y), cb = o.At(b.x, b.y);
                if (walled || ca == Oracle::kNone || cb == Oracle::kNone || ca == cb) continue;
                if (o.Makes(a->coord, b)) expected.emplace_back(a->coord, b);
            }
        }

        const std::vector<Move> moves = Moves();
        std::vector<std::pair<int2, int2>> got;
        for (const Move& m : moves) {
            got.emplace_back(m.from, m.to);
            EXPECT_TRUE(m.solution) << m.from.ToString() << " to " << m.to.ToString();
            EXPECT_GT(m.potencial, 0);
        }
        EXPECT_EQ(got, expected);
        // Asked for the first move alone: the first of the list, none when it is empty.
        const std::vector<Move> first = session().FindMoves(/*firstOnly=*/true);
        ASSERT_EQ(first.size(), moves.empty() ? 0u : 1u);
        if (!first.empty()) {
            EXPECT_EQ(first[0].from, moves[0].from);
            EXPECT_EQ(first[0].to, moves[0].to);
        }
        // The search leaves every chip where it was.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Chip* c = ChipAt(x, y);
                EXPECT_EQ(c ? c->id : Oracle::kNone, o.At(x, y));
                if (c) {
                    EXPECT_EQ(c->slot.get(), Slot::GetSlot(x, y));
                }
            }
        builder().RemoveField();
        Step(2);
    }
}

// Only (2, 0) with (3, 0) makes a match (R R R G on the bottom row).
TEST_F(MoveSearch, NothingAcrossAWallOrWithABlockerOnEitherCell) {
    struct Case {
        const char* what;
        std::string legend, extra;
        bool listed;
    };
    const Case cases[] = {
        {"open", "", "", true},
        {"wall between", "", R"(, "wall_vertical": [[3, 0]])", false},
        {"branch on the moving chip",
         R"("g": {"chip": "SimpleChip", "color_id": 2, "block_type": "Branch"})", "", false},
        {"branch on the other chip",
         R"("r": {"chip": "SimpleChip", "color_id": 1, "block_type": "Branch"})", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame();
        std::string bottom = "RRGR";
        if (c.legend.find("\"g\"") != std::string::npos) bottom = "RRgR";
        if (c.legend.find("\"r\"") != std::string::npos) bottom = "RRGr";
        Build(Literal(R"(["BYBY", ")" + bottom + R"("])", c.legend, c.extra), false);
        const std::vector<Move> moves = Moves();
        EXPECT_EQ(moves.size(), c.listed ? 1u : 0u);
        if (c.listed && !moves.empty()) {
            EXPECT_EQ(moves[0].from, int2(2, 0));
            EXPECT_EQ(moves[0].to, int2(3, 0));
        }
        builder().RemoveField();
        Step(2);
    }
}

TEST_F(MoveSearch, SameColouredNeighboursAreNeverListedEvenBesideAReadyMatch) {
    // The top row is a ready-made match: exchanging two of its reds would "make" it.
    Build(Literal(R"(["RRR", "GBG"])"), false);
    ASSERT_TRUE(ChipAt(0, 1) && ChipAt(2, 1));
    for (const Move& m : Moves()) {
        EXPECT_NE(ChipAt(m.from.x, m.from.y)->id, ChipAt(m.to.x, m.to.y)->id)
            << m.from.ToString() << " to " << m.to.ToString();
    }
    EXPECT_FALSE(Find(Moves(), {0, 1}, {1, 1}));
    EXPECT_FALSE(Find(Moves(), {1, 1}, {2, 1}));
}

TEST_F(MoveSearch, TwoSpecialChipsThatMixAreRatedAtLeastAHundredWithoutASolution) {
    Build(Literal(R"(["YBGB", "hvRG"])",
                  R"("h": {"chip": "HLineBomb", "color_id": 1},
                     "v": {"chip": "VLineBomb", "color_id": 2},
                     "H": {"chip": "HLineBomb", "color_id": 3})"),
          false);
    const std::vector<Move> moves = Moves();
    const Move* mix = Find(moves, {0, 0}, {1, 0});
    ASSERT_TRUE(mix);
    EXPECT_GE(mix->potencial, 100);
    EXPECT_FALSE(mix->solution) << "the two bombs make no line";
    for (const Move& m : moves)
        if (&m != mix) {
            EXPECT_LT(m.potencial, 100);
        }
}

TEST_F(MoveSearch, SameColouredSpecialChipsAreNotListedThoughTheyWouldMix) {
    Build(Literal(R"(["YBGB", "hHRG"])",
                  R"("h": {"chip": "HLineBomb", "color_id": 1},
                     "H": {"chip": "VLineBomb", "color_id": 1})"),
          false);
    ASSERT_TRUE(SessionAssistant::Mix::ContainsThisMix(ChipKind::HLineBomb, ChipKind::VLineBomb));
    EXPECT_FALSE(Find(Moves(), {0, 0}, {1, 0}));
}

// Swapping (0, row) up into (0, row + 1) makes a line at both cells. When the two are
// worth the same the solution is the one at `to`; when `from` is worth more, it wins.
TEST_F(MoveSearch, TheSolutionIsTheBetterMatchAndTiesGoToTheTargetCell) {
    struct Case {
        const char* what;
        const char* rows;
        int row;  // y of `from`
        int solutionY;
        int solutionCount;
    };
    const Case cases[] = {
        {"tie", R"(["RGG", "GRR"])", 0, 1, 3},
        {"from is worth more", R"(["RGG", "GRR", "RBY", "RYB"])", 2, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame();
        Build(Literal(c.rows), false);
        const std::vector<Move> moves = Moves();
        const Move* m = Find(moves, {0, c.row}, {0, c.row + 1});
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->solution);
        EXPECT_EQ(m->solution->y, c.solutionY);
        EXPECT_EQ(m->solution->count, c.solutionCount);
        // Both matches count towards the rating.
        EXPECT_GT(m->potencial, m->solution->potential);
        // The moving chip is part of its solution.
        Chip* moving = ChipAt(0, c.solutionY == c.row ? c.row + 1 : c.row);
        EXPECT_NE(std::find(m->solution->chips.begin(), m->solution->chips.end(), moving),
                  m->solution->chips.end());
        builder().RemoveField();
        Step(2);
    }
}

TEST_F(MoveSearch, NoBoardNoMoves) {
    EXPECT_TRUE(Moves().empty()) << "no level";
    Build(Literal(R"(["RGG", "GRR"])"), false);
    EXPECT_FALSE(Moves().empty());
    builder().gameObject().SetActive(false);
    EXPECT_TRUE(Moves().empty()) << "the board builder is inactive";
    builder().gameObject().SetActive(true);
    LevelProfile::main.reset();
    EXPECT_TRUE(Moves().empty()) << "no level is current";
}

}  // namespace

// With every other routine stopped nothing resolves matches: what the shuffle leaves is
// what it made. The bottom row is a ready-made match and no swap makes another.
TEST_F(MoveSearch, AShuffleBreaksReadyMatchesAndLeavesAMove) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        NewGame(seed);
        Build(Literal(R"(["RRBG", "GGYR", "RYRB", "GGGB"])"));
        ASSERT_TRUE(Moves().empty());
        ASSERT_FALSE(FindSolutions().empty());
        session().StartRoutine(session().Shuffle(false));
        Step();
        ASSERT_FALSE(session().isPlaying);
        for (int i = 0; i < 300 && !session().isPlaying; ++i) Step();
        ASSERT_TRUE(session().isPlaying);
        EXPECT_TRUE(FindSolutions().empty());
        EXPECT_FALSE(Moves().empty());
    }
}
