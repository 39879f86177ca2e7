#pragma once
// The challenge list: a row per challenge level with its goal, its stars and its total
// score. A locked row's button shows its price in stars; unlocking counts the stars
// away one by one, each flying from the star counter to the row, and the row turns
// playable for good.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "screens/DialogConfirm.h"
#include "screens/MainMenuManager.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
}  // namespace engine

class ChallengeManager : public engine::Component, public INeedLocalization {
  public:
    std::vector<std::string> RequriedLocalizationKeys() const override {
        // The rows come with the page, so their note of a level to come is named here.
        return {"DoYouWantUnlockChallage", "NotEnoughStarUnlock", "challenge_soon"};
    }
    static constexpr float kStepSeconds = 0.07f;
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kStarSeconds = 0.55f;

    static engine::PerGamePtr<engine::Handle<ChallengeManager>> instane;

    engine::Handle<engine::GameObject> grid;
    // Builds one row under the grid, with the children "Targets", "Stars", "Name" and
    // "Play" (whose children are "Text", "Star" and "Image").
    std::function<engine::GameObject*(engine::GameObject& grid)> item;
    std::string btnRed, btnGreen;
    engine::Handle<engine::UILabel> starText;
    engine::Handle<engine::UIButton> btnBack;

    // Answers the unlock question of one challenge.
    class Listener : public engine::Component, public DialogConfirmListener {
      public:
        engine::Handle<engine::UILabel> starText;
        std::optional<Challange> temp;
        engine::Handle<engine::UILabel> itemStar;
        engine::Handle<engine::GameObject> starImage;

        void onOk() override;
        void OnNo() override;
    };

    static bool isLevelChallange(int id);
    // A challenge's total score as its row shows it: "0", or 1234567 as "1.234.567".
    static std::string FormatTotal(long long total);

    void LoadTable();
    void OnClicklock(const Challange& chall, engine::Handle<engine::UILabel> itemStar,
                     engine::Handle<engine::GameObject> starImage);
    void onClickUnlock(int level);
    // Counts the stars of `chall` away and unlocks it.
    void Unlock(const Challange& chall, engine::Handle<engine::UILabel> itemStar,
                engine::Handle<engine::GameObject> starImage);
    bool unlocking() const { return unlocking_; }

  protected:
    void Awake() override;
    void OnEnable() override { LoadTable(); }
    void OnDestroy() override;

  private:
    engine::Routine UnlockRoutine(Challange chall, engine::Handle<engine::UILabel> itemStar,
                                  engine::Handle<engine::GameObject> starImage);
    void FlyStar(engine::GameObject* to);
    bool unlocking_ = false;
};
