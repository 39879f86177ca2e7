#pragma once
// What the page files build with: panels under the page manager, each with its show
// and hide clips, and the pages that select them.
//
//   void BuildPausePage(PageKit& kit) {
//       GameObject* panel = kit.AddPanel("Pause", PanelMotion::Popup);
//       GameObject* card = kit.PopupCard(panel, {600, 700}, "Paused");
//       ...
//       kit.AddPage("Pause", {"FieldHud", "Pause"}).setTimeScale = true;
//   }
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "screens/DinaLabel.h"
#include "screens/UIAssistant.h"

namespace engine {
class AnimationClip;
class GameObject;
class UIButton;
class UILabel;
}  // namespace engine

// Lays out the visible children of its object in centred rows of three, `step` apart
// (icons that come and go with the goal: the colours still wanted).
class IconRows : public engine::Component {
  public:
    float step = 54;

    bool IsIdle() const override;

  protected:
    void LateUpdate() override;

  private:
    // Each shown child's place, in order.
    template <class F>
    void ForEachPlace(F&& f) const;
};

// How a panel comes and goes. Each names the children its clips move:
//   Fade      the panel as a whole fades
//   Popup     "Dim" fades in, "Card" springs out of the centre (PopupCard makes it)
//   HudBars   "Top" slides down from above the screen, "Bottom" up from below
//   Sweep     "Dim" fades in lightly, "Banner" sweeps in from the left and out right
enum class PanelMotion { Fade, Popup, HudBars, Sweep };

class PageKit {
  public:
    PageKit(engine::GameObject& uiRoot, UIAssistant& ui) : root_(uiRoot), ui_(ui) {}

    // A full-screen panel (hidden until a page shows it) with the clips of `motion`.
    engine::GameObject* AddPanel(const std::string& name, PanelMotion motion);
    // The card of a Popup panel, centred, with a ribbon title when `title` is set.
    engine::GameObject* PopupCard(engine::GameObject* panel, engine::Vec2 size,
                                  const std::string& title);
    UIAssistant::Page& AddPage(const std::string& name, std::initializer_list<const char*> panels);

    engine::GameObject& root() const { return root_; }
    UIAssistant& ui() const { return ui_; }

    // Runs `action` on a click, except while a page transition plays: the page change
    // it asks for would be dropped and leave the game half-way between two pages.
    static void OnClick(engine::UIButton* button, std::function<void()> action);
    // Plays `clip` over and over on `obj` in real time, so a spinner turns on a paused
    // game too.
    static void Loop(engine::GameObject& obj, engine::AnimationClip clip);

    // --- texts: every text of a page is a phrase of the language in use
    // The phrase `key` on `label`.
    static DinaLabel* Phrase(engine::UILabel* label, const std::string& key);
    // The phrase `key` with its placeholders filled by words ({"n", "CurrentLevel"});
    // `timed` refreshes it every 0.2 s of real time (values that change during play).
    static DinaLabel* Live(engine::UILabel* label, const std::string& key,
                           std::vector<DinaLabel::Mask> masks, bool timed = false);
    // The level's title: `levelKey` with {n} the level's number, or on a challenge
    // `challengeKey`, which names it without one.
    static DinaLabel* LevelTitle(engine::UILabel* label, const std::string& levelKey,
                                 const std::string& challengeKey, bool timed = false);
    // A bare value with no words around it: the literal pattern ("{n}") filled by words.
    static DinaLabel* Value(engine::UILabel* label, const std::string& pattern,
                            std::vector<DinaLabel::Mask> masks, bool timed = false);
    // The caption of a button made by UiStyle::Button, and the ribbon title of a card.
    static engine::UILabel* Caption(engine::UIButton* button);
    static engine::UILabel* Title(engine::GameObject* card);

    static constexpr float kShowSeconds = 0.34f;
    static constexpr float kHideSeconds = 0.2f;

  private:
    engine::GameObject& root_;
    UIAssistant& ui_;
};
