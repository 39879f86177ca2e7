// Every text of every page, in every language, stays inside its box: a text too long
// shrinks (down to its smallest size) or wraps where its label allows, and this test
// renders each page with long values in each language and names every label that
// still overflows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "content/Content.h"
#include "content/Languages.h"
#include "content/LevelPages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/platform/SdlFonts.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/DialogConfirm.h"
#include "screens/DinaLabel.h"
#include "screens/MosaicStoreAssistant.h"
#include "screens/UIAssistant.h"
#include "services/LocalizationAssistant.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "tests/support/Frame.h"
#include "tests/support/MenuPages.h"
#include "tests/support/ScenePaths.h"

using namespace engine;
using game_test::PathOf;

namespace {

using game_test::kFrame;

// Collects overflows in a list instead of failing at the first one, so a single run can name them
// across languages and pages. The flow is to set the level with Play, bring up a page with Show,
// then measure with Check or CheckKeys. The last two only look at what is on show at that moment,
// so a page must be shown first.
struct TextFit : ::testing::Test {
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> overflows;

    // The order matters: the fonts, the in-memory store and the content are in place before the
    // runtime is built and the scene loads. A failed assertion here makes gtest skip the test
    // body, though TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(InstallTtfFonts()) << "the test measures with the game's own fonts";
        SettingsStore::SetCurrent(store);
        content::RegisterContent();
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>(Vec2{720, 1280}), 3);
        runtime->LoadSceneNow("Game");
        game_test::StepUntilTheMainMenuRests(*runtime);
        // Guards the dereference just below, since the profile is reached through two pointers.
        ASSERT_TRUE(ProfileAssistant::main && ProfileAssistant::main->local_profile);
        // Long values: a high level, big scores, a full inventory.
        UserProfile& record = *ProfileAssistant::main->local_profile;
        // The record is a reference into the live profile, so these values are what the running
        // game holds from here on.
        record.current_level = 321;
        record["seed"] = 99999;
        record["move"] = 999;
        record["time"] = 999;
        SessionHooks::duelJamAcount = [] { return 144; };
        SessionHooks::duelJamBcount = [] { return 144; };
    }
    // The runtime goes first, while the store it ran with is still the current one. A new empty
    // store then takes its place, so the long values do not reach a later test.
    void TearDown() override {
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }

    // Does not play anything: it puts a level and a session state in place by writing their
    // fields. Pages shown afterwards are the ones under test, so call this before Show.
    void Play(FieldTarget target, Limitation limitation) {
        auto level = std::make_shared<LevelProfile>();
        level->level = 321;
        level->target = target;
        level->limitation = limitation;
        // A timed level gets 600 and a level of moves gets 99. The session below receives both a
        // move count and a time left, whichever limitation was chosen, so one setup serves both
        // kinds.
        level->limit = limitation == Limitation::Time ? 600 : 99;
        level->firstStarScore = 120000;
        level->secondStarScore = 240000;
        level->thirdStarScore = 360000;
        level->targetSugarDropsCount = 999;
        level->countOfEachTargetCount = {999, 999, 999, 999, 999, 999};
        // Each call installs a fresh profile, so no goal or limit of the previous call is left in
        // it.
        LevelProfile::main = level;
        SessionAssistant& session = *SessionAssistant::main;
        session.score = 99999;
        session.movesCount = 99;
        session.timeLeft = 599;
        session.targetSugarDropsCount = 1;
        session.countOfEachTargetCount = {999, 999, 999, 999, 999, 999};
    }
    // Steps forty frames, about two thirds of a second, so that the page has time to come in
    // before its labels are measured.
    void Show(const std::string& page) {
        UIAssistant::main->ShowPage(page, true);
        for (int i = 0; i < 40; ++i) runtime->Step(kFrame);
    }
    // Every visible text that overflows its box, named.
    void Check(const std::string& language, const std::string& where) {
        // Walks the whole interface and not just the page named in `where`. A label that overflows
        // and stays visible is therefore listed again at each check made while it is on show.
        for (UILabel* label : UIAssistant::main->gameObject().GetComponentsInChildren<UILabel>()) {
            // Hidden and empty labels are passed over before the box is measured, so a text on a
            // hidden part is not covered until something switches that part on.
            if (!label->isActiveAndEnabled() || label->text.empty() || label->Fits()) continue;
            // The size at the end is the effective one, which tells how far the label had already
            // shrunk when it still did not fit.
            overflows.push_back(language + ", " + where + ": " + PathOf(label->gameObject()) +
                                " \"" + label->text + "\" at " +
                                std::to_string(label->EffectiveFontSize()));
        }
    }
    // The label at `path` with each of `keys` in turn (its masks as they are).
    void CheckKeys(const std::string& language, const std::string& path,
                   const std::vector<std::string>& keys) {
        // A failed assertion leaves only this helper. The test is marked as failed but goes on
        // with its next call.
        GameObject* o = UIAssistant::main->gameObject().FindDescendant(path);
        ASSERT_NE(o, nullptr) << path;
        auto* live = o->GetComponent<DinaLabel>();
        ASSERT_NE(live, nullptr) << path;
        // The label may be hidden at this moment and Check skips hidden labels, so it is switched
        // on for the loop and its former state is put back afterwards.
        const bool shown = o->activeSelf();
        o->SetActive(true);
        for (const std::string& key : keys) {
            // The label is refreshed by hand because no frame is stepped between setting the key
            // and measuring. The last key of the list stays on the label when the helper returns.
            live->key = key;
            live->UpdateLabel();
            Check(language, key);
        }
        o->SetActive(shown);
    }
};

