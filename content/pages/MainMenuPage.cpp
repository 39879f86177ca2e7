// "MainMenu": the hub the game opens on and returns to. The name, the stars and coins
// the player has, a big play button for the level reached, the sound switch, the
// settings and the way out. "Exit" asks before the game closes.
#include <cmath>
#include <string>

#include "content/BoardArt.h"
#include "content/PageKit.h"
#include "content/PromotedApps.h"
#include "content/UiStyle.h"
#include "content/pages/CandyTitle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIToggle.h"
#include "profile/ItemCounter.h"
#include "screens/MainMenuManager.h"
#include "services/AudioAssistant.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace {

// The stored volumes' defaults: what the switch brings back when both were turned down.
constexpr float kMusicLevel = 0.5f;
constexpr float kSoundLevel = 1.0f;

bool SoundOn() {
    const AudioAssistant* audio = AudioAssistant::main.get();
    if (audio && audio->mute) return false;
    return AudioAssistant::musicVolume() > 0 || AudioAssistant::sfxVolume() > 0;
}

// Off mutes everything; on lifts the mute and, if both sources were turned down on
// the pause card, brings them back to their usual levels.
void SetSoundOn(bool on) {
    AudioAssistant* audio = AudioAssistant::main.get();
    if (!audio) return;
    if (audio->mute == on) audio->MuteButton();
    if (on && AudioAssistant::musicVolume() <= 0 && AudioAssistant::sfxVolume() <= 0) {
        audio->ChangeMusicVolume(kMusicLevel);
        audio->ChangeSFXVolume(kSoundLevel);
    }
}

MainMenuManager* Menu() {
    return MainMenuManager::instane.get();
}

// Keeps the hub current: the stars recounted, the sound switch in step with the
// audio service. The candies under the name bob in real time.
class MainMenuView : public engine::Component {
  public:
    Handle<engine::UIToggle> sound;
    std::vector<Handle<GameObject>> candies;

  protected:
    void OnEnable() override {
        if (MainMenuManager* menu = Menu()) menu->getTotalStar();
        // The live labels of the hub read the new count.
        ItemCounter::RefreshAll();
        SyncSound();
    }
    void LateUpdate() override {
        SyncSound();
        const float t = static_cast<float>(runtime().unscaledTime());
        for (size_t i = 0; i < candies.size(); ++i)
            if (GameObject* c = candies[i].get()) {
                const float phase = t * 2.4f - 0.7f * static_cast<float>(i);
                c->localPosition.y = 12 * std::sin(phase);  // no tilt, as the title
            }
    }

  private:
    void SyncSound() {
        if (sound->isOn() != SoundOn()) sound->SetIsOnWithoutNotify(SoundOn());
    }
};

// A dark pill at the top with an icon and a number.
engine::UILabel* Counter(GameObject* parent, const char* name, Icon icon, Vec2 anchor, Vec2 at) {
    auto* pod = UiStyle::Image(parent, name, "", {210, 84});
    pod->color = Color::Hex(0x160c36, 0.6f);
    pod->cornerRadius = 42;
    pod->outlineWidth = 3;
    pod->outlineColor = Color::Hex(0xb89cff, 0.45f);
    pod->raycastTarget = false;
    UiStyle::Place(pod->gameObject(), anchor, at, {210, 84}, {0.5f, 0.5f});
    auto* glyph = UiStyle::Image(&pod->gameObject(), "Icon", UiStyle::IconSprite(icon), {70, 70});
    glyph->raycastTarget = false;
    UiStyle::Place(glyph->gameObject(), {0, 0.5f}, {44, 0}, {70, 70}, {0.5f, 0.5f});
    auto* label = UiStyle::Text(&pod->gameObject(), "Count", "0", TextStyle::HudNumber, {120, 64});
    label->fontSize = 40;
    label->shrinkToFit = true;
    UiStyle::Place(label->gameObject(), {0, 0.5f}, {140, 0}, {120, 64}, {0.5f, 0.5f});
    return label;
}

