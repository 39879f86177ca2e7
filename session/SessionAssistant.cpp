// The life of one play: start, the goal and limit routines, the end of the level,
// the win and lose paths, leaving, restarting and pausing.
#include "session/SessionAssistant.h"

#include <algorithm>
#include <cmath>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/GameData.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/Level.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "services/AudioAssistant.h"
#include "services/Banner.h"
#include "services/Pages.h"
#include "services/ProjectParameters.h"
#include "session/SessionHooks.h"

using engine::NextFrame;
using engine::Seconds;

engine::PerGamePtr<engine::Handle<SessionAssistant>> SessionAssistant::main;

namespace {

void ShowPage(const std::string& name) {
    Pages::Show(name);
}

bool HasPage(const std::string& name) {
    return Pages::Has(name);
}

// Opens a level through its start popup; a game without the popup (no menus yet)
// starts the level at once.
void OpenLevel(int level) {
    if (HasPage("LevelSelectedPopup") || !Level::all->count(level))
        Level::LoadLevel(level);
    else
        Level::RunLevel(level);
}

bool PageAnimation() {
    return Pages::InTransition();
}

int CurrentLevel() {
    return LevelProfile::main ? LevelProfile::main->level : 0;
}

template <class T>
int CountInScene(engine::Runtime& rt) {
    return static_cast<int>(rt.FindObjectsOfType<T>().size());
}

}  // namespace

void SessionAssistant::LogStatus(const char* name, const std::string& message) const {
    engine::Log::Info("Session", name, message);
}

// --- waking and the frame

void SessionAssistant::Awake() {
    main = this;
    SessionLink::main = this;
    if (chipInfos.empty() && combinations.empty() && mixes.empty()) LoadTables();
    SortCombinations(combinations);
}

void SessionAssistant::Start() {}

void SessionAssistant::OnDestroy() {
    if (main.get() == this) main.reset();
    if (SessionLink::main == this) SessionLink::main = nullptr;
}

void SessionAssistant::Update() {
    if (runtime().input().appPauseChanged) OnApplicationPause(true);
    // The board's score bar shows the score as it is; the stars follow it here.
    if (const LevelProfile* level = LevelProfile::main.get(); level && isPlaying) {
        const int earned = (score >= level->firstStarScore) + (score >= level->secondStarScore) +
                           (score >= level->thirdStarScore);
        stars = std::max(stars, earned);
    }
    // The overlay keeps the last value of each line, so a line is written only when it changes.
    const int busy = static_cast<int>(Chip::busyList->size());
    const int canWait = CanIWait() ? 1 : 0;
    if (eventCount != loggedEvent_) {
        loggedEvent_ = eventCount;
        LogStatus("EventCounter", std::to_string(eventCount));
    }
    if (busy != loggedBusy_) {
        loggedBusy_ = busy;
        LogStatus("Busy", std::to_string(busy));
    }
    if (canWait != loggedCanWait_) {
        loggedCanWait_ = canWait;
        LogStatus("Can I Wait", canWait ? "True" : "False");
    }
    const int turn = SessionHooks::duelPlayerTurn ? 1 : 0;
    if (turn != loggedTurn_) {
        loggedTurn_ = turn;
        LogStatus("Player Turn", turn ? "True" : "False");
    }
}

bool SessionAssistant::IsIdle() const {
    if (const LevelProfile* level = LevelProfile::main.get(); level && isPlaying) {
        const int earned = (score >= level->firstStarScore) + (score >= level->secondStarScore) +
                           (score >= level->thirdStarScore);
        if (earned > stars) return false;
    }
    return eventCount == loggedEvent_ && static_cast<int>(Chip::busyList->size()) == loggedBusy_ &&
           (CanIWait() ? 1 : 0) == loggedCanWait_ &&
           (SessionHooks::duelPlayerTurn ? 1 : 0) == loggedTurn_;
}

void SessionAssistant::LoadTables() {
    // Without any of the three no level can be played: each failure is a fault of the
    // data folder, which the programs refuse to run on.
    auto fail = [](const std::string& error) {
        engine::Log::Error("Session", "Tables", error);
        GameData::ReportFault(error);
    };
    const ChipTables& tables = SharedTables();
    for (const std::string& error : tables.errors) fail(error);
    chipInfos = tables.chipInfos;
    combinations = tables.combinations;
    mixes = tables.mixes;
}

