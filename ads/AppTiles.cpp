/*
 * Fills tiles and rows from the loaded app feed, turns icons into registered sprites, and carries
 * out taps. LoadAppsToUI rolls for each tile it fills whether it is a gift or an advert, then
 * starts GiftRoutine or IconRoutine to reveal it over time; a tap goes through onItemClick to
 * ClickRoutine, which pays the gift or opens the store link. The feed loader is a shared object
 * that may be replaced while a routine waits, and tiles may disappear, so routines test both again
 * after waiting. The appaditem on a tile remembers how far its reveal has come, which the main
 * menu uses when it is enabled again.
 */
#include "ads/AppTiles.h"

#include <cairo.h>

#include "ads/IconCache.h"
#include "ads/IconImage.h"
#include "ads/LoadListAds.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "services/AudioAssistant.h"

namespace {

constexpr std::string_view kLog = "Ads";

using engine::GameObject;
using engine::Handle;

GameObject* Child(GameObject* tile, const char* name) {
    return tile ? tile->FindChild(name) : nullptr;
}

// White also undoes the clear colour that AdsDialogList::Fill leaves on a row while its icon
// loads.
void SetImage(GameObject* tile, const std::string& sprite) {
    if (GameObject* image = Child(tile, "Image")) {
        image->SetActive(true);
        if (auto* ui = image->GetComponent<engine::UIImage>()) {
            ui->sprite = sprite;
            ui->color = engine::Color::White();
        }
    }
}

// The caption is written even when it stays hidden, so the routines only have to show the child
// later.
void SetText(GameObject* tile, const std::string& text, bool visible) {
    if (GameObject* t = Child(tile, "Text")) {
        if (auto* label = t->GetComponent<engine::UILabel>()) label->text = text;
        t->SetActive(visible);
    }
}

void ShowChild(GameObject* tile, const char* name, bool visible) {
    if (GameObject* c = Child(tile, name)) c->SetActive(visible);
}

// A link a tile may open: the store app's, or a web page over https.
bool MayOpen(const std::string& link) {
    return link.rfind("market://", 0) == 0 || AppRules::IsHttpsAddress(link);
}

}  // namespace

// The id is part of the name, so two feed entries with the same package but different ids do not
// share a sprite. AdsDialogList::Fill looks icons up by this same name.
std::string IconSpriteName(const App& app) {
    return "AppIcon_" + app.package + "_" + std::to_string(app.id);
}

// Writes `*sprite` and `*decoded` only after a successful decode; on failure both keep what they
// held. `decoded` lets IconSprite hand the picture to the cache without decoding again.
bool MakeIconSprite(const std::string& bytes, const App& app, std::string* sprite,
                    std::string* error, IconPicture* decoded) {
    const IconPicture picture = DecodeIcon(bytes, AppTilesPanel::kMaxIconPixels, error);
    if (!picture) return false;
    if (decoded) *decoded = picture;
    const int width = cairo_image_surface_get_width(picture.get());
    const int height = cairo_image_surface_get_height(picture.get());
    const std::string name = IconSpriteName(app);
    // The draw function holds its own copy of the picture handle, because it is called long after
    // this function has returned.
    engine::SpriteLibrary::Register(
        name,
        [picture](cairo_t* cr, int w, int h) {
            const int sw = cairo_image_surface_get_width(picture.get());
            const int sh = cairo_image_surface_get_height(picture.get());
            // The scale has to come before the source is set, since cairo fixes a source to the
            // coordinates in force at that moment. A 256 pixel icon drawn into a 128 wide box gets
            // the factor 0.5.
            cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
            cairo_set_source_surface(cr, picture.get(), 0, 0);
            cairo_paint(cr);
        },
        {static_cast<float>(width), static_cast<float>(height)}, static_cast<float>(width));
    *sprite = name;
    return true;
}

