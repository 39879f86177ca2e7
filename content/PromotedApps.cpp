/*
 * Builds the promoted apps' parts of the game scene: the feed loader, the tile rows of the main
 * menu and the win card, and the exit page's advert button. The command line options are
 * registered first, and their values are read when the loader is created. Both rows come from one
 * builder, which makes hidden, empty tiles and hands them to the panel component through its list.
 * On the main menu a row component also re-centres the visible tiles each frame and shows one more
 * tile that opens the full list.
 */
#include "content/PromotedApps.h"

#include "ads/AdManager.h"
#include "ads/AppTiles.h"
#include "ads/LoadListAds.h"
#include "content/BoosterArt.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "services/Banner.h"

namespace content {

void RegisterAdsOptions() {
    engine::AppOptions::Register(
        "--feed", true,
        "URL  the promoted apps' feed for this run (https only; \"\" turns it off)");
    engine::AppOptions::Register(
        "--feed-ca", true, "FILE  trust the certificates in FILE for the feed (a test server)");
}

void CreateAdsObjects(engine::Runtime& runtime) {
    // The banner's manager, unless the loader scene made it already.
    AdManager::Instance();
    auto* loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
    // The test is whether the option was given, not whether its text is empty, so an empty address
    // on the command line also takes precedence over the stored one.
    const auto feed = engine::AppOptions::Value("--feed");
    loader->hostName =
        feed ? *feed : engine::SettingsStore::Current().GetString(LoadListAds::kFeedKey, "");
    loader->caFile = engine::AppOptions::Value("--feed-ca").value_or("");
}

namespace {

using engine::Color;
using engine::GameObject;

// Tiles stand kTile + 16 = 128 units apart; the row builder and the menu's re-centring both use
// that step, so change it in both.
constexpr float kTile = 112, kHeight = 124, kIcon = 70;

// A tile's clips: it pops up as its picture appears, gives under the finger, and its
// picture fades out as the win card opens, to pop up again once the tiles refill.
void RegisterTileClips() {
    using engine::AnimationClip;
    using engine::AnimationLibrary;
    using engine::Interpolation;
    // The three clips are registered together, so finding the first one stands for all of them and
    // a second page adds nothing.
    if (AnimationLibrary::Has("AppTile.Show")) return;
    AnimationClip show("Show");
    show.Scale("", {{0.0f, 0.6f}, {0.18f, 1.12f}, {0.32f, 1.0f}}, Interpolation::Smooth);
    AnimationLibrary::Register("AppTile.Show", std::move(show));
    AnimationClip tap("Tap");
    tap.Scale("", {{0.0f, 1.0f}, {0.08f, 0.86f}, {0.2f, 1.06f}, {0.3f, 1.0f}},
              Interpolation::Smooth);
    AnimationLibrary::Register("AppTile.Tap", std::move(tap));
    AnimationClip reset("ResetIcon");
    // The fade addresses the child by the name "Image", so it must match the name given to the
    // tile's picture; the tile itself is held at full size meanwhile.
    reset.Alpha("Image", {{0.0f, 1.0f}, {0.15f, 0.0f}});
    reset.Scale("", {{0.0f, 1.0f}, {0.15f, 1.0f}});
    AnimationLibrary::Register("AppTile.ResetIcon", std::move(reset));
}

// The clips of a tile (or of a page's play button, which pops up as tiles do).
void AddTileClips(GameObject* tile, bool all) {
    RegisterTileClips();
    auto* anim = tile->AddComponent<engine::Animation>();
    anim->useUnscaledTime = true;
    anim->AddClip("AppTile.Show");
    if (!all) return;
    anim->AddClip("AppTile.Tap");
    anim->AddClip("AppTile.ResetIcon");
}

// The yellow "AD" badge in the top right corner of `parent`, `inset` units in.
engine::UIImage* AdBadge(GameObject* parent, float inset) {
    auto* ad = UiStyle::Image(parent, "ad", "", {46, 26});
    ad->color = Color::Hex(0xffd75e);
    ad->cornerRadius = 8;
    ad->raycastTarget = false;
    UiStyle::Place(ad->gameObject(), {1, 1}, {-inset, -inset}, {46, 26}, {1, 1});
    auto* adText = UiStyle::Text(&ad->gameObject(), "Label", "AD", TextStyle::Body, {46, 26});
    adText->fontSize = 18;
    adText->bold = true;
    adText->color = Color::Hex(0x2a1460);
    UiStyle::Stretch(adText->gameObject());
    return ad;
}

// The tile starts in its empty state: picture transparent, text and badge off, and the whole tile
// inactive, so nothing shows before it is filled and switched on.
GameObject* Tile(GameObject* row, int index, float x) {
    GameObject* tile = UiStyle::Box(row, "App" + std::to_string(index), {kTile, kHeight});
    UiStyle::Place(*tile, {0.5f, 0.5f}, {x, 0}, {kTile, kHeight});
    auto* back = tile->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0x160c36, 0.55f);
    back->cornerRadius = 20;
    back->outlineWidth = 3;
    back->outlineColor = Color::Hex(0xb89cff, 0.5f);
    tile->AddComponent<engine::UIButton>();
    AddTileClips(tile, true);
    auto* image = UiStyle::Image(tile, "Image", "", {kIcon, kIcon});
    image->raycastTarget = false;
    image->preserveAspect = true;
    image->color = Color::Clear();
    // The picture's centre lies 8 + 35 = 43 units below the top edge, so it covers 8 to 78 of the
    // 124 units; the text covers 87 to 121.
    UiStyle::Place(image->gameObject(), {0.5f, 1}, {0, -8 - kIcon / 2}, {kIcon, kIcon},
                   {0.5f, 0.5f});
    auto* text = UiStyle::Text(tile, "Text", "", TextStyle::Body, {kTile - 8, 34});
    text->fontSize = 19;
    text->shrinkToFit = true;
    text->color = Color::White();
    text->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(text->gameObject(), {0.5f, 0}, {0, 20}, {kTile - 8, 34}, {0.5f, 0.5f});
    text->gameObject().SetActive(false);
    AdBadge(tile, 6)->gameObject().SetActive(false);
    tile->SetActive(false);
    return tile;
}

GameObject* Tiles(AppTilesPanel* panel, GameObject* parent, float y, int count) {
    RegisterBoosterArt();
    panel->hammer = ItemIcon("spoon");
    panel->rocket = ItemIcon("rocket");
    panel->bomb = ItemIcon("xbomb");
    panel->coin = ItemIcon("seed");
    panel->taked = UiStyle::IconSprite(Icon::Star);
    GameObject* row = UiStyle::Box(parent, "PromotedApps", {count * (kTile + 16), kHeight});
    UiStyle::Place(*row, {0.5f, 0}, {0, y}, {count * (kTile + 16), kHeight}, {0.5f, 0.5f});
    // Positions are symmetric about the row's middle: four tiles get x = -192, -64, 64 and 192,
    // three get -128, 0 and 128. The list keeps them from left to right.
    for (int i = 0; i < count; ++i)
        panel->listApp.emplace_back(Tile(row, i, (i - (count - 1) / 2.0f) * (kTile + 16)));
    return row;
}

// The main menu's row: the tiles shown, and after them, once there are some, the tile
// that opens the list of every promoted app; centred as a whole.
class MenuTilesRow : public engine::Component {
  public:
    engine::Handle<GameObject> more;

