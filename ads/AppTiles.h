#pragma once
// The tiles of the promoted apps: on the main menu (MainMenuAds) and on the level-won
// page (WinPopupAds). Each tile shows an app's icon and name and opens its store page,
// or, by a roll of the die, carries a gift (a few coins or a booster or two) that is
// taken once with a tap. Tile children: "Image" (the picture), "Text" (the caption),
// "ad" (the advert badge).
#include <memory>
#include <string>
#include <vector>

#include "ads/AppData.h"
#include "ads/IconImage.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

// The component on one tile.
class appaditem : public engine::Component {
  public:
    App app;
    std::string img;  // the sprite of the loaded icon; empty until it is
    bool animDone = false;

    void setApp(const App& a) { app = a; }
    const App& getApp() const { return app; }
    void setImg(const std::string& sprite) { img = sprite; }
    const std::string& getImg() const { return img; }
};

// An icon as a sprite: only a PNG or JPEG of at most kMaxIconPixels a side is decoded;
// false with the reason otherwise. The sprite's name is made from the app, never a path.
std::string IconSpriteName(const App& app);
// `picture`, when given, receives the decoded picture.
bool MakeIconSprite(const std::string& bytes, const App& app, std::string* sprite,
                    std::string* error, IconPicture* picture = nullptr);

// Opens a store or web link from a promoted app, only when it is a market:// link or an
// https address; false (logged) otherwise.
bool OpenAppLink(const std::string& link);

// The buttons of the advert dialog ("AdsDialog") and of the exit page's advert item.
struct AdsDialog {
    static void onClick(const std::string& package);
};

// The "AdsDialog" page's list: a row for each promoted app of the feed (as many as
// there are rows), with its icon and name, opening the app's store page when tapped.
// Rows have the children "Image" and "Text".
class AdsDialogList : public engine::Component {
  public:
    std::vector<engine::Handle<engine::GameObject>> rows;

    void Fill();

  protected:
    void OnEnable() override { Fill(); }
    engine::Routine IconRoutine(engine::Handle<engine::GameObject> row, App app);
};

// The exit page's advert item: hidden until the feed has an app, then one app to
// install before leaving.
class ExitApp : public engine::Component {
  public:
    engine::Handle<engine::GameObject> adItem;
    engine::Handle<engine::UILabel> adName;  // the item's caption: the app's name
    std::string package;

    void onClick(const std::string& packageName);
    void onAdLoaded(const std::vector<App>& list);

  protected:
    void Update() override;
};

class AppTilesPanel : public engine::Component {
  public:
    static constexpr int TYPE_BONUS = 1;
    static constexpr int TYPE_ADS = 2;
    static constexpr size_t kMaxIconBytes = size_t{512} * 1024;
    static constexpr int kMaxIconPixels = 512;

    std::vector<engine::Handle<engine::GameObject>> listApp;
    std::string hammer = "Gift_Hammer", bomb = "Gift_Bomb", rocket = "Gift_Rocket",
                coin = "Gift_Coin", taked = "Gift_Taken";
    int random = 20;
    engine::Handle<engine::GameObject> animButtonPlay;

    void LoadAppsToUI();
    void onItemClick(engine::GameObject* item, const std::string& package, int type,
                     const std::string& bonusName, int bonusNumber);
    // The link a tile opens (the store's, by GetAppLink's rules); empty for none.
    static std::string GetAppLink(const std::string& packageName, bool native);
    void SeedRolls(uint64_t seed);

  protected:
    virtual void Filled() {}
    engine::Routine GiftRoutine(engine::Handle<engine::GameObject> tile, std::string texture);
    engine::Routine IconRoutine(engine::Handle<engine::GameObject> tile);
    engine::Routine ClickRoutine(engine::Handle<engine::GameObject> item, std::string package,
                                 int type, std::string bonusName, int bonusNumber);
    engine::Routine ShowPlayButton(float after);
    // The clips a tile's animation player holds (authored with the page): "Show" as a
    // picture or caption appears, "Tap" under the finger, "ResetIcon" as the win card
    // opens. A tile without them is only set to its resting size.
    static void PlayTileAnimation(engine::GameObject* tile, const char* clip = "Show");

    engine::RandomSource& Rolls();

  private:
    engine::RandomSource random_;
    bool seeded_ = false;
};

class MainMenuAds : public AppTilesPanel {
  public:
    bool loaded = false;
    int time = 0;

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Filled() override { loaded = true; }
};

class WinPopupAds : public AppTilesPanel {
  protected:
    void OnEnable() override;
    engine::Routine EnableRoutine();
};