// --- state

void SessionAssistant::Reset() {
    SessionAssistant* s = main.get();
    if (!s) return;
    s->stars = 0;
    s->eventCount = 0;
    s->matchCount = 0;
    s->lastMovementId = 0;
    s->swapEvent = 0;
    s->score = 0;
    s->firstChipGeneration = true;
    s->isPlaying = false;
    s->movesCount = LevelProfile::main ? LevelProfile::main->limit : 0;
    s->timeLeft = static_cast<float>(s->movesCount);
    s->countOfEachTargetCount = {};
    s->reachedTheTarget = false;
    s->outOfLimit = false;
    s->targetRoutineIsOver = false;
    s->limitationRoutineIsOver = false;
    s->iteraction = true;
    s->bestScoreBeforeWin = -1;
}

float SessionAssistant::GetResource() const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return 1;
    // A level without a limit cannot be played at all; it has nothing left to share.
    if (level->limit <= 0) return 0;
    switch (level->limitation) {
        case Limitation::Time:
            return timeLeft / level->limit;
        case Limitation::Moves:
            return static_cast<float>(movesCount) / level->limit;
    }
    return 1;
}

// --- the start of a play

engine::Routine SessionAssistant::PrepareLevel() {
    Banner::Hide();
    ShowPage("Loading");
    while (PageAnimation()) co_await NextFrame();
    // The board is built with the session off: gravity and generators keep still.
    if (SessionAssistant* session = main.get()) session->SetEnabled(false);
    Reset();
    Banner::Hide();
}

void SessionAssistant::BeginLevel() {
    SessionAssistant* session = main.get();
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return;
    session->SetEnabled(true);
    session->eventCount += 1;
    session->StartSession(level->target, level->limitation);
}

namespace {

// The goal of each kind of level: what it counts at the start and when it is met;
// `lost`, when the goal can be lost (the duel), says when it is. A kind missing here
// has no goal routine.
struct GoalTest {
    FieldTarget target;
    SessionAssistant::Predicate (*met)(SessionAssistant& s, engine::Runtime& rt,
                                       const LevelProfile* level);
    bool (*lost)();
};

// Every drop the level asks for brought down, and none of this kind left on the board.
template <class Drop>
SessionAssistant::Predicate DropsBroughtDown(SessionAssistant& s, engine::Runtime& rt,
                                             const LevelProfile* level) {
    s.targetSugarDropsCount = 0;
    const int wanted = level ? level->targetSugarDropsCount : 0;
    s.creatingSugarDropsCount = wanted;
    return [&s, &rt, wanted] {
        return s.targetSugarDropsCount >= wanted && rt.FindObjectOfType<Drop>() == nullptr;
    };
}

const GoalTest kGoalTests[] = {
    {FieldTarget::None,
     [](SessionAssistant&, engine::Runtime&, const LevelProfile*) -> SessionAssistant::Predicate {
         return [] { return true; };
     },
     nullptr},
    {FieldTarget::Jelly,
     [](SessionAssistant& s, engine::Runtime& rt,
        const LevelProfile*) -> SessionAssistant::Predicate {
         s.jellyCountTotal = CountInScene<Jelly>(rt);
         return [&rt] { return rt.FindObjectOfType<Jelly>() == nullptr; };
     },
     nullptr},
    {FieldTarget::Block,
     [](SessionAssistant&, engine::Runtime& rt,
        const LevelProfile*) -> SessionAssistant::Predicate {
         return [&rt] { return rt.FindObjectOfType<Block>() == nullptr; };
     },
     nullptr},
    {FieldTarget::Color,
     [](SessionAssistant& s, engine::Runtime&,
        const LevelProfile* level) -> SessionAssistant::Predicate {
         if (level)
             for (int i = 0; i < 6; ++i) {
                 const int real = s.colorMask[i];
                 if (real >= 0 && real < 6)
                     s.countOfEachTargetCount[real] = level->countOfEachTargetCount[i];
             }
         return [&s] {
             return std::none_of(s.countOfEachTargetCount.begin(), s.countOfEachTargetCount.end(),
                                 [](int n) { return n > 0; });
         };
     },
     nullptr},
    {FieldTarget::SugarDrop, DropsBroughtDown<SugarChip>, nullptr},
    {FieldTarget::HoneyDrop, DropsBroughtDown<HoneyChip>, nullptr},
    {FieldTarget::LuckyDrop, DropsBroughtDown<LuckyChip>, nullptr},
    {FieldTarget::Jam,
     [](SessionAssistant&, engine::Runtime&, const LevelProfile*) -> SessionAssistant::Predicate {
         return [] {
             for (const auto& entry : Slot::all)
                 if (const Slot* s = entry.second.get())
                     if (Jam::GetType(s).empty()) return false;
             return true;
         };
     },
     nullptr},
    {FieldTarget::Duel,
     [](SessionAssistant&, engine::Runtime&, const LevelProfile*) -> SessionAssistant::Predicate {
         return [] { return SessionHooks::duelJamBcount() == 0; };
     },
     [] { return SessionHooks::duelJamAcount() == 0; }},
};

}  // namespace

