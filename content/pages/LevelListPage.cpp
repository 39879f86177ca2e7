// "LevelList": the story map. The scenery and the level buttons are the map's own world
// (LevelMap); the page adds a bar on top with the way back, the stars and coins and
// the player's avatar, and the reward wheel's button below it. Nothing else of the page
// takes the pointer, so presses reach the map.
#include "content/BoosterArt.h"
#include "content/MapArt.h"
#include "content/MapTemplates.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/HubBar.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "screens/LevelMap.h"

using engine::Color;
using engine::GameObject;

void BuildLevelListPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("LevelList", PanelMotion::Fade);
    content::RegisterMapArt();
    auto* map = panel->AddComponent<LevelMap>();
    engine::Runtime& runtime = panel->runtime();
    for (const std::string& name : content::RegisterMapLocations(content::StoryLevelCount()))
        if (GameObject* prototype = runtime.Prototype(name))
            map->locations.emplace_back(prototype->GetComponent<MapLocation>());

    // The bar: a soft shade under the counters so they read on any scenery.
    auto* bar = UiStyle::Image(panel, "Bar", "", {720, 150});
    bar->color = Color::Hex(0x160c36, 0.45f);
    bar->raycastTarget = false;
    UiStyle::Place(bar->gameObject(), {0.5f, 1}, {0, 0}, {720, 150}, {0.5f, 1});
    bar->gameObject().GetComponent<engine::RectTransform>()->SetAnchors({0, 1}, {1, 1});

    auto* back = UiStyle::RoundButton(panel, "Back", Icon::Home, ButtonStyle::Blue, 100);
    UiStyle::Place(back->gameObject(), {0, 1}, {70, -75}, {100, 105}, {0.5f, 0.5f});
    PageKit::OnClick(back, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("MainMenu");
    });
    auto* stars = CounterPod(panel, "Stars", Icon::Star, {0, 1}, {250, -75});
    PageKit::Value(stars, "{n}", {{"n", "TotalStar"}});
    auto* avatar = AvatarBadge(panel, "Avatar", 96);
    UiStyle::Place(avatar->gameObject(), {0.5f, 1}, {60, -75}, {96, 96}, {0.5f, 0.5f});
    auto* coins = CounterPod(panel, "Coins", Icon::Coin, {1, 1}, {-130, -75});
    coins->gameObject().AddComponent<ItemCounter>()->itemID = "seed";

    // The reward wheel, for the day's free spin or a paid one.
    content::RegisterBoosterArt();
    auto* wheel = UiStyle::Image(panel, "Wheel", content::ItemIcon("spin"), {100, 100});
    UiStyle::Place(wheel->gameObject(), {1, 1}, {-70, -205}, {100, 100}, {0.5f, 0.5f});
    auto* spin = wheel->gameObject().AddComponent<engine::UIButton>();
    PageKit::OnClick(spin, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("SpinWheel");
    });

    auto& page = kit.AddPage("LevelList", {"LevelList"});
    page.soundtrack = "Map";
    page.setTimeScale = true;
    page.timeScale = 1;
}
