// "Pause": the game stands still under it (time scale 0) while its card animates.
// Resume goes back to the board, restart and quit reach the session.
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIToggle.h"
#include "screens/BackKeys.h"
#include "screens/LevelPageLink.h"
#include "screens/TargetControl.h"
#include "services/AudioAssistant.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// The stored volumes' defaults: what a switch turned back on restores.
constexpr float kMusicLevel = 0.5f;
constexpr float kSoundLevel = 1.0f;

// The switches answer to the pause hooks when set, otherwise to the audio service:
// off silences that source, on brings back its usual level.
bool MusicOn() {
    // A hook that is set gives the whole answer; the mute flag and the stored volume are then not
    // read.
    if (LevelPageLink::musicOn) return LevelPageLink::musicOn();
    // Mute and volume are separate states, and either one shows the switch as off. With no
    // AudioAssistant there is no mute flag to ask, so the stored volume alone decides.
    return !(AudioAssistant::main && AudioAssistant::main->mute) &&
           AudioAssistant::musicVolume() > 0;
}
bool SoundOn() {
    if (LevelPageLink::soundOn) return LevelPageLink::soundOn();
    return !(AudioAssistant::main && AudioAssistant::main->mute) && AudioAssistant::sfxVolume() > 0;
}
void SetMusicOn(bool on) {
    if (LevelPageLink::setMusicOn) return LevelPageLink::setMusicOn(on);
    AudioAssistant* audio = AudioAssistant::main.get();
    if (!audio) return;
    // MuteButton is called only while mute is set: a muted service would keep MusicOn false
    // whatever the volume.
    if (on && audio->mute) audio->MuteButton();
    // Turning on keeps a volume that is already above 0: 0.3 stays 0.3, while 0 becomes 0.5.
    // Turning off writes 0, so a 0.3 switched off and on again comes back as 0.5.
    if (!on || AudioAssistant::musicVolume() <= 0) audio->ChangeMusicVolume(on ? kMusicLevel : 0);
}
void SetSoundOn(bool on) {
    if (LevelPageLink::setSoundOn) return LevelPageLink::setSoundOn(on);
    AudioAssistant* audio = AudioAssistant::main.get();
    if (!audio) return;
    if (on && audio->mute) audio->MuteButton();
    // The same rule as for music, with 1.0 as the level restored from 0.
    if (!on || AudioAssistant::sfxVolume() <= 0) audio->ChangeSFXVolume(on ? kSoundLevel : 0);
}

class PauseView : public engine::Component {
  public:
    engine::Handle<engine::UIToggle> music;
    engine::Handle<engine::UIToggle> sound;

  protected:
    // Runs at every opening, so the switches follow changes made elsewhere, such as on the
    // settings page. Both handles are used unchecked and must be filled before the panel is
    // enabled.
    void OnEnable() override {
        // Set without notifying, so that showing the state does not run SetMusicOn and write a
        // volume.
        music->SetIsOnWithoutNotify(MusicOn());
        sound->SetIsOnWithoutNotify(SoundOn());
    }
};

// Builds one row and returns its toggle for the caller to connect. The y is measured from the
// parent's top edge to the row's centre, so lower rows have more negative values.
engine::UIToggle* SwitchRow(GameObject* parent, const char* name, const char* key, Icon icon,
                            float y) {
    GameObject* row = UiStyle::Box(parent, name, {440, 84});
    UiStyle::Place(*row, {0.5f, 1}, {0, y}, {440, 84}, {0.5f, 0.5f});
    auto* badge = UiStyle::Image(row, "Badge", UiStyle::RoundSprite(ButtonStyle::Blue), {72, 76});
    badge->raycastTarget = false;
    // The centre at 36 is half the width of 72, which puts the badge flush with the row's left
    // edge; the label starts at 96, leaving 24 between them.
    UiStyle::Place(badge->gameObject(), {0, 0.5f}, {36, 0}, {72, 76}, {0.5f, 0.5f});
    auto* glyph = UiStyle::Image(&badge->gameObject(), "Icon", UiStyle::IconSprite(icon), {42, 42});
    UiStyle::Place(glyph->gameObject(), {0.5f, 0.5f}, {0, 3}, {42, 42});
    auto* label = UiStyle::Text(row, "Label", "", TextStyle::Heading, {220, 60});
    PageKit::Phrase(label, key);
    label->fontSize = 38;
    label->alignment = engine::TextAnchor::MiddleLeft;
    UiStyle::Place(label->gameObject(), {0, 0.5f}, {96, 0}, {220, 60}, {0, 0.5f});
    auto* toggle = UiStyle::Switch(row, "Switch", {128, 64});
    UiStyle::Place(toggle->gameObject(), {1, 0.5f}, {0, 0}, {128, 64}, {1, 0.5f});
    // A starting look that PauseView replaces with the real state when the panel opens.
    toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

}  // namespace

