/*
 * Holds the player's live record and decides when it reaches the settings store. Start loads the
 * record, and most other methods do nothing until it is there. From then on a page change writes
 * it at once, an inventory change writes it on the next frame, and a routine hands it to
 * LifeRefill once a second. Wins and a wipe refresh the item counters themselves, and the refill
 * passes a callback that does so.
 */
#include "profile/ProfileAssistant.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/Clock.h"
#include "profile/Common.h"
#include "profile/DailySpin.h"
#include "profile/ItemCounter.h"
#include "profile/LifeRefill.h"
#include "profile/UserProfileUtils.h"
#include "services/Pages.h"
#include "services/ProjectParameters.h"

engine::PerGamePtr<engine::Handle<ProfileAssistant>> ProfileAssistant::main;
engine::PerGame<std::function<void()>> ProfileAssistant::levelMapRefresh;
engine::PerGame<std::function<void()>> ProfileAssistant::levelMapUpdateParameters;

void ProfileAssistant::Awake() {
    main = this;
    // The callback holds a handle instead of a bare this and tests it on each event, so an event
    // that comes after the component is gone does nothing.
    const engine::Handle<ProfileAssistant> self(this);
    showPageSubscription_ = Pages::onShowPage->Add([self](const std::string& page) {
        if (self) self->TryToSaveProfile(page);
    });
}

void ProfileAssistant::OnDestroy() {
    Pages::onShowPage->Remove(showPageSubscription_);
}

void ProfileAssistant::Update() {
    // The counts change a few times a minute at most; a line per change is enough.
    if (!local_profile || local_profile->inventory == reportedItems_) return;
    // The copy takes the whole inventory, so one changed count logs every item again, and the next
    // Update finds the two equal.
    reportedItems_ = local_profile->inventory;
    for (const auto& [key, count] : reportedItems_)
        engine::Log::Info("Items", key, std::to_string(count));
}

// The exact opposite of the condition under which Update has work, so the two must be changed
// together.
bool ProfileAssistant::IsIdle() const {
    return !local_profile || local_profile->inventory == reportedItems_;
}

void ProfileAssistant::Start() {
    local_profile = std::make_unique<UserProfile>(UserProfileUtils::ReadProfileFromDevice());
    started_ = true;
    // Counters that woke before the record was loaded still show "0".
    ItemCounter::RefreshAll();
    refill_ = StartRoutine(RefillLives());
}

// On an enable before Start, started_ is still false and the refill is left to Start. Later a new
// routine begins only if refill_ tests empty, so two refills never run side by side.
void ProfileAssistant::OnEnable() {
    // Deactivation ends routines; the refill must run for the whole game.
    if (started_ && !refill_) refill_ = StartRoutine(RefillLives());
}

void ProfileAssistant::TryToSaveProfile(const std::string&) {
    WriteProfile();
}

void ProfileAssistant::SaveUserInventory() {
    // An inactive object cannot run the routine; writing at once beats losing the change.
    if (!StartRoutine(WriteNextFrame()).IsRunning()) WriteProfile();
}

// What is written is the record as it stands after the wait, so changes made later in the calling
// frame are saved too.
engine::Routine ProfileAssistant::WriteNextFrame() {
    co_await engine::NextFrame();
    WriteProfile();
}

bool ProfileAssistant::WriteProfile() {
    // Before the record is loaded there is nothing to write, and a fresh record
    // written now would replace the player's save.
    if (!local_profile) return false;
    return UserProfileUtils::WriteProfileOnDevice(*local_profile);
}

void ProfileAssistant::ClearData() {
    local_profile = std::make_unique<UserProfile>();
    // The wipe must come before WriteProfile: the other way round, the fresh record would be
    // deleted with everything else. "FirstWin" and "FirstPass" go as well, since they live in the
    // same store.
    engine::SettingsStore::Current().DeleteAll();
    WriteProfile();
    if (levelMapUpdateParameters) levelMapUpdateParameters();
    ItemCounter::RefreshAll();
}

