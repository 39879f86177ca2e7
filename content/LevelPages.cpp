/*
 * Builds the UI object with all its pages and opens the page named by --page, with believable
 * numbers when no real play supplies them. CreatePages assembles everything and adds StartPage
 * only if the option is given. StartPage then makes a sample LevelPageState and feeds it to the
 * pages through LevelPageLink::state and, off the board, through the session's own fields. The
 * functions at the end answer what the command line asks for and whether a page has finished
 * appearing.
 */
#include "content/LevelPages.h"

#include <algorithm>
#include <cmath>

#include "board/GameCamera.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "content/BoardTemplates.h"
#include "content/Characters.h"
#include "content/HouseVideo.h"
#include "content/Languages.h"
#include "content/PageKit.h"
#include "content/PageLinks.h"
#include "content/UiStyle.h"
#include "content/dialogs/Dialogs.h"
#include "content/pages/Pages.h"
#include "engine/AppOptions.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/FreeCoin.h"
#include "screens/LevelPageLink.h"
#include "screens/MainMenuManager.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "session/SessionAssistant.h"

namespace content {
namespace {

// Rounds to the nearest ten, halves away from zero: 1234 gives 1230 and 1235 gives 1240.
int Tens(double v) {
    return static_cast<int>(std::lround(v / 10)) * 10;
}

// What a page shown straight from the command line displays when no level runs: a
// play of the first level, at the moment that page would appear.
LevelPageState PreviewOf(const std::string& page) {
    LevelPageState s;
    // The chosen level comes first, then the first one in Level::all; with neither, the state
    // keeps its defaults.
    if (LevelProfile::main)
        s = LevelPageLink::FromDescription(*LevelProfile::main);
    else if (!Level::all->empty())
        if (const auto first = Level::Full(Level::all->begin()->first))
            s = LevelPageLink::FromDescription(*first);
    // The sample scores are placed around the star marks so that they suit the page. With stars at
    // 1000, 2000 and 3000, YouWin shows 2500 against a best of 3300, YouWinBestScore 3450 against
    // 2000, YouLose 700, TargetIsReached 2100, and the remaining pages 620.
    const double first = s.firstStarScore, second = s.secondStarScore, third = s.thirdStarScore;
    s.moveItems = 2;
    s.timeItems = 1;
    if (page == "YouWin") {
        s.score = Tens((second + third) / 2);
        s.bestScore = Tens(third * 1.1);
    } else if (page == "YouWinBestScore") {
        s.score = Tens(third * 1.15);
        s.bestScore = Tens(second);
    } else if (page == "YouLose") {
        s.score = Tens(first * 0.7);
        s.bestScore = Tens(second);
    } else if (page == "TargetIsReached") {
        s.score = Tens(second * 1.05);
        s.goalLeft = 0;
    } else {
        s.score = Tens(first * 0.62);
    }
    // Three fifths of the limit are used up, so a limit of 30 leaves 12; NoMoreMoves has to show
    // none left.
    const int spent = page == "NoMoreMoves" ? s.limit : s.limit * 3 / 5;
    if (s.timed)
        s.timeLeft = static_cast<float>(s.limit - spent);
    else
        s.movesLeft = s.limit - spent;
    // Without a goal of its own the level asks for the first star: a score of 620 against 1000
    // leaves 380, and a higher score leaves 0, not a negative number. Other goals have two fifths
    // left, 8 of 20, and at least 1 so that a small goal does not round down to done.
    // TargetIsReached keeps the 0 set above.
    if (s.goal == "None")
        s.goalLeft = std::max(0, s.firstStarScore - s.score);
    else if (page != "TargetIsReached")
        s.goalLeft = std::max(1, s.goalTotal * 2 / 5);
    return s;
}

// The pages read the session: a preview puts its numbers there (nothing is playing,
// and a level start resets them).
void Show(const LevelPageState& preview, SessionAssistant& session) {
    session.score = preview.score;
    session.movesCount = preview.movesLeft;
    session.timeLeft = preview.timeLeft;
    if (const LevelProfile* level = LevelProfile::main.get()) {
        // Each target shrinks in the same proportion as the whole goal: 10 of one kind, with 8 of
        // 20 left, becomes 4. Multiplying before dividing keeps the integer result from falling to
        // 0, and a goal total of 0 is never divided by.
        for (int i = 0; i < 6; ++i)
            session.countOfEachTargetCount[i] =
                preview.goalTotal > 0
                    ? level->countOfEachTargetCount[i] * preview.goalLeft / preview.goalTotal
                    : 0;
        // This one counts what has been gathered, not what is left: 20 in all with 8 left gives
        // 12.
        session.targetSugarDropsCount = std::max(0, preview.goalTotal - preview.goalLeft);
    }
}

// Shows the page asked for on the command line, once the manager has shown its default.
// A page that shows the board waits for the command line's level to be played, then
// shows sample numbers while it is up; the others show a sample play of the level.
class StartPage : public engine::Component {
  public:
    // Set by CreatePages just after the component is added, so it may be read from Start on, but
    // not while the component is being added.
    std::string page;

