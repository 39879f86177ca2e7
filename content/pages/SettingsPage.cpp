// "Settings": the player's choices, over the hub or the paused level: the music and
// sound volumes, the mute switch, full screen, fewer flashes, and the language.
#include <string>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIToggle.h"
#include "screens/CPanel.h"
#include "screens/LanguagesDropdownMenu.h"
#include "screens/SliderValueFromMemory.h"
#include "services/AudioAssistant.h"
#include "services/ReduceFlashing.h"

using engine::GameObject;

namespace {

// The mute switch shows the audio service's state whenever the page opens, since the
// other mute buttons of the game may have changed it meanwhile.
class MuteSwitchState : public engine::Component {
  protected:
    void OnEnable() override {
        auto* toggle = gameObject().GetComponent<engine::UIToggle>();
        const AudioAssistant* audio = AudioAssistant::main.get();
        if (toggle && audio) toggle->SetIsOnWithoutNotify(audio->mute);
    }
};

// The switch shows the stored choice whenever the page opens.
class ReduceFlashingSwitchState : public engine::Component {
  protected:
    void OnEnable() override {
        if (auto* toggle = gameObject().GetComponent<engine::UIToggle>())
            toggle->SetIsOnWithoutNotify(ReduceFlashing::On());
    }
};

// The full-screen switch shows the window as it is, since F11 changes it too.
class FullScreenSwitchState : public engine::Component {
  protected:
    void OnEnable() override {
        auto* toggle = gameObject().GetComponent<engine::UIToggle>();
        if (toggle && engine::Runtime::HasCurrent())
            toggle->SetIsOnWithoutNotify(engine::Runtime::Current().backend().IsFullscreen());
    }
};

void Caption(GameObject* body, const std::string& name, const std::string& phrase, float y) {
    auto* caption = UiStyle::Text(body, name, "", TextStyle::Heading, {480, 56});
    caption->color = UiColor::Ink;
    caption->fontSize = 36;
    UiStyle::Place(caption->gameObject(), {0.5f, 1}, {0, y}, {480, 56}, {0.5f, 0.5f});
    PageKit::Phrase(caption, phrase);
}

engine::UIToggle* SwitchRow(GameObject* body, const std::string& name, const std::string& phrase,
                            float y) {
    auto* caption = UiStyle::Text(body, name + "Caption", "", TextStyle::Heading, {300, 56});
    caption->color = UiColor::Ink;
    caption->fontSize = 36;
    UiStyle::Place(caption->gameObject(), {0.5f, 1}, {-80, y}, {300, 56}, {0.5f, 0.5f});
    PageKit::Phrase(caption, phrase);
    engine::UIToggle* toggle = UiStyle::Switch(body, name);
    UiStyle::Place(toggle->gameObject(), {0.5f, 1}, {150, y}, {140, 68}, {0.5f, 0.5f});
    return toggle;
}

void VolumeSlider(GameObject* body, const std::string& name, const std::string& key, float y,
                  void (AudioAssistant::*change)(float)) {
    engine::UISlider* slider = UiStyle::Slider(body, name, {440, 56}, 0, 1);
    UiStyle::Place(slider->gameObject(), {0.5f, 1}, {0, y}, {440, 56}, {0.5f, 0.5f});
    slider->gameObject().AddComponent<SliderValueFromMemory>()->key = key;
    slider->onValueChanged.Add([change](float v) {
        if (AudioAssistant* audio = AudioAssistant::main.get()) (audio->*change)(v);
    });
}

}  // namespace

void BuildSettingsPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Settings", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 1080}, "-");
    PageKit::Phrase(PageKit::Title(card), "settings_title");
    GameObject* body = card->FindChild("Body");

    Caption(body, "MusicCaption", "settings_music", -130);
    VolumeSlider(body, "MusicVolume", "Music Volume", -195, &AudioAssistant::ChangeMusicVolume);
    Caption(body, "SoundCaption", "settings_sound", -275);
    VolumeSlider(body, "SoundVolume", "SFX Volume", -340, &AudioAssistant::ChangeSFXVolume);

    engine::UIToggle* mute = SwitchRow(body, "Mute", "settings_mute", -420);
    mute->gameObject().AddComponent<MuteSwitchState>();
    mute->onValueChanged.Add([](bool on) {
        AudioAssistant* audio = AudioAssistant::main.get();
        if (audio && audio->mute != on) audio->MuteButton();
    });
    engine::UIToggle* fullScreen = SwitchRow(body, "FullScreen", "settings_full_screen", -505);
    fullScreen->gameObject().AddComponent<FullScreenSwitchState>();
    fullScreen->onValueChanged.Add([](bool on) {
        if (engine::Runtime::HasCurrent()) engine::Runtime::Current().backend().SetFullscreen(on);
    });

    engine::UIToggle* calm = SwitchRow(body, "ReduceFlashing", "settings_reduce_flashing", -590);
    calm->gameObject().AddComponent<ReduceFlashingSwitchState>();
    calm->onValueChanged.Add([](bool on) { ReduceFlashing::Set(on); });

    Caption(body, "LanguageCaption", "settings_language", -675);
    engine::UIDropdown* language = UiStyle::Dropdown(body, "Language", {440, 88});
    UiStyle::Place(language->gameObject(), {0.5f, 1}, {0, -750}, {440, 88}, {0.5f, 0.5f});
    language->gameObject().AddComponent<LanguagesDropdownMenu>();

    auto* done = UiStyle::Button(body, "Close", "", ButtonStyle::Green, {380, 110}, Icon::Check);
    UiStyle::Place(done->gameObject(), {0.5f, 0}, {0, 80}, {380, 110}, {0.5f, 0.5f});
    PageKit::Phrase(PageKit::Caption(done), "button_done");
    // Back to the page that opened it: the main menu or the pause page.
    PageKit::OnClick(done, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });

    // Over the main menu or the paused level, which stay as they are below it.
    auto& page = kit.AddPage("Settings", {"Settings"});
    for (const char* below : {"MainMenu", "FieldHud"})
        if (GameObject* o = kit.root().FindChild(below))
            if (CPanel* p = o->GetComponent<CPanel>()) page.ignoring_panels.emplace_back(p);
}