// A round switch: the icon, and a red bar across it while off.
engine::UIToggle* RoundSwitch(GameObject* parent, const char* name, Icon icon, float diameter) {
    const Vec2 size{diameter, diameter * 1.05f};
    GameObject* obj = UiStyle::Box(parent, name, size);
    auto* image = obj->AddComponent<engine::UIImage>();
    image->sprite = UiStyle::RoundSprite(ButtonStyle::Blue);
    auto* toggle = obj->AddComponent<engine::UIToggle>();
    toggle->highlightedColor = {1.06f, 1.06f, 1.06f, 1};
    toggle->pressedColor = {0.85f, 0.85f, 0.85f, 1};
    const float iconSize = diameter * 0.55f;
    auto* glyph = UiStyle::Image(obj, "Icon", UiStyle::IconSprite(icon), {iconSize, iconSize});
    glyph->raycastTarget = false;
    UiStyle::Place(glyph->gameObject(), {0.5f, 0.5f}, {0, diameter * 0.04f}, {iconSize, iconSize});
    auto* slash = UiStyle::Image(obj, "Off", "", {diameter * 0.8f, diameter * 0.11f});
    slash->color = Color::Hex(0xff4a5a);
    slash->cornerRadius = diameter * 0.055f;
    slash->outlineWidth = 3;
    slash->outlineColor = Color::Hex(0x7a1020);
    slash->raycastTarget = false;
    UiStyle::Place(slash->gameObject(), {0.5f, 0.5f}, {0, diameter * 0.04f},
                   {diameter * 0.8f, diameter * 0.11f});
    slash->gameObject().localRotation = -45;
    toggle->offGraphic = &slash->gameObject();
    toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

void BuildExitPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Exit", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {580, 500}, "-");
    PageKit::Phrase(PageKit::Title(card), "exit_title");
    GameObject* body = card->FindChild("Body");
    auto* text = UiStyle::Text(body, "Question", "", TextStyle::Body, {480, 150});
    PageKit::Phrase(text, "exit_question");
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = UiColor::Ink;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -150}, {480, 150}, {0.5f, 0.5f});

    auto* stay = UiStyle::Button(body, "Stay", "", ButtonStyle::Green, {230, 110}, Icon::Play);
    PageKit::Phrase(PageKit::Caption(stay), "button_stay");
    UiStyle::Place(stay->gameObject(), {0.5f, 0}, {-122, 80}, {230, 110}, {0.5f, 0.5f});
    PageKit::OnClick(stay, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("MainMenu");
    });
    auto* quit = UiStyle::Button(body, "Quit", "", ButtonStyle::Red, {230, 110}, Icon::Close);
    PageKit::Phrase(PageKit::Caption(quit), "button_quit");
    UiStyle::Place(quit->gameObject(), {0.5f, 0}, {122, 80}, {230, 110}, {0.5f, 0.5f});
    PageKit::OnClick(quit, [] {
        if (MainMenuManager* menu = Menu()) menu->onQuit();
    });

    // One promoted app to install before leaving, once the feed has one.
    content::AddExitAdvert(panel, body, 172);

    kit.AddPage("Exit", {"MainMenu", "Exit"});
}

}  // namespace

void BuildMainMenuPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("MainMenu", PanelMotion::Fade);
    UiStyle::Sky(panel);
    auto* view = panel->AddComponent<MainMenuView>();

    auto* stars = Counter(panel, "Stars", Icon::Star, {0, 1}, {140, -76});
    PageKit::Value(stars, "{n}", {{"n", "TotalStar"}});
    auto* coins = Counter(panel, "Coins", Icon::Coin, {1, 1}, {-140, -76});
    coins->gameObject().AddComponent<ItemCounter>()->itemID = "seed";
    // Coins buy boosters in the store.
    auto* store = UiStyle::RoundButton(panel, "StoreButton", Icon::Plus, ButtonStyle::Green, 78);
    UiStyle::Place(store->gameObject(), {1, 1}, {-290, -76}, {78, 82}, {0.5f, 0.5f});
    PageKit::OnClick(store, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Store");
    });

    // The bobbing title and candies are the hub's gentle motion: a window may show it at
    // a low frame rate.
    CandyTitle(panel, {0, 330})->ambientMotion = true;
    auto* subtitle = UiStyle::Text(panel, "Subtitle", "", TextStyle::Heading, {500, 60});
    PageKit::Phrase(subtitle, "menu_subtitle");
    subtitle->color = Color::Hex(0xffe7f3);
    subtitle->shadowColor = Color::Hex(0x000000, 0.35f);
    subtitle->shadowOffset = {0, -3};
    UiStyle::Place(subtitle->gameObject(), {0.5f, 0.5f}, {0, 195}, {500, 60});

    // A row of the board's candies, one of each colour.
    GameObject* row = UiStyle::Box(panel, "Candies", {600, 120});
    row->ambientMotion = true;
    UiStyle::Place(*row, {0.5f, 0.5f}, {0, 60}, {600, 120});
    content::RegisterBoardArt();
    for (int i = 0; i < 6; ++i) {
        const std::string sprite = content::ChipSprite(i);
        GameObject* holder = UiStyle::Box(row, sprite, {96, 96});
        UiStyle::Place(*holder, {0.5f, 0.5f}, {(i - 2.5f) * 100, 0}, {96, 96});
        auto* candy = UiStyle::Image(holder, "Candy", sprite, {96, 96});
        candy->raycastTarget = false;
        candy->preserveAspect = true;
        UiStyle::Stretch(candy->gameObject());
        view->candies.emplace_back(&candy->gameObject());
    }

    auto* play = UiStyle::Button(panel, "Play", "", ButtonStyle::Green, {500, 170}, Icon::Play);
    UiStyle::Place(play->gameObject(), {0.5f, 0.5f}, {0, -170}, {500, 170}, {0.5f, 0.5f});
    engine::UILabel* caption = PageKit::Caption(play);
    caption->fontSize = 64;
    PageKit::Phrase(caption, "button_play");
    PageKit::OnClick(play, [] {
        if (MainMenuManager* menu = Menu()) menu->onPlayClick();
    });
    auto* level = UiStyle::Text(panel, "Level", "", TextStyle::Heading, {420, 64});
    level->color = Color::White();
    level->shadowColor = Color::Hex(0x000000, 0.4f);
    level->shadowOffset = {0, -3};
    UiStyle::Place(level->gameObject(), {0.5f, 0.5f}, {0, -300}, {420, 64});
    PageKit::Live(level, "menu_level", {{"n", "ReachedLevel"}});

    view->sound = RoundSwitch(panel, "Sound", Icon::Sound, 116);
    UiStyle::Place(view->sound->gameObject(), {0, 0}, {110, 120}, {116, 122}, {0.5f, 0.5f});
    view->sound->onValueChanged.Add(SetSoundOn);

    auto* settings =
        UiStyle::RoundButton(panel, "Settings", Icon::Settings, ButtonStyle::Blue, 116);
    UiStyle::Place(settings->gameObject(), {0.5f, 0}, {0, 120}, {116, 122}, {0.5f, 0.5f});
    PageKit::OnClick(settings, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Settings");
    });

    auto* exit = UiStyle::RoundButton(panel, "Exit", Icon::Close, ButtonStyle::Red, 116);
    UiStyle::Place(exit->gameObject(), {1, 0}, {-110, 120}, {116, 122}, {0.5f, 0.5f});
    PageKit::OnClick(exit, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Exit");
    });

    // The promoted apps, between the level and the buttons along the bottom.
    content::AddMainMenuTiles(panel, 245);

    auto& page = kit.AddPage("MainMenu", {"MainMenu"});
    page.soundtrack = "Menu";
    page.setTimeScale = true;
    page.timeScale = 1;

    BuildExitPage(kit);
}