  protected:
    void Start() override {
        if (PageShowsTheBoard(page)) {
            StartRoutine(OverTheBoard());
            return;
        }
        // These pages get no sample play: for them neither the link's state nor the session is
        // touched.
        const bool hubPage = page == "MainMenu" || page == "Exit" || page == "LevelSelectedPopup" ||
                             page == "Settings" || page == "LevelList" ||
                             page == "NotEnoughLifes" || page == "ChallengePanel" ||
                             page == "LevelSelectedChallage" || page == "SpinWheel" ||
                             page == "RateIt" || page == "NewVersion" || page == "Rank";
        // Must come before PreviewOf, which takes its limits, goal and stars from
        // LevelProfile::main.
        if (const auto level = CommandLineLevel()) LevelProfile::main = level;
        const SessionAssistant* session = SessionAssistant::main.get();
        // A session that is really playing keeps its own numbers.
        if (!hubPage && (!session || !session->isPlaying)) {
            const LevelPageState preview = PreviewOf(page);
            LevelPageLink::state = [preview] { return preview; };
            if (SessionAssistant* s = SessionAssistant::main.get()) Show(preview, *s);
        }
        if (UIAssistant::main) UIAssistant::main->ShowPage(page, true);
    }

    // Leaves the session's fields alone, because a real level is running under the page; only the
    // state handed to the pages is replaced.
    engine::Routine OverTheBoard() {
        while (!PageIsShown("Field")) co_await engine::NextFrame();
        // The board itself is already up at this point, so there is nothing to lay over it.
        if (page == "Field" || !UIAssistant::main) co_return;
        const LevelPageState preview = PreviewOf(page);
        // Copied before the link is replaced. If the new function looked the state up through the
        // link, it would call itself without end.
        std::function<LevelPageState()> live = *LevelPageLink::state;
        const std::string sample = page;
        LevelPageLink::state = [preview, live, sample] {
            const bool up = UIAssistant::main && UIAssistant::main->GetCurrentPage() == sample;
            // The sample is used only while its page is the current one; once the player leaves
            // it, the pages read the live level again. With no live source the sample has to serve
            // throughout.
            if (up || !live) return preview;
            return live();
        };
        // Shown after the link is replaced, so the page finds the sample from its first reading.
        UIAssistant::main->ShowPage(page, true);
    }
};

}  // namespace

// These are the names --page accepts, spelled as UIAssistant knows them; a page left out here
// cannot be opened from the command line.
const std::vector<std::string>& LevelPageNames() {
    static const std::vector<std::string> names = {"Loading",
                                                   "MainMenu",
                                                   "Exit",
                                                   "LevelSelectedPopup",
                                                   "Settings",
                                                   "LevelList",
                                                   "ChallengePanel",
                                                   "LevelSelectedChallage",
                                                   "NotEnoughLifes",
                                                   "Field",
                                                   "Pause",
                                                   "Booster",
                                                   "TargetIsReached",
                                                   "NoMoreMoves",
                                                   "YouWin",
                                                   "YouWinBestScore",
                                                   "YouLose",
                                                   "Store",
                                                   "NotEnoughCoin",
                                                   "SpinWheel",
                                                   "RateIt",
                                                   "NewVersion",
                                                   "Rank"};
    return names;
}

engine::GameObject* CreatePages(engine::Runtime& runtime) {
    // Sprites and dialogs are registered before any page is built, so the builders can refer to
    // them by name.
    UiStyle::RegisterSprites();
    RegisterDialogs();
    // Every text of the pages is a phrase of the language in use.
    CreateLocalization(runtime);
    // HouseVideo looks this object up by the name "UI" to hang its overlay on, so the two must
    // stay the same.
    engine::GameObject* root = runtime.CreateObject("UI");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    auto* ui = root->AddComponent<UIAssistant>();
    root->AddComponent<AndroidBackButton>();
    root->AddComponent<AndroidBackButtonInGamplay>();

    // Every button of the game clicks, unless the audio layer chose another sound.
    if (!*engine::UIButton::clickSound)
        engine::UIButton::clickSound = [] { AudioAssistant::Shot("Click"); };

    LinkPagesToGame();

    root->AddComponent<MainMenuManager>()->listBot = Characters();
    // The game's own rewarded video, and the coins it pays: the pages hand their offers
    // to FreeCoin as they are built.
    root->AddComponent<HouseVideo>();
    root->AddComponent<FreeCoin>();

    RegisterTouchEffects();

    PageKit kit(*root, *ui);
    BuildMainMenuPage(kit);
    BuildLevelListPage(kit);
    BuildLevelSelectedPopupPage(kit);
    BuildChallengePanelPage(kit);
    BuildLevelSelectedChallagePage(kit);
    BuildSettingsPage(kit);
    BuildAdsDialogPage(kit);
    BuildFieldPage(kit);
    BuildTargetIsReachedPage(kit);
    BuildNoMoreMovesPage(kit);
    BuildBoosterPage(kit);
    BuildPausePage(kit);
    BuildHelpCardPage(kit);
    BuildResultBackdrop(kit);
    BuildYouWinPage(kit);
    BuildYouWinBestScorePage(kit);
    BuildYouLosePage(kit);
    BuildStorePage(kit);
    BuildNotEnoughCoinPage(kit);
    BuildNotEnoughLifesPage(kit);
    BuildSpinWheelPage(kit);
    BuildRateItPage(kit);
    BuildNewVersionPage(kit);
    BuildRankPage(kit);
    BuildQuestionPanel(kit);
    BuildLoadingPage(kit);  // last: it covers whatever is leaving while it fades in

    // Without the option no StartPage exists, and the pages and the session keep their usual
    // sources.
    if (auto page = engine::AppOptions::Value("--page"))
        root->AddComponent<StartPage>()->page = *page;
    return root;
}

// StartPage, CommandLineOpensALevel and PageIsShown all rely on this list, so a page added here
// also waits for a running level before it opens or counts as shown.
bool PageShowsTheBoard(const std::string& page) {
    return page == "Field" || page == "Pause" || page == "TargetIsReached" || page == "NoMoreMoves";
}

bool CommandLineOpensALevel() {
    const auto page = engine::AppOptions::Value("--page");
    // The page decides before --level does: "--page Pause" opens a level even without --level,
    // while "--page Store" opens none even with it.
    if (page) return PageShowsTheBoard(*page);
    // A recording opens its level itself, the way the simulator does.
    return engine::AppOptions::Has("--level") && !engine::AppOptions::Has("--record");
}

// Uses the same order of precedence as CommandLineOpensALevel, but does not look at --record.
std::string CommandLinePage() {
    if (const auto page = engine::AppOptions::Value("--page")) return *page;
    return engine::AppOptions::Has("--level") ? "Field" : "MainMenu";
}

bool PageIsShown(const std::string& page) {
    if (!UIAssistant::main || UIAssistant::main->GetCurrentPage() != page) return false;
    // A page is current before its transition ends, so the name alone is not enough.
    if (CPanel::uiAnimation != 0) return false;
    // Over a board, the board has settled too: slid in, its first chips fallen in.
    if (!PageShowsTheBoard(page)) return true;
    const SessionAssistant* session = SessionAssistant::main.get();
    const GameCamera* camera = GameCamera::main.get();
    // A missing session means the board is not ready, while a missing camera only means that
    // nothing is sliding.
    return session && session->CanIWait() && !(camera && camera->sliding());
}

void RegisterPageOptions() {
    std::string names;
    for (const std::string& n : LevelPageNames()) names += (names.empty() ? "" : ", ") + n;
    engine::AppOptions::Register("--page", true, "NAME  show page NAME at start (" + names + ")",
                                 [](const std::string& v) {
                                     // The name must match exactly, capitals included: "store" is
                                     // refused where "Store" is accepted.
                                     const auto& all = LevelPageNames();
                                     return std::find(all.begin(), all.end(), v) != all.end();
                                 });
}

}  // namespace content