// Uses one running game for all the languages and changes only the language, the level and the
// page. Overflows are judged once, after the last language.
TEST_F(TextFit, EveryLabelOfEveryPageFitsInEveryLanguage) {
    // These pages are shown again for each kind of goal, while the full list of pages is walked
    // once per language with no goal.
    const std::vector<std::string> goalPages = {"Field", "Pause", "LevelSelectedPopup", "YouLose"};
    for (const SystemLanguage language : content::GameLanguages()) {
        const std::string name = SystemLanguageName(language);
        LocalizationAssistant::main->LearnLanguage(language);
        // The item counters are refreshed after the language is learned and before any page is
        // measured.
        ItemCounter::RefreshAll();
        Play(FieldTarget::None, Limitation::Moves);
        for (const std::string& page : content::LevelPageNames()) {
            Show(page);
            Check(name, page);
        }
        for (const char* target :
             {"Jelly", "Block", "Color", "SugarDrop", "Jam", "Duel", "HoneyDrop", "LuckyDrop"}) {
            // Finds the enum value by counting up until its name matches. The search has no upper
            // bound, so a name added to the list above must be one that FieldTargetName returns.
            int value = 0;
            while (std::string(FieldTargetName(static_cast<FieldTarget>(value))) != target) ++value;
            Play(static_cast<FieldTarget>(value), Limitation::Moves);
            for (const std::string& page : goalPages) {
                Show(page);
                Check(name, page + " of a " + std::string(target) + " goal");
            }
        }
        // A time limit is a separate pass, with the out-of-moves page in place of the lost one.
        Play(FieldTarget::Jelly, Limitation::Time);
        for (const char* page : {"Field", "Pause", "LevelSelectedPopup", "NoMoreMoves"}) {
            Show(page);
            Check(name, std::string(page) + " of a timed level");
        }
        // Relies on the loop above having ended on NoMoreMoves, which is therefore still the page
        // on show. Reordering that list would leave this label on a page that is no longer shown.
        CheckKeys(name, "NoMoreMoves/Card/Body/Question",
                  {"offer_question_moves", "offer_question_time", "offer_question_close_moves",
                   "offer_question_close_time"});
        // Texts a page picks by what happened: every one the loss card and the tips may say.
        Show("YouLose");
        // The keys are joined from a prefix and a goal, so "Jelly" gives "result_left_Jelly". Duel
        // has no such key in the list; the details after it are spelled out in full.
        std::vector<std::string> details, headlines;
        for (const char* goal :
             {"Jelly", "Block", "Color", "SugarDrop", "HoneyDrop", "LuckyDrop", "Jam"})
            details.push_back(std::string("result_left_") + goal);
        for (const char* key :
             {"result_rival_cells", "result_points_to_go", "result_lose_stuck_detail"})
            details.push_back(key);
        CheckKeys(name, "YouLose/Card/Body/Goal/Text", details);
        CheckKeys(
            name, "YouLose/Card/Body/Headline",
            {"result_lose_rival", "result_lose_points", "result_lose_goal", "result_lose_stuck"});
        Show("YouWin");
        CheckKeys(name, "YouWin/Card/Body/Headline",
                  {"result_praise_1", "result_praise_2", "result_praise_3"});
        CheckKeys(name, "YouWin/Card/Body/Next/Face/Label",
                  {"button_next_level", "button_main_menu", "button_map", "button_challenge"});
        Show("Loading");
        CheckKeys(name, "Loading/Tip", {"tip_1", "tip_2", "tip_3", "tip_4", "tip_5"});
        Show("Field");
        CheckKeys(name, "FieldHud/Top/Content/Level", {"hud_level", "hud_challenge"});
        Show("NotEnoughLifes");
        CheckKeys(name, "NotEnoughLifes/Card/Ribbon/Title", {"lives_title", "lives_back_title"});
        CheckKeys(name, "NotEnoughLifes/Card/Body/Text", {"lives_wait", "lives_back"});
        // Every first-time help card's sentence.
        Show("HelpCard");
        CheckKeys(name, "HelpCard/Card/Body/Sentence",
                  {"help_goal_jelly", "help_goal_block", "help_goal_color", "help_goal_sugardrop",
                   "help_goal_honeydrop", "help_goal_luckydrop", "help_goal_jam", "help_goal_duel",
                   "help_limit_time", "help_blocker_block", "help_blocker_branch",
                   "help_blocker_weed", "help_chip_stone"});
        Show("LevelSelectedPopup");
        CheckKeys(name, "LevelSelectedPopup/Card/Body/Play/Face/Label", {"button_letsgo"});
        Show("Field");
        std::vector<std::string> praise;
        // The praise keys come from the project's parameters, so a line added there is measured
        // without a change here.
        for (const auto& line : ProjectParameters::Values().feedbacks) praise.push_back(line.text);
        // Keeps a short or empty list from passing unnoticed. In the test body a failed assertion
        // ends the whole test, so the remaining languages are not visited.
        ASSERT_GE(praise.size(), 6u);
        GameObject* combo = UIAssistant::main->gameObject().FindDescendant("FieldHud/Combo/Text");
        ASSERT_NE(combo, nullptr);
        for (const std::string& key : praise) {
            // This text is written straight into the plain label from the looked-up string, so
            // CheckKeys, which needs a DinaLabel, is not used. Check follows without a frame in
            // between.
            combo->GetComponent<UILabel>()->text = LocalizationAssistant::Text(key);
            combo->SetActive(true);
            Check(name, key);
        }
        combo->SetActive(false);
        // The purchase dialog with every item's name and a long price.
        Show("Store");
        for (const auto& item : MosaicStoreAssistant::main->items) {
            // No action is handed over, because the dialog is opened only to be measured and never
            // confirmed.
            DialogBuy* buy = DialogConfirm::showDialogBuy(
                "\"" + MosaicStoreAssistant::NameOf(item.id) + "\"", "99999", nullptr);
            ASSERT_NE(buy, nullptr);
            for (int i = 0; i < 40; ++i) runtime->Step(kFrame);
            Check(name, "DialogBuy of " + item.id);
            // Destroys the dialog and steps a frame before the next one opens, so the next check
            // is not given this item's labels again.
            buy->gameObject().Destroy();
            runtime->Step(kFrame);
        }
    }
    // The message is built by a lambda called on the spot, and gtest evaluates it only on failure.
    // It prints one overflow per line.
    EXPECT_TRUE(overflows.empty()) << [&] {
        std::string all;
        for (const std::string& o : overflows) all += o + "\n";
        return all;
    }();
}

}  // namespace