namespace {

// The sprite of an app's icon into *sprite (left empty when there is none): the picture
// kept from this feed's day when there is one, else the download, which is then kept.
// `pause` seconds pass meanwhile either way (a tile's roll).
engine::Routine IconSprite(LoadListAds* loader, App app, float pause,
                           std::shared_ptr<std::string> sprite, std::string who) {
    // Read before the first wait, so the icon is later stored under the day of the feed it was
    // requested for.
    const int day = loader->appdata.id;
    std::string error;
    if (const auto kept = IconCache::Load(app, day)) {
        if (pause > 0) co_await engine::Seconds(pause);
        if (MakeIconSprite(*kept, app, sprite.get(), &error)) co_return;
        engine::Log::Warning(kLog, who,
                             "the kept icon of " + app.package + " is refused: " + error);
        IconCache::Forget(app);
        // The pause has already passed here, so the download that replaces the refused picture
        // must not wait for it a second time.
        pause = 0;
        if (LoadListAds::instane() != loader) co_return;
    }
    // The download starts before the pause, so the two overlap: a pause of 1 second with a
    // transfer of 0.6 takes 1 second, not 1.6.
    const int id = loader->StartDownload(app.icon, AppTilesPanel::kMaxIconBytes);
    if (pause > 0) co_await engine::Seconds(pause);
    // The loader is compared before it is used: once another one has taken its place, the old
    // pointer must not be followed. The loop also ends in that case, hence the same test again
    // below it.
    while (LoadListAds::instane() == loader && !loader->downloads().IsDone(id))
        co_await engine::NextFrame();
    if (LoadListAds::instane() != loader) co_return;
    const engine::WebResult result = loader->downloads().Take(id);
    error = result.error;
    IconPicture picture;
    // A failed download skips the decoding, so `error` still holds the download's own reason for
    // the log.
    if (!result.ok || !MakeIconSprite(result.bytes, app, sprite.get(), &error, &picture)) {
        sprite->clear();
        engine::Log::Warning(kLog, who, "the icon of " + app.package + ": " + error);
        co_return;
    }
    // What is kept is the decoded picture, not the downloaded bytes.
    IconCache::Store(app, day, picture.get());
}

}  // namespace

// Setting the flag stops Rolls() from replacing a seed given here with one from the game's
// generator.
void AppTilesPanel::SeedRolls(uint64_t seed) {
    random_.Seed(seed);
    seeded_ = true;
}

engine::RandomSource& AppTilesPanel::Rolls() {
    // Drawn from the game's generator only once there are tiles to fill, so a run
    // without a feed keeps its sequence, and a run of a given seed shows the same tiles.
    if (!seeded_) SeedRolls(engine::Random::Source().NextU32());
    return random_;
}

// An empty name stands for the game's own package. The result is empty when the name fails the
// package check, and callers take that as no link to open.
std::string AppTilesPanel::GetAppLink(const std::string& packageName, bool native) {
    const LoadListAds* loader = LoadListAds::instane();
    const std::string package =
        packageName.empty() ? (loader ? loader->ownPackage : std::string()) : packageName;
    if (!AppRules::IsPackageName(package)) return "";
    return native ? "market://details?id=" + package
                  : "https://play.google.com/store/apps/details?id=" + package;
}

void AppTilesPanel::PlayTileAnimation(GameObject* tile, const char* clip) {
    if (!tile) return;
    auto* anim = tile->GetComponent<engine::Animation>();
    if (!anim || !anim->Play(clip)) tile->localScale = {1, 1, 1};
}

