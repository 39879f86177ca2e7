#pragma once
// The story map: a tall strip of scenery, stacked from authored locations, that the
// player scrolls up and down to pick a level. Only the locations near the screen
// exist: a location loads its neighbour once the joint between them comes near the
// screen and removes itself once both its joints are off the screen on one side. The
// map has its own camera on its own layer, scrolls with inertia, zooms between two
// limits and turns a short press on a level button into that button's click.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class LevelMap;

// One piece of scenery: a copy of a location template, or the template itself. Its
// "Buttons" child holds one slot per level, in level order.
class MapLocation : public engine::Component {
  public:
    // Joints: where the next location attaches (top edge) and the previous one (bottom).
    engine::Handle<engine::GameObject> nextLocationConnector;
    engine::Handle<engine::GameObject> previousLocationConnector;
    int number = 0;  // index in LevelMap::locations
    engine::Handle<MapLocation> nextLocation;
    engine::Handle<MapLocation> previousLocation;
    std::string background;  // the board's background for this location's levels
    // The template this location is (a copy of): copies are made from it by name.
    std::string templateName;

    // Fills the slots with level buttons, numbered on from the earlier locations.
    void CreateButtons();
    int GetLevelCount() const;
    // Loads the neighbours whose joint is near the screen; removes this copy when
    // both its joints are off the screen on the same side.
    void OnPositionChanged();
    // The board of this location's levels shows its background.
    void ApplyBackground();

  protected:
    void Start() override;
};

class LevelMap : public engine::Component {
  public:
    // The map's scenery lives on this engine layer; only the map camera draws it.
    static constexpr int kLayer = 8;
    static constexpr const char* kLayerName = "Map";
    static constexpr float kTapSeconds = 0.3f;
    static constexpr float kTapShare = 0.05f;  // of the shorter screen side
    static constexpr float kMinZoomSize = 3.5f;
    // Fully zoomed out, the camera shows at least this share of the map's width above
    // and below its middle: a window wider than tall shows the map as a column of
    // several levels over the page's backdrop, instead of a strip of one or two.
    static constexpr float kWideHalfHeightShare = 0.625f;
    // The arrow keys scroll this share of the screen height a second.
    static constexpr float kKeyScrollShare = 0.9f;

    static engine::PerGamePtr<engine::Handle<LevelMap>> main;

    float mapSize = 1024;
    engine::Handle<engine::Camera> mapCamera;
    float spawnOffset = 0.1f;
    engine::Handle<engine::GameObject> content;
    float friction = 10;
    // The location templates in map order, index 0 at the bottom.
    std::vector<engine::Handle<MapLocation>> locations;
    std::map<int, engine::Handle<MapLocation>> locationsList;
    std::vector<int> locationLevelNumber;
    engine::Vec2 inertion;
    bool drag = false;
    engine::Vec2 lastPosition[2];
    engine::Vec3 clickInfo;
    std::map<int, engine::Vec2> touches;
    float camSizeMin = 0, camSizeMax = 0;

    void Nativation();
    void MobileNavigation();
    void DesktopNatiovation();
    // The arrow and page keys, as a desktop player expects of a long page.
    void KeyboardNavigation();
    void Move(engine::Vec2 delta);
    void Zoom(float z);
    void OnBeginDrag();
    void OnEndDrag();
    void UpdateMapParameters();
    void UpdateMap();
    void Refresh();
    void AddLocation(MapLocation* location);
    void RemoveLocation(MapLocation* location);
    // 1 below the screen, -1 above it, 0 on it (within spawnOffset).
    int IsVisible(const engine::GameObject& joint) const;
    MapLocation* ShowNextLocation(MapLocation& location);
    MapLocation* ShowPreviuosLocation(MapLocation& location);

    // The levels the locations have slots for, all together.
    int MapLevelCount() const;
    // The location holding `level`: the last with fewer earlier levels (0 if none).
    int LocationOfLevel(int level) const;
    // The board of `level` shows its location's background (no map: nothing).
    static void ApplyLocationOf(int level);
    // The camera's orthographic size.
    float CameraSize() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Open();
    void Close();
    void CountLevels();
    engine::Vec2 ScreenSize() const;
    engine::Vec2 PointerPosition() const;
    bool PointerOverUI() const;
    MapLocation* Place(int index, engine::Vec3 position);
    int resizeSubscription_ = 0;
    int pageSubscription_ = 0;
};
