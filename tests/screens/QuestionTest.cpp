// A question over the open page: as many answer buttons as it has answers, the wait a
// routine reads, the answer, and a page change that takes the panel away unanswered.
// In the real game the overlay's "Clear Data" asks it before it erases the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/CPanel.h"
#include "screens/Question.h"
#include "screens/UIAssistant.h"
#include "tests/support/GameScript.h"

using namespace engine;

namespace {

// Builds the scene in code: two pages, MainMenu and Store, and beside them a question panel that
// belongs to neither page's panel list. The Question component sits on its own object, so it can
// stay active while the panel is hidden.
struct QuestionScene : ::testing::Test {
    // Owned by the unique_ptr handed to the runtime, so nothing here deletes it. It has to be
    // declared before runtime, whose initializer reads it.
    HeadlessBackend* backend = new HeadlessBackend;
    Runtime runtime{std::unique_ptr<Backend>(backend)};
    UIAssistant* ui = nullptr;
    GameObject* panel = nullptr;
    Question* question = nullptr;
    std::vector<UIButton*> buttons;
    std::vector<UILabel*> captions;

    void SetUp() override {
        GameObject* root = runtime.CreateObject("UI");
        ui = root->AddComponent<UIAssistant>();
        for (const char* name : {"MainMenu", "Store"}) {
            auto* p = runtime.CreateObject(name, root)->AddComponent<CPanel>();
            UIAssistant::Page page;
            page.name = name;
            page.panels.emplace_back(p);
            ui->pages.push_back(page);
        }
        panel = runtime.CreateObject(Question::kPanel, root);
        panel->AddComponent<CPanel>();
        // The panel starts hidden, so a test that finds it active knows that Ask opened it.
        panel->SetActive(false);
        GameObject* keeper = runtime.CreateObject("Keeper", root);
        // Kept inactive until the label and the buttons are assigned, so the component first
        // becomes active with its references in place.
        keeper->SetActive(false);
        question = keeper->AddComponent<Question>();
        question->descritpion = runtime.CreateObject("Text", panel)->AddComponent<UILabel>();
        // Three buttons, fewer than the longest list of answers the tests ask with. buttons and
        // captions grow together, so captions[i] is the text on buttons[i].
        for (int i = 0; i < 3; ++i) {
            GameObject* b = runtime.CreateObject("Answer" + std::to_string(i + 1), panel);
            buttons.push_back(b->AddComponent<UIButton>());
            captions.push_back(runtime.CreateObject("Caption", b)->AddComponent<UILabel>());
            question->answerButtons.emplace_back(buttons.back());
        }
        keeper->SetActive(true);
        runtime.Step(1.0f / 60);
        ui->ShowPage("MainMenu", true);
    }
    // Reads each button's own active flag, not the panel's, and returns the captions in button
    // order. A hidden button is left out even if its label still holds an old text.
    std::vector<std::string> ShownAnswers() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->gameObject().activeSelf()) out.push_back(captions[i]->text);
        return out;
    }
};

TEST_F(QuestionScene, ShowsAButtonForEachAnswerTheButtonsAllow) {
    ASSERT_EQ(Question::main.get(), question) << "main before the panel ever shows";
    const struct {
        std::vector<std::string> answers;
        std::vector<std::string> shown;
    } cases[] = {{{"Yes"}, {"Yes"}},
                 {{"Yes", "No"}, {"Yes", "No"}},
                 {{"A", "B", "C"}, {"A", "B", "C"}},
                 {{"A", "B", "C", "D"}, {"A", "B", "C"}}};
    // The cases share one Question and none is answered, so each Ask replaces a pending one. The
    // number of answers grows, so buttons hidden for "Yes" must come back for the later cases.
    // With four answers and three buttons, "D" has no place and is dropped.
    for (const auto& c : cases) {
        question->Ask("Which?", c.answers);
        EXPECT_EQ(ShownAnswers(), c.shown) << c.answers.size() << " answers";
        EXPECT_EQ(question->descritpion->text, "Which?");
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(question->Wait());
    }
}