void SessionAssistant::StartSession(FieldTarget sessionType, Limitation limitationType) {
    StopAllRoutines();
    isBurnLastMovesToPowerups = false;
    if (GameCamera* camera = GameCamera::main.get()) {
        camera->gameObject().localPosition = {0, 10, -10};
        camera->orthographicSize = 5;
    }
    isPlaying = true;
    engine::Runtime& rt = runtime();
    blockCountTotal = CountInScene<Block>(rt);

    switch (limitationType) {
        case Limitation::Time:
            StartRoutine(TimeLimitation());
            break;
        case Limitation::Moves:
            StartRoutine(MovesLimitation());
            break;
    }

    const auto goal = std::find_if(std::begin(kGoalTests), std::end(kGoalTests),
                                   [&](const GoalTest& g) { return g.target == sessionType; });
    goalMet = nullptr;
    goalLost = nullptr;
    if (goal != std::end(kGoalTests)) {
        goalMet = goal->met(*this, rt, LevelProfile::main.get());
        if (goal->lost) goalLost = goal->lost;
        StartRoutine(TargetSession(goalMet, goalLost));
    }
    if (sessionType == FieldTarget::Duel) StartRoutine(DuelModeAI());

    StartRoutine(AntifreezeRoutine());
    StartRoutine(BaseSession());
    StartRoutine(ShowingHintRoutine());
    StartRoutine(ShuffleRoutine());
    StartRoutine(FindingSolutionsRoutine());
    StartRoutine(IllnessRoutine());

    if (GameCamera* camera = GameCamera::main.get()) camera->ShowField();
    ShowPage("Field");

    if (ProfileAssistant* profile = ProfileAssistant::main.get()) profile->RecordLevelStart();
}

// --- the goal

engine::Routine SessionAssistant::TargetSession(Predicate success, Predicate failed) {
    reachedTheTarget = false;
    co_await NextFrame();
    LogStatus("Status (Target)", "Began.");
    const LevelProfile* level = LevelProfile::main.get();
    const int firstStar = level ? level->firstStarScore : 0;
    const int scoreTarget =
        level ? (level->target == FieldTarget::None ? level->thirdStarScore : level->firstStarScore)
              : 0;
    auto isFailed = [&] { return failed && failed(); };

    while (!outOfLimit && (score < scoreTarget || !success()) && !isFailed()) {
        LogStatus("Status (Target)", "Playing.");
        co_await Seconds(0.33f);
        if (GetResource() == 0 && score >= firstStar && success() && !isFailed())
            reachedTheTarget = true;
    }
    if (score >= firstStar && success() && !isFailed()) reachedTheTarget = true;
    targetRoutineIsOver = true;
    LogStatus("Status (Target)", "Complete.");
}

bool SessionAssistant::QuietUntilPlayed() const {
    if (!isPlaying || lastMovementId > matchesSeenAt) return false;
    if (reachedTheTarget || targetRoutineIsOver || limitationRoutineIsOver || outOfLimit || wait ||
        isBurnLastMovesToPowerups)
        return false;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || level->target == FieldTarget::Duel || !goalMet) return false;
    // The limit routines look once a second: a last move or the last seconds end the play.
    if (level->limitation == Limitation::Moves ? movesCount <= 0 : timeLeft <= 2) return false;
    // The goal routine ends the play once the goal is met with the score it asks for
    // (a score level: the third star's); with resources left, that alone decides.
    const int scoreTarget =
        level->target == FieldTarget::None ? level->thirdStarScore : level->firstStarScore;
    if (score >= scoreTarget && goalMet()) return false;
    if (goalLost && goalLost()) return false;
    // Weeds grow once the board has settled after a swap.
    for (const auto& w : Weed::all)
        if (w) return false;
    return true;
}