// Pairs tiles and apps by position and stops at the shorter list: with 6 tiles and 4 apps the last
// two tiles are left as they are. An empty feed returns before Filled(), so the main menu goes on
// asking.
void AppTilesPanel::LoadAppsToUI() {
    const LoadListAds* loader = LoadListAds::instane();
    if (!loader || loader->Appdata().listApp.empty()) return;
    const std::vector<App>& apps = loader->Appdata().listApp;
    Filled();
    for (size_t i = 0; i < listApp.size() && i < apps.size(); ++i) {
        GameObject* tile = listApp[i].get();
        if (!tile) continue;
        tile->SetActive(false);
        auto* item = tile->GetComponent<appaditem>();
        if (!item) item = tile->AddComponent<appaditem>();
        item->setApp(apps[i]);
        // A tile can be filled again, so the icon and progress of the earlier fill are dropped.
        item->setImg("");
        item->animDone = false;
        tile->SetActive(true);
        auto* button = tile->GetComponent<engine::UIButton>();
        // Without this a refilled tile would also run the handler of its earlier app or gift.
        if (button) button->onClick.Clear();
        const Handle<GameObject> handle(tile);
        // The upper bound is exclusive, as the index into kCoins below relies on. With `random` at
        // 20, rolls 0 and 1 give coins (2 in 20), 2 gives a booster (1 in 20), and 3 to 19 show
        // the advert.
        const int r = Rolls().Range(0, random);
        std::string texture, bonusName;
        int amount = 0, type = TYPE_ADS;
        if (r <= 1) {
            static const int kCoins[10] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 5};
            // Six entries of ten give 2 coins, three give 3 and one gives 5.
            amount = kCoins[Rolls().Range(0, 10)];
            texture = coin;
            // This is the key of the profile's inventory that ClickRoutine adds to, not the word
            // shown to the player.
            bonusName = "seed";
            type = TYPE_BONUS;
            SetText(tile, "X" + std::to_string(amount) + " Coin", false);
        } else if (r == 2) {
            amount = Rolls().Range(0, 10) < 8 ? 1 : 2;
            // kItems, kWords and the choice of texture share one order and must change together:
            // kind 0 is the key "spoon", the word "Hammer" and the hammer picture.
            static const char* kItems[3] = {"spoon", "rocket", "xbomb"};
            static const char* kWords[3] = {"Hammer", "Rocket", "Xbomb"};
            const int kind = Rolls().Range(0, 3);
            texture = kind == 0 ? hammer : kind == 1 ? rocket : bomb;
            bonusName = kItems[kind];
            type = TYPE_BONUS;
            SetText(tile, "X" + std::to_string(amount) + " " + kWords[kind], false);
        } else {
            SetText(tile, apps[i].name, false);
        }
        ShowChild(tile, "ad", type == TYPE_ADS);
        if (type == TYPE_BONUS) {
            SetImage(tile, "");
            StartRoutine(GiftRoutine(handle, texture));
        } else {
            // The sprite already on the tile stays until IconRoutine has a new one. If no icon
            // arrives, the caption stays hidden too, but the tap still works.
            if (GameObject* image = Child(tile, "Image")) image->SetActive(true);
            StartRoutine(IconRoutine(handle));
        }
        if (button) {
            const std::string package = apps[i].package;
            // The handler keeps copies of the values and a handle to the tile, so it depends
            // neither on the feed's list nor on the tile still being there.
            button->onClick.Add([this, handle, package, type, bonusName, amount] {
                if (handle) onItemClick(handle.get(), package, type, bonusName, amount);
            });
        }
    }
}

// Shows the picture after 0.5 seconds and the caption at 1.5. The arguments are taken by value
// because a reference could dangle once the routine is suspended.
engine::Routine AppTilesPanel::GiftRoutine(Handle<GameObject> tile, std::string texture) {
    co_await engine::Seconds(0.5f);
    if (!tile) co_return;
    PlayTileAnimation(tile.get());
    SetImage(tile.get(), texture);
    co_await engine::Seconds(1);
    if (!tile) co_return;
    ShowChild(tile.get(), "Text", true);
    if (auto* item = tile->GetComponent<appaditem>()) item->animDone = true;
}

