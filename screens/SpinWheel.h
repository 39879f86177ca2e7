#pragma once
// The reward wheel's page: one free spin a day, further spins for a "spin" item or
// for coins. The wheel spins up, turns until the player presses stop, then slows
// down onto a sector picked by the sectors' weights and pays out its items.
//
// A spin that has been paid always pays out: the back key waits while the wheel
// turns, and a page change that hides the wheel mid-spin grants the reward at once.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "services/ProjectParameters.h"

namespace engine {
class Animation;
class GameObject;
class UIButton;
class UIImage;
}  // namespace engine

class SpinWheel : public engine::Component {
  public:
    static constexpr int kSectors = 8;
    static constexpr float kSectorDegrees = 45;

    // How a spin is paid, in the order the wheel tries them.
    enum class Payment { FreeSpin, SpinItem, Coins, Store };
    static Payment PaymentFor(bool freeSpinDue, int spinItems, int coins, int cost);

    // The sector for a draw `r` in [0, TotalWeight): the first whose running sum of
    // weights is above r. A sector of weight 0 is never picked.
    static int TotalWeight(const std::vector<SpinWheelReward>& sectors);
    static int PickSector(const std::vector<SpinWheelReward>& sectors, int r);
    // "Coins + 50, Free spin": each entry's item name, with its amount from 2 on.
    static std::string RewardText(const std::vector<std::string>& items);
    // "seed:50" as key and amount; false when the entry is not of that shape.
    static bool ParseEntry(const std::string& entry, std::string& key, int& amount);

    // The price the live label "SpinCost" shows, and the text of the last win that
    // "LastReward" shows.
    static engine::PerGame<int> shownSpinCost;
    static engine::PerGame<std::string> lastReward;
    // The wheel of the running game is turning for a paid spin (the back key waits).
    static bool AnyTurning();

    engine::Handle<engine::UIButton> spinButton;
    engine::Handle<engine::UIButton> stopButton;
    engine::Handle<engine::GameObject> freeCounter;
    engine::Handle<engine::GameObject> spincost;
    engine::Handle<engine::GameObject> locker;
    engine::Handle<engine::UIImage> rewardIcon;
    engine::Handle<engine::GameObject> wheel;
    engine::Handle<engine::Animation> cursor;
    std::string cursorClipName;
    // The sectors' pictures, Icon0 .. Icon7 under the wheel.
    std::vector<engine::Handle<engine::UIImage>> icons;

    float speed = 20;  // degrees per second
    int spinCost = 30;
    int maxSpeed = 280;
    int target = 0;
    float target_angle = 0;
    float current_angle = 0;
    float intrigue = 0;

    void Spin();
    void UpdateCounters();
    bool turning() const { return paid_ && !granted_; }
    // The wheel's angle in degrees, in [0, 360).
    float WheelAngle() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine SpinRoutine();
    bool Pay();
    void ChooseTarget();
    void Grant(bool showPage);
    void ShowCounter();
    void SetWheelAngle(float degrees);
    static engine::Animation* Anim(const engine::Handle<engine::UIButton>& button);

    engine::RoutineRef routine_;
    // The wheel's own numbers: a spin never changes the game's random sequence.
    engine::RandomSource random_;
    bool paid_ = false;
    bool granted_ = false;
    bool targetChosen_ = false;
    bool stop_ = false;
};
