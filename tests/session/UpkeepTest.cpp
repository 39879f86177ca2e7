// Keeping a play going: hints after a calm spell, shuffles of boards without moves,
// the loss of a hopeless board and the stuck-chip cleaner.
#include <set>
#include <string>
#include <vector>

#include "board/Blockers.h"
#include "engine/Log.h"
#include "services/AudioAssistant.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;

namespace {

std::vector<Chip*> Flashing() {
    std::vector<Chip*> out;
    for (const auto& e : Slot::all)
        if (const Slot* s = e.second.get())
            if (Chip* c = s->chip(); c && c->IsPlaying("Flashing")) out.push_back(c);
    return out;
}

// The sounds of the play from its start.
// The sounds the game asked for since it started.
struct Sounds {
    int Count(const std::string& name) const {
        const auto& shots = AudioAssistant::shots();
        return static_cast<int>(std::count(shots.begin(), shots.end(), name));
    }
};

// Four colours laid out so no swap makes a line or a square; (3, 0) is a sugar drop
// and the blue at (0, 0) is held by a branch.
constexpr const char* kStuckBoard = R"({"rows": ["RGBY", "BYRG", "RGBY", "bYRs"],
    "limit": 20, "firstStarScore": 100000, "colorCount": 4,
    "legend": {"s": {"chip": "Sugar"},
               "b": {"chip": "SimpleChip", "color_id": 3, "block_type": "Branch"}}})";

// A board with moves (its right half makes a line).
constexpr const char* kOpenBoard = R"({"rows": ["YPROBPPOP", "RBGBGOYPY"], "limit": 20,
    "firstStarScore": 100000})";

TEST(Hints, AHintFlashesAfterFiveCalmSecondsAndIsNotRepeatedUntilSomethingHappens) {
    Scenario s(kOpenBoard);
    ASSERT_TRUE(s.built());
    ASSERT_FALSE(s.session().FindMoves().empty());
    s.StepSeconds(4);
    EXPECT_TRUE(Flashing().empty()) << "not before five calm seconds";
    ASSERT_TRUE(s.StepUntil([] { return !Flashing().empty(); }, 5));
    const std::vector<Chip*> first = Flashing();
    // Both moves of the board make a line of purples: the hint shows its chips.
    EXPECT_GE(first.size(), 3u);
    for (Chip* c : first) EXPECT_EQ(c->id, s.RealColor(5));

    s.StepSeconds(20);
    EXPECT_EQ(Flashing(), first) << "an untouched board is not hinted again";

    s.session().EventCounter();
    s.StepSeconds(1);
    EXPECT_TRUE(Flashing().empty()) << "the hint stops when something happens";
    s.StepSeconds(3);
    EXPECT_TRUE(Flashing().empty());
    EXPECT_TRUE(s.StepUntil([] { return !Flashing().empty(); }, 3))
        << "the next calm five seconds show a hint again";
}

TEST(Hints, AMixIsHintedByItsTwoChips) {
    Scenario s(R"({"rows": ["YBGB", "hvRY"], "limit": 20, "firstStarScore": 100000,
                   "legend": {"h": {"chip": "HLineBomb", "color_id": 1},
                              "v": {"chip": "VLineBomb", "color_id": 2}}})");
    ASSERT_TRUE(s.built());
    ASSERT_EQ(s.session().FindMoves().size(), 1u);
    ASSERT_TRUE(s.StepUntil([] { return !Flashing().empty(); }, 8));
    const std::vector<Chip*> flashing = Flashing();
    EXPECT_EQ(std::set<Chip*>(flashing.begin(), flashing.end()),
              (std::set<Chip*>{s.ChipAt({0, 0}), s.ChipAt({1, 0})}));
}

TEST(Shuffles, ABoardWithoutMovesIsShuffledButDropsAndHeldChipsStay) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sounds sounds;
        Scenario s(kStuckBoard, {.seed = seed});
        ASSERT_TRUE(s.built());
        ASSERT_TRUE(s.session().FindMoves().empty()) << s.Dump();
        Chip* sugar = s.ChipAt({3, 0});
        Chip* held = s.ChipAt({0, 0});
        ASSERT_EQ(sugar->chipType, ChipKind::Sugar);
        const int events = s.session().eventCount;

        ASSERT_TRUE(s.StepUntil([&] { return !s.session().isPlaying; }, 3)) << "no shuffle";
        ASSERT_TRUE(s.StepUntil([&] { return s.session().isPlaying; }, 5)) << s.page();
        EXPECT_EQ(s.ChipAt({3, 0}), sugar);
        EXPECT_EQ(s.ChipAt({0, 0}), held);
        EXPECT_TRUE(FindSolutions().empty()) << s.Dump();
        EXPECT_FALSE(s.session().FindMoves().empty()) << s.Dump();
        EXPECT_GT(s.session().eventCount, events);
        EXPECT_EQ(sounds.Count("Shuffle"), 1);
        EXPECT_EQ(Slot::folder->localScale, engine::Vec3::one());
        EXPECT_EQ(Slot::folder->localRotation, 0);
        EXPECT_EQ(s.ChipCount(), 16);
    }
}

