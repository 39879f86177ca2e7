/*
 * Builds the panels and pages of the user interface and the small parts they share. A page file
 * first makes its panels with AddPanel, which attaches the show and hide clips and leaves the
 * panel inactive, then fills them with children bearing the names the clips address, and last
 * calls AddPage, which looks the panels up by name under the root. The text helpers all end in
 * Attach, which puts a DinaLabel on an existing label. Two components, LevelTitleKey and IconRows,
 * check their state in LateUpdate and report themselves idle when nothing has to change.
 */
#include "content/PageKit.h"

#include <memory>

#include "board/LevelProfile.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIFader.h"
#include "screens/CPanel.h"
#include "screens/MainMenuManager.h"
#include "screens/PanelAnimation.h"

using engine::AnimationClip;
using engine::GameObject;
using engine::Interpolation;
using engine::Vec3;

namespace {

// Moves only x, so the authored height of the piece stays.
void PositionX(AnimationClip& clip, const std::string& path,
               std::initializer_list<std::pair<float, float>> keys) {
    engine::AnimationTrack& track =
        clip.AddTrack(path, engine::AnimatedProperty::LocalPosition, Interpolation::Smooth, 0x1);
    for (const auto& [time, x] : keys) track.keys.push_back({time, engine::KeyValue(x)});
}

// Each hide clip starts from the values at which its show clip ends, so a fully shown panel leaves
// without a jump. Change the end of one and the start of the other together.
void Clips(AnimationClip& show, AnimationClip& hide, PanelMotion motion) {
    const float in = PageKit::kShowSeconds, out = PageKit::kHideSeconds;
    const float dim = UiColor::Dim.a;
    switch (motion) {
        case PanelMotion::Fade:
            show.Alpha("", {{0, 0}, {in, 1}}, Interpolation::Smooth);
            hide.Alpha("", {{0, 1}, {out, 0}}, Interpolation::Smooth);
            break;
        case PanelMotion::Popup:
            show.Alpha("Dim", {{0, 0}, {in * 0.7f, dim}}, Interpolation::Smooth);
            // Overshoots: the card reaches 1.06 at about 0.24 s and settles to 1.0 at 0.34 s. Its
            // alpha is full by about 0.15 s, so the spring is seen on a solid card.
            show.Scale("Card", {{0.0f, 0.55f}, {in * 0.7f, 1.06f}, {in, 1.0f}},
                       Interpolation::Smooth);
            show.Alpha("Card", {{0, 0}, {in * 0.45f, 1}}, Interpolation::Smooth);
            hide.Alpha("Dim", {{0, dim}, {out, 0}}, Interpolation::Smooth);
            hide.Scale("Card", {{0.0f, 1.0f}, {out, 0.8f}}, Interpolation::Smooth);
            hide.Alpha("Card", {{0, 1}, {out, 0}}, Interpolation::Smooth);
            break;
        case PanelMotion::HudBars:
            show.PositionY("Top", {{0, 320}, {in, 0}}, Interpolation::Smooth);
            show.PositionY("Bottom", {{0, -240}, {in, 0}}, Interpolation::Smooth);
            hide.PositionY("Top", {{0, 0}, {out, 320}}, Interpolation::Smooth);
            hide.PositionY("Bottom", {{0, 0}, {out, -240}}, Interpolation::Smooth);
            break;
        case PanelMotion::Sweep:
            show.Alpha("Dim", {{0, 0}, {in, dim * 0.5f}}, Interpolation::Smooth);
            // The banner runs past the centre to x 30 at about 0.41 s and rests at 0.51 s, so this
            // clip outlasts kShowSeconds. The hide clip likewise takes 0.3 s, not kHideSeconds.
            PositionX(show, "Banner", {{0, -1100}, {in * 1.2f, 30}, {in * 1.5f, 0}});
            hide.Alpha("Dim", {{0, dim * 0.5f}, {out * 1.5f, 0}}, Interpolation::Smooth);
            PositionX(hide, "Banner", {{0, 0}, {out * 1.5f, 1100}});
            break;
    }
    // Comes after the last key of either clip; AddPanel then hands them over as const.
    show.Finish();
    hide.Finish();
}

}  // namespace