  protected:
    void LateUpdate() override {
        GameObject& row = gameObject();
        // The More tile is left out of this count, because otherwise it would keep itself shown
        // once all app tiles were gone.
        bool apps = false;
        for (int i = 0; i < row.childCount(); ++i)
            if (row.GetChild(i) != more.get()) apps |= row.GetChild(i)->activeSelf();
        if (GameObject* m = more.get(); m && m->activeSelf() != apps) m->SetActive(apps);
        // Collected after the switch above, so the More tile is counted and placed in the same
        // frame it appears or goes.
        std::vector<GameObject*> shown;
        for (int i = 0; i < row.childCount(); ++i)
            if (row.GetChild(i)->activeSelf()) shown.push_back(row.GetChild(i));
        for (size_t i = 0; i < shown.size(); ++i) {
            // Two visible tiles get -64 and 64, five get -256 to 256 in steps of 128. With none
            // visible the loop body does not run, so the unsigned size - 1 is not evaluated at
            // zero.
            const float x = (static_cast<float>(i) - (shown.size() - 1) / 2.0f) * (kTile + 16);
            auto* rt = shown[i]->GetComponent<engine::RectTransform>();
            // Writing only on a change leaves a settled row's transforms untouched.
            if (rt && rt->anchoredPosition().x != x) rt->SetAnchoredPosition({x, 0});
        }
    }
};

// The tile that opens "AdsDialog": the banner gives way while the list shows.
GameObject* MoreTile(GameObject* row) {
    GameObject* tile = UiStyle::Box(row, "More", {kTile, kHeight});
    UiStyle::Place(*tile, {0.5f, 0.5f}, {0, 0}, {kTile, kHeight});
    auto* back = tile->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0x160c36, 0.55f);
    back->cornerRadius = 20;
    back->outlineWidth = 3;
    back->outlineColor = Color::Hex(0xb89cff, 0.5f);
    auto* button = tile->AddComponent<engine::UIButton>();
    auto* image = UiStyle::Image(tile, "Image", UiStyle::IconSprite(Icon::Plus), {56, 56});
    image->raycastTarget = false;
    image->preserveAspect = true;
    UiStyle::Place(image->gameObject(), {0.5f, 1}, {0, -8 - kIcon / 2}, {56, 56}, {0.5f, 0.5f});
    auto* text = UiStyle::Text(tile, "Text", "", TextStyle::Body, {kTile - 8, 34});
    text->fontSize = 19;
    text->shrinkToFit = true;
    text->color = Color::White();
    text->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(text->gameObject(), {0.5f, 0}, {0, 20}, {kTile - 8, 34}, {0.5f, 0.5f});
    PageKit::Phrase(text, "ads_more");
    PageKit::OnClick(button, [] {
        if (!UIAssistant::main) return;
        UIAssistant::main->ShowPage("AdsDialog");
        // The banner is hidden only if the dialog really became the current page, so a page change
        // that did not happen leaves it alone.
        if (UIAssistant::main->GetCurrentPage() == "AdsDialog") Banner::Hide();
    });
    tile->SetActive(false);
    return tile;
}

}  // namespace

