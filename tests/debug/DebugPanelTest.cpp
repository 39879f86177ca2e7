// The developer overlay files the status lines of its own game, shows them by category
// only when asked, and offers the developer commands as buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "debug/DebugLog.h"
#include "debug/DebugPanel.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Five lines under three names show the two orders at work: categories are sorted by name, while
// the names inside one keep the order in which they first spoke.
TEST(DebugLog, KeepsTheLastLineOfEachNameInTheOrderNamesFirstSpoke) {
    DebugLog log;
    log.Add("Session", "Status (Base)", "Began.");
    log.Add("Session", "Busy", "3");
    log.Add("Items", "seed", "100");
    log.Add("Session", "Status (Base)", "Waiting is over.");
    log.Add("Session", "Busy", "0");

    EXPECT_EQ(log.Categories(), (std::vector<std::string>{"Items", "Session"}));
    const std::vector<DebugLine> session = log.LinesOf("Session");
    ASSERT_EQ(session.size(), 2u);
    EXPECT_EQ(session[0].name, "Status (Base)");
    // The second status replaced the first in its old place, so it is still ahead of Busy although
    // Busy had spoken in between.
    EXPECT_EQ(session[0].message, "Waiting is over.");
    EXPECT_EQ(session[1].message, "0");
    ASSERT_NE(log.Last("Items", "seed"), nullptr);
    EXPECT_EQ(*log.Last("Items", "seed"), "100");
    EXPECT_EQ(log.Last("Items", "Busy"), nullptr) << "a name belongs to its category";
    EXPECT_EQ(log.Last("Nobody", "Busy"), nullptr);
    EXPECT_EQ(log.history().size(), 5u) << "the history keeps every line, repeats too";
}

TEST(DebugLog, HistoryKeepsOnlyTheLatestLines) {
    DebugLog log;
    const int total = static_cast<int>(DebugLog::kHistoryLength) + 10;
    for (int i = 0; i < total; ++i) log.Add("Session", "EventCounter", std::to_string(i));
    ASSERT_EQ(log.history().size(), DebugLog::kHistoryLength);
    EXPECT_EQ(log.history().front().message, "10");
    EXPECT_EQ(log.history().back().message, std::to_string(total - 1));
    // The lines share one name, so the view by category holds just one of them, however long the
    // history is.
    EXPECT_EQ(log.LinesOf("Session").size(), 1u);
    log.Clear();
    EXPECT_TRUE(log.Categories().empty());
    EXPECT_TRUE(log.history().empty());
}

TEST(DebugLog, FormatsALineWithItsCategoryAndName) {
    EXPECT_EQ(DebugLog::Format("Session", "Status (Base)", "Session completed. End."),
              "[Session] Status (Base): Session completed. End.");
}

// The runtime owns the backend, and the raw pointer is kept only to queue input. It is declared
// before the runtime because members are initialised in that order and the runtime takes it over.
struct PanelFixture : ::testing::Test {
    HeadlessBackend* backend = new HeadlessBackend();
    Runtime runtime{std::unique_ptr<Backend>(backend)};
    DebugPanel* panel = nullptr;

    void SetUp() override {
        // The canvas is made before the panel, and one frame is stepped so that both have been
        // through an update before a test begins.
        runtime.CreateObject("UI")->AddComponent<Canvas>();
        panel = runtime.CreateObject("DebugPanel")->AddComponent<DebugPanel>();
        runtime.Step(kFrame);
    }
    // The press and the release are queued for separate frames. The key is up again on return, so
    // a second call counts as a new press.
    void Press(Key key) {
        backend->QueueInput([key](Input& in) { in.PressKey(key); });
        runtime.Step(kFrame);
        backend->QueueInput([key](Input& in) { in.ReleaseKey(key); });
        runtime.Step(kFrame);
    }
};

TEST_F(PanelFixture, FilesTheGamesLinesAndShowsThemByCategoryOnlyOnF12) {
    // The order here is name, category, message, whereas DebugLog::Add takes the category first.
    // Swapping the two would compile, since both are strings.
    DebugPanel::Log("Status (Base)", "Session", "Began.");
    DebugPanel::Log("Combo", "ComboFeedback", "4");
    ASSERT_NE(panel->log().Last("Session", "Status (Base)"), nullptr);
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(panel->Text(), "") << "hidden, the overlay builds nothing";
    // Counted while the overlay is hidden, so that the larger number after F12 shows that its
    // objects are built on demand.
    const int objectsHidden = runtime.objectCount();

    Press(Key::F12);
    ASSERT_TRUE(panel->shown());
    EXPECT_GT(runtime.objectCount(), objectsHidden);
    const std::string text = panel->Text();
    EXPECT_NE(text.find("Frame "), std::string::npos) << text;
    EXPECT_NE(text.find("Objects "), std::string::npos) << text;
    EXPECT_NE(text.find("Routines "), std::string::npos) << text;
    // A category stands on a line of its own, with its entries below it indented by three spaces.
    const size_t combo = text.find("ComboFeedback\n   Combo: 4");
    const size_t session = text.find("Session\n   Status (Base): Began.");
    ASSERT_NE(combo, std::string::npos) << text;
    ASSERT_NE(session, std::string::npos) << text;
    EXPECT_LT(combo, session) << "categories in name order";

    DebugPanel::Log("Status (Base)", "Session", "Waiting is over.");
    // Gives the visible text a third of a second to take up the new line, so it need not change in
    // the very frame of the log call.
    for (int i = 0; i < 20; ++i) runtime.Step(kFrame);
    EXPECT_NE(panel->Text().find("Status (Base): Waiting is over."), std::string::npos);
    EXPECT_EQ(panel->Text().find("Began."), std::string::npos) << "only the last line of a name";

    Press(Key::F12);
    EXPECT_FALSE(panel->shown());
    EXPECT_TRUE(UI::RaycastAll({270, 900}).empty()) << "the hidden overlay takes no pointer";
}

TEST_F(PanelFixture, IgnoresTheLinesOfAnotherGame) {
    {
        // A second runtime logs the same category and name while it lives, which the panel of the
        // first must not file.
        Runtime other;
        Log::Info("Session", "Status (Base)", "Began.");
    }
    // The fixture's runtime has to be current again before its own line is logged, or the last
    // expectation would not test the panel's own game.
    runtime.MakeCurrent();
    EXPECT_EQ(panel->log().Last("Session", "Status (Base)"), nullptr);
    Log::Info("Session", "Status (Base)", "Began.");
    EXPECT_NE(panel->log().Last("Session", "Status (Base)"), nullptr);
}

TEST_F(PanelFixture, OffersEachCommandAsAButtonThatRunsIt) {
    int completed = 0, cleared = 0;
    DebugPanel::AddDelegate("Complete the level", [&] { ++completed; });
    DebugPanel::AddDelegate("Clear Data", [&] { ++cleared; });
    // Ends with cleared at 10: a value of 11 would mean that both commands had been kept, and 1
    // that the first had won.
    DebugPanel::AddDelegate("Clear Data", [&] { cleared += 10; });  // replaces the first
    ASSERT_EQ(panel->delegates().size(), 2u);
    Press(Key::F12);
    std::vector<UIButton*> buttons;
    // Keeps the buttons whose object name begins with "Debug_", so that other buttons in the scene
    // do not count.
    for (UIButton* b : runtime.FindObjectsOfType<UIButton>())
        if (b->gameObject().name.rfind("Debug_", 0) == 0) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    for (UIButton* b : buttons) b->Click();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(cleared, 10);
}

}  // namespace
