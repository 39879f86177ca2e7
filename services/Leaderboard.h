#pragma once
// The leaderboard as the game sees it: sign-in, a score reported to a board, and the
// achievements view. The game's own service signs in at once and keeps each board's
// best score in the settings store; a platform's service could replace it.
//
//   Leaderboard::ReportScore(12);          // to the board stored under "__LEADERBOARDID"
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

class LeaderboardService {
  public:
    virtual ~LeaderboardService() = default;
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(std::function<void(bool success)> done) = 0;
    virtual void ReportScore(const std::string& board, long long score,
                             std::function<void(bool success)> done) = 0;
    virtual void ShowAchievements() = 0;
};

// Signs in locally and keeps the best score of each board under "Leaderboard_" + id.
class LocalLeaderboard final : public LeaderboardService {
  public:
    static std::string Key(const std::string& board) { return "Leaderboard_" + board; }
    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool)> done) override;
    void ReportScore(const std::string& board, long long score,
                     std::function<void(bool)> done) override;
    void ShowAchievements() override {}

  private:
    bool signedIn_ = false;
};

struct Leaderboard {
    static constexpr const char* kBoardIdKey = "__LEADERBOARDID";

    // The service of the running game; the local one unless another was put in.
    static LeaderboardService& Service();
    static void SetService(std::unique_ptr<LeaderboardService> service);

    // Report to the stored board / to `id`. Not signed in: sign-in starts instead and
    // the score is not reported.
    // Signs in, logging the result.
    static void SignIn();
    static void ReportScore(long long score);
    static void ReportScore(const std::string& id, long long score);
    static void ShowAchievementsUI();
    // This game shows its own ranking page instead.
    static void ShowLeaderboardUI() {}
    // The best score the local service keeps for the stored board (0: none).
    static long long LocalBest();

  private:
    static inline engine::PerGame<std::shared_ptr<LeaderboardService>> service_;
};

// The leaderboard's settings: stores its board id, then removes itself.
class LeaderboardSettings : public engine::Component {
  public:
    std::string androidLeaderboardId;
    // Set once the id is stored.
    static inline engine::PerGame<bool> initialised{false};

  protected:
    void Start() override;

  private:
    engine::Routine Store();
};