// --- the limits

namespace {

bool AnyChipDestroying(engine::Runtime& rt) {
    for (Chip* c : rt.FindObjectsOfType<Chip>())
        if (c->destroying) return true;
    return false;
}

}  // namespace

engine::Routine SessionAssistant::WaitForTheBoard() {
    LogStatus("Status (Limitation)", "Out of limit. Waiting for destoying.");
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
    while (AnyChipDestroying(runtime())) co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
}

engine::Routine SessionAssistant::ExtraResourcesOffer() {
    ShowPage("NoMoreMoves");
    AudioAssistant::Shot("NoMoreMoves");
    wait = true;
    LogStatus("Status (Limitation)", "Out of limit. Extra resources offer.");
    co_await Seconds(0.5f);
    while (wait) co_await Seconds(0.5f);
}

engine::Routine SessionAssistant::MovesLimitation() {
    LogStatus("Status (Limitation)", "Began.");
    outOfLimit = false;
    for (;;) {
        if (movesCount <= 0) break;
        LogStatus("Status (Limitation)", "Began.");
        co_await Seconds(1);
        if (movesCount > 0) continue;
        co_await WaitForTheBoard();
        if (reachedTheTarget) continue;
        co_await ExtraResourcesOffer();
    }
    LogStatus("Status (Limitation)", "Waiting is over.");
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
    outOfLimit = true;
    limitationRoutineIsOver = true;
    LogStatus("Status (Limitation)",
              outOfLimit ? "End. Out of limit: True" : "End. Out of limit: False");
}

engine::Routine SessionAssistant::TimeLimitation() {
    LogStatus("Status (Limitation)", "Began.");
    outOfLimit = false;
    for (;;) {
        if (timeLeft <= 0 || targetRoutineIsOver) break;
        LogStatus("Status (Limitation)", "Began.");
        if (engine::Time::timeScale() == 1) timeLeft -= 1;
        timeLeft = std::max(timeLeft, 0.0f);
        if (timeLeft <= 5) AudioAssistant::Shot("TimeWarrning");
        co_await Seconds(1);
        if (timeLeft > 0) continue;
        co_await WaitForTheBoard();
        if (reachedTheTarget) continue;
        co_await ExtraResourcesOffer();
    }
    LogStatus("Status (Limitation)", "Waiting is over.");
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
    if (timeLeft <= 0) outOfLimit = true;
    limitationRoutineIsOver = true;
    LogStatus("Status (Limitation)",
              outOfLimit ? "End. Out of limit: True" : "End. Out of limit: False");
}

// --- the end of the level

engine::Routine SessionAssistant::BaseSession() {
    LogStatus("Status (Base)", "Began.");
    co_await engine::Until([this] { return limitationRoutineIsOver || targetRoutineIsOver; });
    LogStatus("Status (Base)", "Waiting is over.");

    if (!reachedTheTarget) {
        LogStatus("Status (Base)", "Session failed. Clearing.");
        if (GameCamera* camera = GameCamera::main.get()) co_await camera->HideFieldRoutine();
        if (FieldAssistant* field = FieldAssistant::main.get()) field->RemoveField();
        ShowLosePopup();
        LogStatus("Status (Base)", "Session failed. End.");
        co_return;
    }

    iteraction = false;
    LogStatus("Status (Base)", "Session completed. Waiting the cutscene.");
    co_await Seconds(0.2f);
    ShowPage("TargetIsReached");
    AudioAssistant::Shot("TargetIsReached");
    co_await Utils::WaitFor([] { return Pages::uiAnimation == 0; }, 0.4f);
    ShowPage("Field");
    LogStatus("Status (Base)", "Session completed. Bonus matching.");
    co_await BurnLastMovesToPowerups();
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1);
    LogStatus("Status (Base)", "Session completed. Clearing.");
    if (GameCamera* camera = GameCamera::main.get()) co_await camera->HideFieldRoutine();
    if (FieldAssistant* field = FieldAssistant::main.get()) field->RemoveField();
    StartRoutine(YouWin());
    LogStatus("Status (Base)", "Session completed. End.");
}