void BuildPausePage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Pause", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 800}, "-");
    PageKit::Phrase(PageKit::Title(card), "pause_title");
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<PauseView>();

    auto* goal = UiStyle::Text(body, "Goal", "", TextStyle::Body, {500, 90});
    goal->alignment = engine::TextAnchor::MiddleCenter;
    goal->color = UiColor::InkSoft;
    goal->bold = true;
    UiStyle::Place(goal->gameObject(), {0.5f, 1}, {0, -90}, {500, 90}, {0.5f, 0.5f});
    goal->gameObject().AddComponent<TargetDescriptionDisplay>();

    // Rows 100 apart and 84 high leave a gap of 16.
    view->music = SwitchRow(body, "Music", "pause_music", Icon::Music, -190);
    view->sound = SwitchRow(body, "Sound", "pause_sound", Icon::Sound, -290);
    // Connected after SwitchRow has set its starting value, so building the page changes no
    // volume.
    view->music->onValueChanged.Add(SetMusicOn);
    view->sound->onValueChanged.Add(SetSoundOn);

    auto* resume = UiStyle::Button(body, "Resume", "", ButtonStyle::Green, {440, 116}, Icon::Play);
    PageKit::Phrase(PageKit::Caption(resume), "button_resume");
    UiStyle::Place(resume->gameObject(), {0.5f, 0}, {0, 300}, {440, 116}, {0.5f, 0.5f});
    PageKit::OnClick(resume, [] {
        // Resuming is a change of page alone; no session hook is run.
        if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
    });
    // Escape on the pause card resumes.
    resume->gameObject().AddComponent<QuitButton>();

    auto* restart =
        UiStyle::Button(body, "Restart", "", ButtonStyle::Orange, {440, 104}, Icon::Restart);
    PageKit::Phrase(PageKit::Caption(restart), "button_restart");
    UiStyle::Place(restart->gameObject(), {0.5f, 0}, {0, 176}, {440, 104}, {0.5f, 0.5f});
    PageKit::OnClick(restart, [] { LevelPageLink::Run(LevelPageLink::restartLevel, "Field"); });

    auto* quit = UiStyle::Button(body, "Quit", "", ButtonStyle::Red, {440, 104}, Icon::Home);
    PageKit::Phrase(PageKit::Caption(quit), "button_quit_level");
    UiStyle::Place(quit->gameObject(), {0.5f, 0}, {0, 60}, {440, 104}, {0.5f, 0.5f});
    PageKit::OnClick(quit, [] { LevelPageLink::Run(LevelPageLink::quitLevel, "LevelList"); });

    // The settings page, over the paused level; it leads back here.
    auto* settings = UiStyle::RoundButton(card, "Settings", Icon::Settings, ButtonStyle::Blue, 84);
    // Placed on the card, not the body, with its centre 30 in from the corner: half of 84 is 42,
    // so the button sticks out 12 past the right edge.
    UiStyle::Place(settings->gameObject(), {1, 1}, {-30, -30}, {84, 88}, {0.5f, 0.5f});
    PageKit::OnClick(settings, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Settings");
    });

    // FieldHud is listed too, so the board's display stays up behind the card.
    auto& page = kit.AddPage("Pause", {"FieldHud", "Pause"});
    page.setTimeScale = true;
    page.timeScale = 0;
}