engine::Routine AppTilesPanel::IconRoutine(Handle<GameObject> tile) {
    LoadListAds* loader = LoadListAds::instane();
    auto* item = tile ? tile->GetComponent<appaditem>() : nullptr;
    if (!loader || !item) co_return;
    // A copy, since the item may change or go away during the waits below.
    const App app = item->getApp();
    if (!AppRules::IsHttpsAddress(app.icon)) {
        engine::Log::Warning(
            kLog, "AppTiles",
            "the icon of " + app.package + " is not fetched: only https addresses are");
        co_return;
    }
    // A wait of 0, 0.5 or 1 second, so that the tiles do not all appear together.
    const float pause = 0.5f * static_cast<float>(Rolls().Range(0, 3));
    const auto icon = std::make_shared<std::string>();
    co_await IconSprite(loader, app, pause, icon, "AppTiles");
    if (!tile || icon->empty()) co_return;
    const std::string sprite = *icon;
    PlayTileAnimation(tile.get());
    SetImage(tile.get(), sprite);
    // Remembered so that MainMenuAds::OnEnable can put the icon back. The component is looked up
    // anew because no raw pointer is kept across a wait.
    if (auto* it = tile->GetComponent<appaditem>()) it->setImg(sprite);
    co_await engine::Seconds(1);
    if (!tile) co_return;
    ShowChild(tile.get(), "Text", true);
    if (auto* it = tile->GetComponent<appaditem>()) it->animDone = true;
}

void AppTilesPanel::onItemClick(GameObject* item, const std::string& package, int type,
                                const std::string& bonusName, int bonusNumber) {
    PlayTileAnimation(item, "Tap");
    StartRoutine(ClickRoutine(Handle<GameObject>(item), package, type, bonusName, bonusNumber));
}

engine::Routine AppTilesPanel::ClickRoutine(Handle<GameObject> item, std::string package, int type,
                                            std::string bonusName, int bonusNumber) {
    if (type == TYPE_BONUS) {
        if (item) runtime().Instantiate("TouchMagic", item->position());
        AudioAssistant::Shot("coinpick");
        // A gift is taken once.
        if (item)
            if (auto* button = item->GetComponent<engine::UIButton>()) button->onClick.Clear();
        // The handler is cleared before this wait, so a second tap during the half second cannot
        // add the gift again.
        co_await engine::Seconds(0.5f);
        // The reward does not depend on the tile: `item` is tested only for the visible steps.
        // With 10 under "seed", a gift of 3 makes 13, saved before the counters refresh.
        if (ProfileAssistant* profile = ProfileAssistant::main.get())
            if (profile->local_profile) {
                (*profile->local_profile)[bonusName] += bonusNumber;
                profile->SaveUserInventory();
            }
        ItemCounter::RefreshAll();
        if (item) SetImage(item.get(), taked);
        co_return;
    }
    co_await engine::Seconds(0.5f);
    const std::string link = GetAppLink(package, true);
    if (!link.empty()) OpenAppLink(link);
}

// Checks the link itself, whoever built it. True means that it was accepted and logged.
bool OpenAppLink(const std::string& link) {
    if (!MayOpen(link)) {
        engine::Log::Warning(kLog, "AppTiles", "a link of another scheme is not opened");
        return false;
    }
    // The desktop has no store app: the link is what a phone would open.
    engine::Log::Info(kLog, "AppTiles", "open " + link);
    return true;
}

void AdsDialog::onClick(const std::string& package) {
    const std::string link = AppTilesPanel::GetAppLink(package, true);
    if (!link.empty()) OpenAppLink(link);
}

void AdsDialogList::Fill() {
    // Ends icon routines of an earlier fill, which could otherwise put their picture on a row that
    // now shows another app.
    StopAllRoutines();
    const LoadListAds* loader = LoadListAds::instane();
    // Gives `apps` something to refer to while no feed is loaded; the loop then hides the rows.
    const std::vector<App> none;
    const std::vector<App>& apps =
        loader && loader->isListAppLoaded ? loader->Appdata().listApp : none;
    for (size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i].get();
        if (!row) continue;
        auto* button = row->GetComponent<engine::UIButton>();
        if (button) button->onClick.Clear();
        if (i >= apps.size()) {
            row->SetActive(false);
            continue;
        }
        const App& app = apps[i];
        row->SetActive(true);
        SetText(row, app.name, true);
        // A tile or an earlier fill may have registered this icon already, and then nothing is
        // loaded.
        if (engine::SpriteLibrary::Has(IconSpriteName(app))) {
            SetImage(row, IconSpriteName(app));
        } else {
            // Hides the picture of the row's former app until SetImage turns the colour white
            // again.
            if (GameObject* image = Child(row, "Image"))
                if (auto* ui = image->GetComponent<engine::UIImage>())
                    ui->color = engine::Color::Clear();
            StartRoutine(IconRoutine(Handle<GameObject>(row), app));
        }
        if (button) button->onClick.Add([package = app.package] { AdsDialog::onClick(package); });
    }
}

