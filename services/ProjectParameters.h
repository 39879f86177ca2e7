#pragma once
// The game-wide tuning values a designer sets on one object of the game scene: chip
// motion, swap speed, board spacing, life refill, the daily reward hour, the music
// ceiling, the spin-wheel sectors and the combo praise lines.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

// One sector of the reward wheel: what it shows and what it gives ("seed:50" ...).
struct SpinWheelReward {
    std::string icon;  // name of the sector's picture
    std::vector<std::string> items;
    int probability = 1;
};

class ProjectParameters : public engine::Component {
  public:
    // A line of combo praise: its text and the sound played with it.
    struct Feedback {
        std::string text;
        std::string audioClipName;
    };

    static constexpr int level_endless = 78;

    // The instance of the running game; empty before it wakes and after it is gone.
    static engine::PerGamePtr<engine::Handle<ProjectParameters>> main;

    float chip_acceleration = 20;
    float chip_max_velocity = 17;
    float swap_duration = 0.2f;
    int refilling_time = 30;  // minutes per life
    int dailyreward_hour = 10;
    int lifes_limit = 5;
    float slot_offset = 0.7f;
    float music_volume_max = 0.4f;
    std::string ios_AppID;
    std::vector<SpinWheelReward> spinWheelRewards;
    std::vector<Feedback> feedbacks;

    // The values of the running game, or the defaults when there is none (plain tests,
    // code that runs before the scene is built).
    static const ProjectParameters& Values();

  protected:
    void Awake() override;
};