engine::Routine SessionAssistant::YouWin() {
    const int level = CurrentLevel();
    if (SessionHooks::hasLevelBonus(level)) {
        isWaitConfirmPost = true;
        SessionHooks::showDialogBonus([] {
            if (SessionAssistant* s = SessionAssistant::main.get()) s->onDialogBonusYes();
        });
        do {
            co_await Utils::WaitFor([this] { return CanIWait(); }, 0.3f);
        } while (isWaitConfirmPost);
    }

    ProfileAssistant* profile = ProfileAssistant::main.get();
    if (profile && profile->local_profile)
        bestScoreBeforeWin = profile->local_profile->GetScore(level);
    if (profile) {
        // The story ends before the challenges: they are bought on their own list, and
        // winning the last story level must not unlock the first of them.
        const int next = profile->local_profile ? profile->local_profile->current_level + 1 : 0;
        const bool nextExists = profile->local_profile && Level::all->count(next) > 0 &&
                                !SessionHooks::isLevelChallange(next);
        const ProfileAssistant::WinRecord record =
            profile->RecordWin(level, score, SessionHooks::isLevelChallange(level), nextExists);
        if (record.reportToLeaderboard) SessionHooks::reportScore(level);
        profile->SaveUserInventory();
    }
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("YouWin");
    isPlaying = false;

    if (GameCamera* camera = GameCamera::main.get()) camera->HideField();
    co_await NextFrame();
    while (PageAnimation()) co_await NextFrame();
    co_await NextFrame();
    // Beating an earlier best score gets its own page; a first win is a plain win.
    ShowPage(bestScoreBeforeWin > 0 && score > bestScoreBeforeWin ? "YouWinBestScore" : "YouWin");
    if (ProfileAssistant* p = ProfileAssistant::main.get()) p->WriteProfile();
    SessionHooks::getTotalStar();
}

void SessionAssistant::ShowLosePopup() {
    AudioAssistant::Shot("YouLose");
    isPlaying = false;
    if (GameCamera* camera = GameCamera::main.get()) camera->HideField();
    ShowPage("YouLose");
}

void SessionAssistant::ShowYouWinPopup() {
    const int level = CurrentLevel();
    ProfileAssistant* profile = ProfileAssistant::main.get();
    UserProfile* record = profile ? profile->local_profile.get() : nullptr;
    if (record && record->GetScore(level) >= score) {
        ShowPage("YouWin");
        return;
    }
    if (record) record->SetScore(level, score);
    ShowPage("YouWinBestScore");
}

// --- leaving and going on

bool SessionAssistant::InEndlessMode(int level) {
    return level == ProjectParameters::level_endless &&
           engine::SettingsStore::Current().GetInt(Common::KEYMODEGAME, Common::MODE_MAINMENU) ==
               Common::MODE_ENDLESS;
}

void SessionAssistant::Quit() {
    StopAllRoutines();
    const int level = CurrentLevel();
    StartRoutine(LeaveRoutine(SessionHooks::isLevelChallange(level), InEndlessMode(level)));
}

engine::Routine SessionAssistant::LeaveRoutine(bool toChallenges, bool toMenu) {
    if (toMenu)
        co_await QuitTo("MainMenu");
    else if (toChallenges)
        co_await QuitToChallengeRoutine();
    else
        co_await QuitRoutine();
    // A game without any menu has nowhere to go back to: the level starts again.
    if (!HasPage(toMenu         ? "MainMenu"
                 : toChallenges ? "ChallengePanel"
                                : "LevelList") &&
        !HasPage("MainMenu"))
        OpenLevel(CurrentLevel());
}

engine::Routine SessionAssistant::QuitTo(std::string page) {
    while (PageAnimation()) co_await NextFrame();
    isPlaying = false;
    GameCamera* camera = GameCamera::main.get();
    if (camera && camera->playing) {
        ShowPage("Field");
        co_await camera->HideFieldRoutine();
        if (FieldAssistant* field = FieldAssistant::main.get()) field->RemoveField();
        while (PageAnimation()) co_await NextFrame();
    }
    Banner::Show();
    ShowPage("Loading");
    while (PageAnimation()) co_await NextFrame();
    co_await Seconds(0.5f);
    // Until the game has its level lists, the main menu is where a level is left for.
    ShowPage(HasPage(page) || !HasPage("MainMenu") ? page : "MainMenu");
}