GameObject* PageKit::AddPanel(const std::string& name, PanelMotion motion) {
    GameObject* panel = root_.runtime().CreateObject(name, &root_);
    UiStyle::Stretch(*panel);
    // Fade changes the alpha of the whole panel, so the fader sits on the panel itself. A Popup
    // fades its card instead, and PopupCard adds the fader there.
    if (motion == PanelMotion::Fade) panel->AddComponent<engine::UIFader>();
    // The clip player first: the panel takes it from its object when it wakes.
    auto* anim = panel->AddComponent<PanelAnimation>();
    AnimationClip show(name + ".Show"), hide(name + ".Hide");
    Clips(show, hide, motion);
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(show)), "Show");
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(hide)), "Hide");
    auto* cpanel = panel->AddComponent<CPanel>();
    // These are the names the clips were added under, not the clips' own names, which carry the
    // panel's name in front.
    cpanel->show = "Show";
    cpanel->hide = "Hide";
    // Only the clips of these two motions have a "Dim" track. Made before the caller adds the card
    // or banner, the dim comes earlier among the panel's children.
    if (motion == PanelMotion::Popup || motion == PanelMotion::Sweep) UiStyle::Dim(panel);
    panel->SetActive(false);
    return panel;
}

GameObject* PageKit::PopupCard(GameObject* panel, engine::Vec2 size, const std::string& title) {
    // The name is fixed: the Popup clips scale and fade the child called "Card".
    GameObject* card = UiStyle::Card(panel, "Card", size, title);
    card->AddComponent<engine::UIFader>();
    return card;
}

UIAssistant::Page& PageKit::AddPage(const std::string& name,
                                    std::initializer_list<const char*> panels) {
    UIAssistant::Page page;
    page.name = name;
    for (const char* panelName : panels) {
        // The panel must already exist. A name that is not found, or an object with no CPanel, is
        // left out of the page without a message.
        GameObject* obj = root_.FindChild(panelName);
        CPanel* panel = obj ? obj->GetComponent<CPanel>() : nullptr;
        if (panel) page.panels.emplace_back(panel);
    }
    ui_.pages.push_back(std::move(page));
    // Refers to the element inside ui_.pages. Set the page's options through it at once, since
    // adding another page may move the elements.
    return ui_.pages.back();
}

namespace {

DinaLabel* Attach(engine::UILabel* label, bool localized, const std::string& pattern,
                  std::vector<DinaLabel::Mask> masks, bool timed) {
    auto* live = label->gameObject().AddComponent<DinaLabel>();
    // The flag also picks the field that takes the pattern below: `key` for a phrase to look up in
    // the language, `text` for a literal.
    live->localized = localized;
    (localized ? live->key : live->text) = pattern;
    live->masks = std::move(masks);
    live->update = timed;
    // Built under an active parent, the label woke before it knew its pattern.
    if (live->isActiveAndEnabled()) live->UpdateLabel();
    return live;
}

}  // namespace

DinaLabel* PageKit::Phrase(engine::UILabel* label, const std::string& key) {
    return Attach(label, true, key, {}, false);
}

DinaLabel* PageKit::Live(engine::UILabel* label, const std::string& key,
                         std::vector<DinaLabel::Mask> masks, bool timed) {
    return Attach(label, true, key, std::move(masks), timed);
}

namespace {

// Names a challenge as a challenge: "Level {n}" would read "Level " there, since a
// challenge has no number of the story's.
class LevelTitleKey : public engine::Component, public INeedLocalization {
  public:
    // A handle, not a bare pointer, as the label may be gone by the time LateUpdate asks for it.
    engine::Handle<DinaLabel> label;
    std::string levelKey, challengeKey;

    // Reports both keys, whichever is on show, since a change of level can call for the other one.
    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {levelKey, challengeKey};
    }
    bool IsIdle() const override {
        // Must compare the same value as LateUpdate does, with 0 standing for no profile;
        // otherwise a change of level could pass while the component counts as idle.
        return (LevelProfile::main ? LevelProfile::main->level : 0) == shownFor_;
    }

  protected:
    void LateUpdate() override {
        const int level = LevelProfile::main ? LevelProfile::main->level : 0;
        if (level == shownFor_) return;
        // Noted before the checks below, so that with the label gone the component still turns
        // idle instead of trying again each frame.
        shownFor_ = level;
        DinaLabel* l = label.get();
        if (!l) return;
        const std::string& key = MainMenuManager::isLevelChallange(level) ? challengeKey : levelKey;
        // Going from one story level to another keeps the key, so nothing is rebuilt here; only a
        // step between story level and challenge gets past this line.
        if (l->key == key) return;
        l->key = key;
        l->UpdateLabel();
    }