TEST_F(QuestionScene, AButtonAnswersWithItsPlaceAndClosesThePanel) {
    question->Ask("Erase?", {"Erase", "Keep"});
    // Places count from 0: buttons[1] carries "Keep", so the result is 1.
    buttons[1]->Click();
    // The wait ends with the click itself, before another frame runs; the panel is checked after
    // one more step.
    EXPECT_FALSE(question->Wait());
    EXPECT_EQ(question->GetResult(), 1);
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(panel->activeSelf());

    // A second question starts unanswered: the last answer does not carry over.
    question->Ask("Again?", {"Yes", "No"});
    // -1 stands for "no answer yet", since 0 is already the first button.
    EXPECT_EQ(question->GetResult(), -1);
    buttons[0]->Click();
    EXPECT_EQ(question->GetResult(), 0);
}

TEST_F(QuestionScene, NoAnswersIsRefusedAndLogged) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it is removed before that vector goes out of scope.
    const int sink = Log::AddSink([&](const LogLine& line) { lines.push_back(line.message); });
    question->Ask("Nothing to say?", {});
    Log::RemoveSink(sink);
    EXPECT_EQ(lines, std::vector<std::string>{"Question without answers"});
    // A refused question must not leave Wait() true, as no button could ever end it.
    EXPECT_FALSE(question->Wait());
    EXPECT_FALSE(panel->activeSelf());
}

// Otherwise a routine waiting for the answer would wait for ever.
TEST_F(QuestionScene, APageChangeThatHidesThePanelEndsTheWaitUnanswered) {
    question->Ask("Erase?", {"Erase", "Keep"});
    ui->ShowPage("Store", true);
    // The step gives the question a frame to notice that its panel has gone.
    runtime.Step(1.0f / 60);
    EXPECT_FALSE(question->Wait());
    EXPECT_EQ(question->GetResult(), -1);
}

}  // namespace

using game_test::GameScript;
using game_test::ScriptOutcome;

// Picking an avatar first puts something in the save to lose. The same question is then answered
// both ways in one run: Keep comes first, because Clear Data would leave nothing to keep.
TEST(QuestionInGame, TheOverlaysClearDataAsksFirstAndKeepKeepsTheSave) {
    GameScript game;
    const ScriptOutcome run = game.Play(
        "until-page MainMenu\ntap Story\nwait 0.5\ntap Avatar_0\nuntil-page SpinWheel\n"
        "tap SpinWheel/Close\nuntil-page LevelList\nkey Escape\nuntil-page MainMenu\n"
        "key F12\ntap Clear Data\nuntil-shown Question/Answer2\ndump asked.json\n"
        "tap Question/Keep\nwait 0.5\ndump kept.json\n"
        "tap Clear Data\nuntil-shown Question/Answer1\ntap Question/Clear Data\nwait 0.5\n"
        "dump cleared.json\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Looks a button up by name among those dumped. The dump must hold "buttons", since a const
    // lookup of a missing key is undefined.
    const auto has = [](const nlohmann::json& dump, const std::string& name) {
        for (const auto& b : dump["buttons"])
            if (b["name"] == name) return true;
        return false;
    };
    const nlohmann::json asked = run.Dump("asked.json");
    EXPECT_TRUE(has(asked, "Answer1"));
    EXPECT_TRUE(has(asked, "Answer2"));
    EXPECT_FALSE(has(asked, "Answer3")) << "two answers, two buttons";
    EXPECT_FALSE(has(asked, "Debug_Clear Data")) << "the overlay steps aside";
    EXPECT_EQ(asked["profile"]["Avata"], 0);

    const nlohmann::json kept = run.Dump("kept.json");
    EXPECT_FALSE(has(kept, "Answer1"));
    EXPECT_TRUE(has(kept, "Debug_Clear Data")) << "the overlay comes back";
    EXPECT_EQ(kept["profile"]["Avata"], 0) << "Keep keeps the save";

    const nlohmann::json cleared = run.Dump("cleared.json");
    // Checks that the key is absent rather than comparing values, because 0 is a real pick: it is
    // what Avatar_0 stored.
    EXPECT_FALSE(cleared["profile"].contains("Avata")) << "the pick is forgotten";
}