engine::Routine SessionAssistant::QuitRoutine() {
    co_await QuitTo("LevelList");
}

engine::Routine SessionAssistant::QuitToChallengeRoutine() {
    co_await QuitTo("ChallengePanel");
}

engine::Routine SessionAssistant::PlayLevelRoutine(int level) {
    if (SessionHooks::isLevelChallange(level - 1)) {
        co_await QuitToChallengeRoutine();
        co_return;
    }
    // The endless mode starts again as its menu button starts it, without the story's
    // map and level popup.
    if (InEndlessMode(level) && HasPage("MainMenu")) {
        co_await QuitTo("Loading");
        while (PageAnimation()) co_await NextFrame();
        Level::RunLevel(level);
        co_return;
    }
    co_await QuitRoutine();
    while (PageAnimation()) co_await NextFrame();
    SessionHooks::applyMapLocation(level);
    OpenLevel(level);
}

// The play being left stops first, as on quitting: its goal routine would otherwise
// go on judging the removed board, find no jelly or blocks left and win the level
// over the next level's popup.
void SessionAssistant::RestartLevel() {
    if (PageAnimation() || !LevelProfile::main) return;
    StopAllRoutines();
    StartRoutine(PlayLevelRoutine(LevelProfile::main->level));
}

void SessionAssistant::PlayNextLevel() {
    if (PageAnimation() || !LevelProfile::main) return;
    StopAllRoutines();
    const int level = LevelProfile::main->level;
    // The endless mode has no next level: the story's next one is not the player's yet.
    if (InEndlessMode(level)) {
        StartRoutine(LeaveRoutine(false, true));
        return;
    }
    const bool intoChallenges =
        !SessionHooks::isLevelChallange(level) && SessionHooks::isLevelChallange(level + 1);
    StartRoutine(intoChallenges ? QuitRoutine() : PlayLevelRoutine(level + 1));
}

// --- dialogs and pause

void SessionAssistant::onConfirmPostNo() {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    store.SetInt("questionAboutShareScore", store.GetInt("questionAboutShareScore", 0) + 1);
    isWaitConfirmPost = false;
}

void SessionAssistant::OnApplicationPause(bool) {
    // The open extra-resources offer stays: the pause page resumes to the board, which
    // would leave the offer unanswered and the level waiting for ever.
    if (!isPlaying || isWaitConfirmPost || wait) return;
    ShowPage("Pause");
    Banner::Show();
}

// --- the extra-resources offer

namespace {

// Spends one of `item`; false when the player has none.
bool SpendItem(const char* item) {
    ProfileAssistant* profile = ProfileAssistant::main.get();
    if (!profile || !profile->local_profile) return false;
    UserProfile& record = *profile->local_profile;
    if (record.GetItem(item) < 1) return false;
    record[item] -= 1;
    ItemCounter::RefreshAll();
    profile->SaveUserInventory();
    return true;
}

}  // namespace

void SessionAssistant::AddExtraMoves() {
    if (!isPlaying || !SpendItem("move")) return;
    movesCount += 5;
    Continue();
}

void SessionAssistant::AddExtraTime() {
    if (!isPlaying || !SpendItem("time")) return;
    timeLeft += 15;
    Continue();
}

void SessionAssistant::Continue() {
    ShowPage("Field");
    wait = false;
}

// --- developer commands

std::vector<std::pair<std::string, std::function<void()>>> SessionAssistant::DeveloperCommands() {
    return {
        {"Complete the level",
         [this] {
             if (!isPlaying) return;
             movesCount = 0;
             reachedTheTarget = true;
             timeLeft = 0;
             if (LevelProfile::main) score = LevelProfile::main->thirdStarScore;
         }},
        {"Fail the level",
         [this] {
             if (!isPlaying) return;
             limitationRoutineIsOver = true;
             reachedTheTarget = false;
             movesCount = 0;
             timeLeft = 0;
         }},
        {"Add a bomb",
         [this] {
             if (!isPlaying) return;
             std::vector<ChipKind> kinds;
             for (const ChipInfo& info : chipInfos)
                 if (IsSpecialKind(info.kind)) kinds.push_back(info.kind);
             if (kinds.empty()) return;
             if (FieldAssistant* field = FieldAssistant::main.get())
                 field->AddPowerup(Utils::GetRandom(kinds));
         }},
    };
}
