#pragma once
// The goal and the limit of a level as the pages show them: a summary of a level that
// is not running yet (the level's card, a challenge row), the goal and limit
// sentences, the colour counters with their icons, and masks that show a piece of a
// page only for some goals or limits.
#include <array>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/LocalizationAssistant.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class ColorTargetLevel;

// Every goal kind and limit kind by name, in their enumeration order.
const std::vector<std::string>& TargetNames();
const std::vector<std::string>& LimitationNames();

// The goal summary of level `level` from the level registry: shows the first child
// whose name holds the goal's name ("Jelly", "SugarDrop" ...) with its number.
class TargetControl : public engine::Component {
  public:
    int level = 0;
    engine::Handle<engine::UILabel> Jelly, Block, None, Surger, Lucky, Honey, Jam;
    engine::Handle<ColorTargetLevel> color;

    void setLevelID(int id) { level = id; }
    void Load();
};

// The goal sentence ("Clear the jelly: 12") on its own text, and the limit sentence on
// `limitDes`, for the current level.
class TargetDescriptionDisplay : public engine::Component, public INeedLocalization {
  public:
    engine::Handle<engine::UILabel> text;  // found on waking
    engine::Handle<engine::UILabel> limitDes;

    void Refresh();
    std::vector<std::string> RequriedLocalizationKeys() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};

// Six colour icons and counters: an icon shows exactly when its colour is asked for.
class ColorTargetLevel : public engine::Component {
  public:
    std::array<engine::Handle<engine::GameObject>, 6> items;
    std::array<engine::Handle<engine::UILabel>, 6> counters;
    int z = 0;
    int level = 0;

    void setLevelID(int id) { level = id; }
    // From the registered level `level`.
    void Load();
    // Writes the counts (shown exactly when above 0).
    static void Show(const std::array<int, 6>& counts,
                     const std::array<engine::Handle<engine::GameObject>, 6>& items,
                     const std::array<engine::Handle<engine::UILabel>, 6>& counters);
    // Show would change nothing.
    static bool Shown(const std::array<int, 6>& counts,
                      const std::array<engine::Handle<engine::GameObject>, 6>& items,
                      const std::array<engine::Handle<engine::UILabel>, 6>& counters);
};

class ModeMask;

// The colour counters of the current level's description (the level's start card),
// every frame while `active`.
class ColorTargetPopupStart : public engine::Component {
  public:
    std::array<engine::Handle<engine::GameObject>, 6> items;
    std::array<engine::Handle<engine::UILabel>, 6> counters;
    engine::Handle<ModeMask> modeMask;  // found on waking
    int z = 0;
    bool active = true;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// The colours still to collect in the running level (the level's bar). The icons are
// named "ColorTargetItem" + colour name: collected chips fly to them.
class ColorTargetBar : public engine::Component {
  public:
    std::array<engine::Handle<engine::GameObject>, 6> items;
    std::array<engine::Handle<engine::UILabel>, 6> counters;
    engine::Handle<ModeMask> modeMask;  // found on waking
    int z = 0;
    bool active = true;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  public:
    bool IsIdle() const override;
};

// Shows its own object exactly when a level is current and its goal is listed;
// checked when enabled and whenever a page is shown.
class ModeMask : public engine::Component {
  public:
    std::vector<FieldTarget> visibleMask;

    void Refresh();
    void SetVisible(bool v);
    bool Matches() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};

// Shows its direct children exactly when a level is current and its limit is listed.
class LimitationMask : public engine::Component {
  public:
    std::vector<Limitation> visibleMask;

    void Refresh();
    void SetVisible(bool v);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};

// Shows the first child whose name holds the current level's goal name.
class TargetDialogControl : public engine::Component {
  protected:
    void OnEnable() override;
};