void ProfileAssistant::UnlockLevels(int level) {
    local_profile = std::make_unique<UserProfile>(UserProfileUtils::ReadProfileFromDevice());
    local_profile->current_level = level;
    WriteProfile();
    if (levelMapRefresh) levelMapRefresh();
}

void ProfileAssistant::RecordLevelStart() {
    if (!local_profile) return;
    // The subtraction goes through ItemRef, which clamps: 5 lives become 4, and 0 stays 0.
    if (Common::isUseHeart) (*local_profile)[LifeRefill::kLifeItem] -= 1;
    SaveUserInventory();
}

ProfileAssistant::WinRecord ProfileAssistant::RecordWin(int level, int score, bool isChallenge,
                                                        bool nextLevelExists) {
    if (!local_profile) return {};
    const WinRecord record = ApplyWin(*local_profile, engine::SettingsStore::Current(), level,
                                      score, isChallenge, nextLevelExists);
    ItemCounter::RefreshAll();
    SaveUserInventory();
    return record;
}

ProfileAssistant::WinRecord ProfileAssistant::ApplyWin(UserProfile& profile,
                                                       engine::SettingsStore& store, int level,
                                                       int score, bool isChallenge,
                                                       bool nextLevelExists) {
    WinRecord record;
    // Has to be read before SetScore below, which stores the new score and would make a first win
    // look like a repeat.
    record.firstWin = profile.GetScore(level) <= 0;
    record.coins = record.firstWin ? Common::BONUS_WIN_FRIST : Common::BONUS_WIN_SECOND;
    store.SetInt("FirstWin", record.firstWin ? 0 : 1);
    profile["seed"] += record.coins;
    store.SetInt("FirstPass", 1);
    if (Common::isUseHeart) profile[LifeRefill::kLifeItem] += 1;
    // Only a win on the level the story has reached moves it on. With current_level 7, winning 7
    // gives 8, while replaying 3 leaves it at 7. On the last level the win is still reported, but
    // nothing is unlocked.
    if (profile.current_level == level) {
        if (nextLevelExists) {
            profile.current_level += 1;
            record.levelUnlocked = true;
        }
        record.reportToLeaderboard = true;
    }
    profile.SetScore(level, score);
    // The best score keeps the larger value while the total adds up: after 500 and then 400, the
    // best is 500 and the total 900.
    if (isChallenge) profile.SetScoreTotal(level, profile.GetScoreTotal(level) + score);
    return record;
}

bool ProfileAssistant::IsFreeSpinDue() const {
    return local_profile && DailySpin::IsDue(*local_profile, Clock::Current().Now());
}

// Changes the record in memory only; the new due time reaches the store with the next write. This
// method does not itself test IsFreeSpinDue.
void ProfileAssistant::TakeFreeSpin() {
    if (!local_profile) return;
    DailySpin::Renew(*local_profile, Clock::Current().Now(),
                     ProjectParameters::Values().dailyreward_hour);
}

std::vector<std::pair<std::string, std::function<void()>>> ProfileAssistant::DeveloperActions() {
    const engine::Handle<ProfileAssistant> self(this);
    return {{"Clear Data",
             [self] {
                 if (self) self->ClearData();
             }},
            {"Unlock all levels", [self] {
                 if (self) self->UnlockAllLevels();
             }}};
}

engine::Routine ProfileAssistant::RefillLives() {
    while (!local_profile) co_await engine::NextFrame();
    // Fixed for the run: a later change of the tuning value does not reach it.
    const int intervalMinutes = ProjectParameters::Values().refilling_time;
    // The first pass runs as soon as the record is there, then one follows each wait. The lives
    // limit is read anew on every pass, unlike the interval. The record is tested again because
    // local_profile is public and may change during a wait.
    for (;;) {
        if (local_profile)
            LifeRefill::Pass(*local_profile, Clock::Current().Now(), intervalMinutes,
                             ProjectParameters::Values().lifes_limit,
                             [] { ItemCounter::RefreshAll(); });
        // Lives follow the calendar, not the game's speed: a paused game still refills.
        co_await engine::RealSeconds(1);
    }
}