// When the icon fails, the row keeps its name and its button and merely stays without a picture.
engine::Routine AdsDialogList::IconRoutine(Handle<GameObject> row, App app) {
    LoadListAds* loader = LoadListAds::instane();
    if (!loader || !AppRules::IsHttpsAddress(app.icon)) co_return;
    const auto icon = std::make_shared<std::string>();
    co_await IconSprite(loader, app, 0, icon, "AdsDialog");
    if (row && !icon->empty()) SetImage(row.get(), *icon);
}

void ExitApp::onClick(const std::string& packageName) {
    AdsDialog::onClick(packageName);
}

// Uses only the first app of the feed. Activating the item is also what ends the polling in
// Update.
void ExitApp::onAdLoaded(const std::vector<App>& list) {
    GameObject* item = adItem.get();
    if (!item || list.empty()) return;
    package = list.front().package;
    if (engine::UILabel* label = adName.get()) label->text = list.front().name;
    if (!item->activeSelf()) item->SetActive(true);
}

void ExitApp::Update() {
    const GameObject* item = adItem.get();
    if (!item || item->activeSelf()) return;
    const LoadListAds* loader = LoadListAds::instane();
    if (loader && loader->isListAppLoaded) onAdLoaded(loader->Appdata().listApp);
}

// The play button stays pressable throughout: hiding it would leave a player who taps
// at once with nothing under the finger. It pops up once the tiles have had their moment.
engine::Routine AppTilesPanel::ShowPlayButton(float after) {
    co_await engine::Seconds(after);
    if (GameObject* play = animButtonPlay.get()) {
        play->SetActive(true);
        PlayTileAnimation(play);
    }
}

void MainMenuAds::Start() {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    // The flag is 0 only until the first start with this settings store. `random` is then 3, so
    // the rolls can only be 0, 1 or 2 and each tile filled is a gift.
    if (store.GetInt("aaaa", 0) == 0) {
        store.SetInt("aaaa", 1);
        random = 3;
    }
    StartRoutine(ShowPlayButton(0.8f));
}

// Tiles whose reveal had not finished play their clip again, with the icon if it had arrived and
// the caption hidden. Finished tiles are left alone.
void MainMenuAds::OnEnable() {
    if (!loaded) return;
    for (const auto& tile : listApp) {
        GameObject* t = tile.get();
        auto* item = t ? t->GetComponent<appaditem>() : nullptr;
        if (!item || item->animDone) continue;
        PlayTileAnimation(t);
        if (!item->getImg().empty()) SetImage(t, item->getImg());
        ShowChild(t, "Text", false);
    }
}

void MainMenuAds::Update() {
    if (loaded) return;
    // Cutting the time to whole seconds limits the attempts to one per second: a try at 3.4 sets
    // `time` to 4, so the next comes at 4.0. Filled() ends them.
    const int now = static_cast<int>(runtime().time());
    if (now < time) return;
    time = now + 1;
    const LoadListAds* loader = LoadListAds::instane();
    if (loader && loader->isListAppLoaded) LoadAppsToUI();
}

void WinPopupAds::OnEnable() {
    StartRoutine(EnableRoutine());
}

engine::Routine WinPopupAds::EnableRoutine() {
    for (const auto& tile : listApp)
        if (GameObject* t = tile.get()) PlayTileAnimation(t, "ResetIcon");
    co_await engine::Seconds(0.3f);
    const LoadListAds* loader = LoadListAds::instane();
    if (loader && loader->isListAppLoaded) LoadAppsToUI();
    co_await engine::Seconds(1.5f);
    if (GameObject* play = animButtonPlay.get()) {
        play->SetActive(true);
        PlayTileAnimation(play);
    }
}