TEST(Shuffles, TheBoardShrinksAndWobblesWhileItIsShuffled) {
    Scenario s(kStuckBoard);
    ASSERT_TRUE(s.StepUntil([&] { return !s.session().isPlaying; }, 3));
    float smallest = 1, widest = 0;
    while (!s.session().isPlaying && s.page() == "Field") {
        s.Step();
        smallest = std::min(smallest, Slot::folder->localScale.x);
        widest = std::max(widest, std::abs(Slot::folder->localRotation));
    }
    EXPECT_NEAR(smallest, 0.6f, 0.01f);
    EXPECT_GT(widest, 0.5f);
    EXPECT_LE(widest, 3.0f + 1e-4f);
}

// Three chips of three colours can never make a line: the play is given up.
TEST(Shuffles, AHopelessBoardIsLostAfterAHundredAndOneAttempts) {
    Scenario s(R"({"rows": ["RGB"], "limit": 20, "firstStarScore": 100000})");
    ASSERT_TRUE(s.StepUntil([&] { return !s.session().isPlaying; }, 3));
    const int start = s.session().eventCount;
    int frames = 0;
    while (s.page() == "Field" && frames < 600) {
        s.Step();
        ++frames;
    }
    EXPECT_EQ(s.page(), "YouLose");
    EXPECT_FALSE(s.session().isPlaying);
    // One shuffle before the attempts and one per attempt of the 101.
    EXPECT_EQ(s.session().eventCount - start, 102);
    EXPECT_GE(frames, 101);
    EXPECT_NEAR(Slot::folder->localScale.x, 0.6f, 0.01f) << "the board stays shrunk";
}

TEST(Shuffles, AForcedShuffleRearrangesABoardThatHasMoves) {
    Sounds sounds;
    Scenario s(kOpenBoard, {.seed = 3});
    ASSERT_TRUE(s.WaitCalm());
    const std::string before = s.Dump();
    const int events = s.session().eventCount;
    s.session().StartRoutine(s.session().Shuffle(true));
    ASSERT_TRUE(s.StepUntil([&] { return !s.session().isPlaying; }, 1));
    ASSERT_TRUE(s.StepUntil([&] { return s.session().isPlaying; }, 5));
    EXPECT_NE(s.Dump(), before);
    EXPECT_GT(s.session().eventCount, events);
    EXPECT_EQ(sounds.Count("Shuffle"), 1);
    EXPECT_TRUE(FindSolutions().empty());
    EXPECT_FALSE(s.session().FindMoves().empty());

    // Unforced, a board with moves is left alone.
    const std::string after = s.Dump();
    s.session().StartRoutine(s.session().Shuffle(false));
    s.Step(3);
    EXPECT_TRUE(s.session().isPlaying);
    EXPECT_EQ(s.Dump(), after);
}

TEST(Antifreeze, ChipsStuckAtTheHeadOfTheBusyListForThreeSecondsAreCleared) {
    std::vector<std::string> lines;
    const int sink = engine::Log::AddSink(
        [&lines](const engine::LogLine& l) { lines.push_back(std::string(l.message)); });
    Scenario s(kOpenBoard);
    ASSERT_TRUE(s.WaitCalm());
    engine::Handle<Chip> stuck(s.ChipAt({0, 0}));
    engine::Handle<Chip> other(s.ChipAt({4, 1}));
    stuck->SetBusy(true);
    s.StepSeconds(1);
    other->SetBusy(true);  // joins behind the head of the list
    s.StepSeconds(1.5f);
    EXPECT_TRUE(stuck && other) << "not before three seconds";
    s.StepSeconds(1);
    EXPECT_FALSE(stuck);
    EXPECT_FALSE(other);
    EXPECT_TRUE(Chip::busyList->empty());
    EXPECT_FALSE(s.session().swaping);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Antifreeze! ;-)"), lines.end());
    engine::Log::RemoveSink(sink);
}

TEST(Antifreeze, AnEventMeanwhileStartsTheThreeSecondsAgain) {
    Scenario s(kOpenBoard);
    ASSERT_TRUE(s.WaitCalm());
    engine::Handle<Chip> stuck(s.ChipAt({0, 0}));
    stuck->SetBusy(true);
    s.StepSeconds(2);
    s.session().EventCounter();
    s.StepSeconds(2);
    EXPECT_TRUE(stuck);
    s.StepSeconds(1.5f);
    EXPECT_FALSE(stuck);
}

// Weeds spread once per calm board after a standing swap, one cell per swap made since
// the last weed was hit.
TEST(Weeds, ASwapThatHitsNoWeedLetsOneGrow) {
    // The four columns on the right keep a move: (8, 1) with (8, 0).
    Scenario s(R"({"rows": ["WBYGBYGOGO", "YPROBPBBGB", "RRGBGOYOBY"], "limit": 20,
                   "firstStarScore": 100000, "legend": {"W": {"block_type": "Weed"}}})");
    ASSERT_TRUE(s.WaitCalm());
    ASSERT_EQ(Weed::all->size(), 1u);
    s.Play({2, 1}, {2, 0});
    ASSERT_EQ(s.session().swapEvent, 1);
    s.StepSeconds(1);
    EXPECT_EQ(Weed::all->size(), 2u);
    EXPECT_EQ(Weed::seed, 0);
}

}  // namespace