  private:
    // Differs from 0, the level assumed without a profile, so the first LateUpdate picks a key
    // even then.
    int shownFor_ = -1;
};

}  // namespace

DinaLabel* PageKit::LevelTitle(engine::UILabel* label, const std::string& levelKey,
                               const std::string& challengeKey, bool timed) {
    // The title begins with the story key; the component added below swaps it in its first
    // LateUpdate if the level is a challenge.
    DinaLabel* live = Live(label, levelKey, {{"n", "CurrentLevel"}}, timed);
    if (!live) return nullptr;
    auto* pick = label->gameObject().AddComponent<LevelTitleKey>();
    pick->label = live;
    pick->levelKey = levelKey;
    pick->challengeKey = challengeKey;
    return live;
}

DinaLabel* PageKit::Value(engine::UILabel* label, const std::string& pattern,
                          std::vector<DinaLabel::Mask> masks, bool timed) {
    return Attach(label, false, pattern, std::move(masks), timed);
}

// Depends on the child path "Face/Label". Gives null when the button has no such label, so the
// caller has to check.
engine::UILabel* PageKit::Caption(engine::UIButton* button) {
    GameObject* face = button->gameObject().FindDescendant("Face/Label");
    return face ? face->GetComponent<engine::UILabel>() : nullptr;
}

engine::UILabel* PageKit::Title(GameObject* card) {
    GameObject* title = card->FindDescendant("Ribbon/Title");
    return title ? title->GetComponent<engine::UILabel>() : nullptr;
}

// LateUpdate and IsIdle both take the places from here, so the rows count as idle exactly when
// LateUpdate would have nothing to move.
template <class F>
void IconRows::ForEachPlace(F&& f) const {
    std::vector<GameObject*> shown;
    for (int i = 0; i < gameObject().childCount(); ++i)
        if (gameObject().GetChild(i)->activeSelf()) shown.push_back(gameObject().GetChild(i));
    const int n = static_cast<int>(shown.size());
    // Rounds up: 5 shown icons need (5 + 2) / 3 = 2 rows, and none need 0.
    const int rows = (n + 2) / 3;
    for (int i = 0; i < n; ++i) {
        const int row = i / 3, inRow = std::min(3, n - row * 3);
        // Centres each row on its own count. With 5 icons and step 54 the first row lies at x -54,
        // 0 and 54, y 28.35; the second holds two, at x -27 and 27, y -28.35.
        const float x = (i % 3 - (inRow - 1) / 2.0f) * step;
        const float y = ((rows - 1) / 2.0f - row) * step * 1.05f;
        // A shown child without a RectTransform is not moved but still uses up its place.
        if (auto* rt = shown[i]->GetComponent<engine::RectTransform>()) f(*rt, engine::Vec2{x, y});
    }
}

void IconRows::LateUpdate() {
    ForEachPlace([](engine::RectTransform& rt, engine::Vec2 at) {
        // Writes only on a difference, so settled icons are not touched every frame.
        if (rt.anchoredPosition() != at) rt.SetAnchoredPosition(at);
    });
}

bool IconRows::IsIdle() const {
    // Stays true when no child is shown, so an empty grid is idle.
    bool placed = true;
    ForEachPlace([&placed](const engine::RectTransform& rt, engine::Vec2 at) {
        placed = placed && rt.anchoredPosition() == at;
    });
    return placed;
}

void PageKit::OnClick(engine::UIButton* button, std::function<void()> action) {
    button->onClick.Add([action = std::move(action)] {
        // Tested at the moment of the click, not when the handler is added. A click during a
        // transition is dropped, not kept for later.
        if (CPanel::uiAnimation > 0) return;
        action();
    });
}

// Takes the clip by value because it sets the wrap mode on it and then gives it away.
void PageKit::Loop(GameObject& obj, AnimationClip clip) {
    clip.wrapMode = engine::WrapMode::Loop;
    clip.Finish();
    auto* anim = obj.AddComponent<engine::Animation>();
    anim->useUnscaledTime = true;
    // Must be read before the move below empties `clip`. AddClip gets no separate name there, so
    // the clip's own name is what the player looks for.
    anim->clip = clip.name;
    anim->AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
    anim->playAutomatically = true;
}
