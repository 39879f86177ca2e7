#pragma once
// Owns the player's live record for the whole run: loads it when the game starts,
// writes it back when pages change and after inventory changes, and keeps the lives
// refilling. Everything else changes ProfileAssistant::main->local_profile in place
// and asks this component to write it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "profile/UserProfile.h"

namespace engine {
class SettingsStore;
}

class ProfileAssistant : public engine::Component {
  public:
    // What a won level changed, for the result page and the leaderboard.
    struct WinRecord {
        bool firstWin = false;             // no best score before: "FirstWin" = 0
        int coins = 0;                     // added to "seed"
        bool reportToLeaderboard = false;  // the level was the current story level
        bool levelUnlocked = false;        // current_level moved on by one
    };

    // The instance of the running game; empty before it wakes and after it is gone.
    static engine::PerGamePtr<engine::Handle<ProfileAssistant>> main;
    // The level map (screens) sets these while it exists: a redraw after levels were
    // unlocked, and a new layout after the save was wiped.
    static engine::PerGame<std::function<void()>> levelMapRefresh;
    static engine::PerGame<std::function<void()>> levelMapUpdateParameters;

    // Null until this component starts.
    std::unique_ptr<UserProfile> local_profile;

    // For the page manager's page-shown event; the page name is not used.
    void TryToSaveProfile(const std::string& page);
    // Writes local_profile one frame later; each call writes once.
    void SaveUserInventory();
    // Writes local_profile now (nothing before it is loaded). False when the store
    // could not reach the disk.
    bool WriteProfile();

    // Wipes every key of the settings store and starts a fresh record.
    void ClearData();
    // Re-reads the record (unsaved changes are dropped), sets the level and writes it.
    void UnlockAllLevels() { UnlockLevels(9999); }
    void UnlockLevels(int level);

    // The session at level start: takes a life when lives are in use, then saves.
    void RecordLevelStart();
    // The session's one call on a win: coins and "FirstWin", "FirstPass", the life back
    // when lives are in use, the next story level (when `nextLevelExists`: the level
    // registry has current_level + 1), the best score and, for a challenge level, its
    // total; then the item counters refresh and the record is written one frame later.
    // The session still writes it once more when it shows the result page (showing a
    // page writes it anyway). Does nothing before the record is loaded.
    WinRecord RecordWin(int level, int score, bool isChallenge, bool nextLevelExists);
    // The changes alone, on any record and store; nothing is written or flushed.
    static WinRecord ApplyWin(UserProfile& profile, engine::SettingsStore& store, int level,
                              int score, bool isChallenge, bool nextLevelExists);

    // The daily free spin of the wheel, against the game's clock.
    bool IsFreeSpinDue() const;
    void TakeFreeSpin();

    // Actions a developer menu may offer: "Clear Data" and "Unlock all levels".
    std::vector<std::pair<std::string, std::function<void()>>> DeveloperActions();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    engine::Routine WriteNextFrame();
    engine::Routine RefillLives();

    engine::RoutineRef refill_;
    bool started_ = false;
    int showPageSubscription_ = 0;
    // The inventory as last reported to the log.
    OrderedCounts<std::string> reportedItems_;
};