GameObject* AddMainMenuTiles(GameObject* panel, float y, GameObject* playButton) {
    auto* tiles = panel->AddComponent<MainMenuAds>();
    if (playButton) {
        AddTileClips(playButton, false);
        tiles->animButtonPlay = playButton;
    }
    GameObject* row = Tiles(tiles, panel, y, 4);
    // MoreTile is called after the app tiles are made, so its tile is the row's last child and
    // stands rightmost when the row is centred.
    row->AddComponent<MenuTilesRow>()->more = MoreTile(row);
    return row;
}

void AddExitAdvert(GameObject* panel, GameObject* card, float y) {
    auto* exit = panel->AddComponent<ExitApp>();
    auto* button = UiStyle::Button(card, "AdItem", "", ButtonStyle::Blue, {400, 64}, Icon::Next);
    UiStyle::Place(button->gameObject(), {0.5f, 0}, {0, y}, {400, 64}, {0.5f, 0.5f});
    engine::UILabel* caption = PageKit::Caption(button);
    caption->fontSize = 30;
    caption->shrinkToFit = true;
    AdBadge(&button->gameObject(), 8);
    // The click holds a handle rather than a pointer, so a press after the ExitApp is gone does
    // nothing. The package is read at the press, so it is the one held at that moment.
    const engine::Handle<ExitApp> handle(exit);
    button->onClick.Add([handle] {
        if (handle) handle->onClick(handle->package);
    });
    exit->adItem = &button->gameObject();
    exit->adName = caption;
    button->gameObject().SetActive(false);
}

// These three tiles keep their fixed places, since the win card's row has no MenuTilesRow and no
// More tile.
GameObject* AddWinTiles(GameObject* panel, float y, GameObject* playButton) {
    auto* tiles = panel->AddComponent<WinPopupAds>();
    if (playButton) {
        AddTileClips(playButton, false);
        tiles->animButtonPlay = playButton;
    }
    return Tiles(tiles, panel, y, 3);
}

}  // namespace content
