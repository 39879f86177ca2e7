// "MainMenu": the hub the game opens on and returns to. The name, the stars and coins
// the player has, the ways to play (the story map, the endless level, the challenges),
// the sound switch, the settings, the store, the leaderboard and the way out. "Exit"
// asks before the game closes.
#include <cmath>
#include <string>

#include "content/BoardArt.h"
#include "content/PageKit.h"
#include "content/PromotedApps.h"
#include "content/UiStyle.h"
#include "content/pages/CandyTitle.h"
#include "content/pages/HubBar.h"
#include "content/pages/Pages.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIToggle.h"
#include "profile/ItemCounter.h"
#include "screens/FreeCoin.h"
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
    Handle<GameObject> candyRow, appTiles;
    Handle<engine::UIButton> endless, challenge, store;

  protected:
    void OnEnable() override {
        if (MainMenuManager* menu = Menu()) menu->getTotalStar();
        // The live labels of the hub read the new count.
        ItemCounter::RefreshAll();
        SyncSound();
        // What the game does not have yet cannot be pressed.
        if (engine::UIButton* b = endless.get())
            b->interactable = MainMenuManager::HasEndlessLevel();
        const auto has = [](const char* page) {
            return UIAssistant::main && UIAssistant::main->HasPage(page);
        };
        if (engine::UIButton* b = challenge.get()) b->interactable = has("ChallengePanel");
        if (engine::UIButton* b = store.get()) b->interactable = has("Store");
    }
    void LateUpdate() override {
        SyncSound();
        // The promoted apps, once there are some, take the candies' place.
        if (GameObject* row = candyRow.get()) {
            const bool apps = AnyTileShown();
            if (row->activeSelf() == apps) row->SetActive(!apps);
        }
        const float t = static_cast<float>(runtime().unscaledTime());
        for (size_t i = 0; i < candies.size(); ++i)
            if (GameObject* c = candies[i].get()) {
                const float phase = t * 2.4f - 0.7f * static_cast<float>(i);
                c->localPosition.y = 12 * std::sin(phase);  // no tilt, as the title
            }
    }

  private:
    bool AnyTileShown() const {
        const GameObject* tiles = appTiles.get();
        if (!tiles) return false;
        for (int i = 0; i < tiles->childCount(); ++i)
            if (tiles->GetChild(i)->activeSelf()) return true;
        return false;
    }
    void SyncSound() {
        if (sound->isOn() != SoundOn()) sound->SetIsOnWithoutNotify(SoundOn());
    }
};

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

// A big candy button of the hub: a mode to play.
engine::UIButton* ModeButton(GameObject* panel, const char* name, const char* phrase,
                             ButtonStyle style, Vec2 size, Icon icon, float y, int fontSize) {
    auto* button = UiStyle::Button(panel, name, "", style, size, icon);
    UiStyle::Place(button->gameObject(), {0.5f, 0.5f}, {0, y}, size, {0.5f, 0.5f});
    engine::UILabel* caption = PageKit::Caption(button);
    caption->fontSize = fontSize;
    PageKit::Phrase(caption, phrase);
    return button;
}

}  // namespace

void BuildMainMenuPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("MainMenu", PanelMotion::Fade);
    UiStyle::Sky(panel);
    auto* view = panel->AddComponent<MainMenuView>();

    auto* stars = CounterPod(panel, "Stars", Icon::Star, {0, 1}, {140, -76});
    PageKit::Value(stars, "{n}", {{"n", "TotalStar"}});
    auto* coins = CounterPod(panel, "Coins", Icon::Coin, {1, 1}, {-140, -76});
    coins->gameObject().AddComponent<ItemCounter>()->itemID = "seed";
    // Coins buy boosters in the store.
    auto* store = UiStyle::RoundButton(panel, "StoreButton", Icon::Plus, ButtonStyle::Green, 78);
    UiStyle::Place(store->gameObject(), {1, 1}, {-290, -76}, {78, 82}, {0.5f, 0.5f});
    PageKit::OnClick(store, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Store");
    });

    // Coins for a video, while one is ready.
    auto* video = UiStyle::RoundButton(panel, "FreeCoin", Icon::Play, ButtonStyle::Orange, 78);
    UiStyle::Place(video->gameObject(), {1, 1}, {-60, -170}, {78, 82}, {0.5f, 0.5f});
    PageKit::OnClick(video, [] {
        if (FreeCoin* offer = FreeCoin::main.get()) offer->onCLick();
    });
    video->gameObject().SetActive(false);
    if (FreeCoin* offer = FreeCoin::main.get()) offer->freeCoin_MainMenu = &video->gameObject();

    auto* avatar = AvatarBadge(panel, "Avatar", 100);
    UiStyle::Place(avatar->gameObject(), {0.5f, 1}, {-45, -76}, {100, 100}, {0.5f, 0.5f});

    // The bobbing title and candies are the hub's gentle motion: a window may show it at
    // a low frame rate.
    CandyTitle(panel, {0, 380})->ambientMotion = true;
    auto* subtitle = UiStyle::Text(panel, "Subtitle", "", TextStyle::Heading, {500, 60});
    PageKit::Phrase(subtitle, "menu_subtitle");
    subtitle->color = Color::Hex(0xffe7f3);
    subtitle->shadowColor = Color::Hex(0x000000, 0.35f);
    subtitle->shadowOffset = {0, -3};
    UiStyle::Place(subtitle->gameObject(), {0.5f, 0.5f}, {0, 245}, {500, 60});

    // A row of the board's candies, one of each colour.
    GameObject* row = UiStyle::Box(panel, "Candies", {600, 120});
    row->ambientMotion = true;
    view->candyRow = row;
    UiStyle::Place(*row, {0.5f, 0.5f}, {0, 130}, {600, 120});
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

    auto* story = ModeButton(panel, "Story", "button_story", ButtonStyle::Green, {500, 160},
                             Icon::Play, -5, 60);
    PageKit::OnClick(story, [] {
        if (MainMenuManager* menu = Menu()) menu->onStoryClick();
    });
    auto* level = UiStyle::Text(panel, "Level", "", TextStyle::Heading, {420, 56});
    level->color = Color::White();
    level->shadowColor = Color::Hex(0x000000, 0.4f);
    level->shadowOffset = {0, -3};
    UiStyle::Place(level->gameObject(), {0.5f, 0.5f}, {0, -95}, {420, 56});
    PageKit::Live(level, "menu_level", {{"n", "ReachedLevel"}});
    auto* endless = ModeButton(panel, "Endless", "button_endless", ButtonStyle::Orange, {440, 120},
                               Icon::Restart, -195, 46);
    PageKit::OnClick(endless, [] {
        if (MainMenuManager* menu = Menu()) menu->onEndlessClick();
    });
    view->endless = endless;
    auto* challenge = ModeButton(panel, "Challenge", "button_challenge", ButtonStyle::Purple,
                                 {440, 120}, Icon::Star, -315, 46);
    // The challenge page opens from its button itself.
    PageKit::OnClick(challenge, [] {
        if (MainMenuManager* menu = Menu()) menu->onChallengeClick();
        if (UIAssistant::main) UIAssistant::main->ShowPage("ChallengePanel");
    });
    view->challenge = challenge;

    // The row along the bottom, over the menus' banner: sound, settings, store,
    // leaderboard, quit.
    constexpr float kRound = 104, kBottom = 175;
    view->sound = RoundSwitch(panel, "Sound", Icon::Sound, kRound);
    UiStyle::Place(view->sound->gameObject(), {0.5f, 0}, {-260, kBottom}, {kRound, kRound * 1.05f},
                   {0.5f, 0.5f});
    view->sound->onValueChanged.Add(SetSoundOn);
    struct Round {
        const char* name;
        Icon icon;
        ButtonStyle style;
        float x;
    };
    const Round rounds[] = {{"Settings", Icon::Settings, ButtonStyle::Blue, -130},
                            {"Store", Icon::Coin, ButtonStyle::Orange, 0},
                            {"Leaderboard", Icon::List, ButtonStyle::Green, 130},
                            {"Quit", Icon::Close, ButtonStyle::Red, 260}};
    for (const Round& r : rounds) {
        auto* button = UiStyle::RoundButton(panel, r.name, r.icon, r.style, kRound);
        UiStyle::Place(button->gameObject(), {0.5f, 0}, {r.x, kBottom}, {kRound, kRound * 1.05f},
                       {0.5f, 0.5f});
        const std::string name = r.name;
        PageKit::OnClick(button, [name] {
            MainMenuManager* menu = Menu();
            if (name == "Leaderboard") {
                if (menu) menu->showLeaderBoard();
                return;
            }
            if (!UIAssistant::main) return;
            if (name == "Quit")
                UIAssistant::main->ShowPage("Exit");
            else
                UIAssistant::main->ShowPage(name);
        });
        if (name == "Store") view->store = button;
    }

    // The promoted apps, in the candies' row.
    view->appTiles = content::AddMainMenuTiles(panel, 770, &story->gameObject());

    auto& page = kit.AddPage("MainMenu", {"MainMenu"});
    page.soundtrack = "Menu";
    page.setTimeScale = true;
    page.timeScale = 1;

    BuildExitPage(kit);
}
