/*
 * Shows the story map as a vertical chain of locations that the player scrolls, zooms and taps.
 * Open places a copy of the location the player is at; a copy's Start enters it in locationsList,
 * and OnPositionChanged adds neighbours when its joints come near the screen and removes the copy
 * once it has left. Update turns mouse, touches and keys into Move and Zoom on the map's own
 * camera, and Move makes the copies check their joints again. locations holds the templates and
 * locationsList the live copies, both by location number.
 */
#include "screens/LevelMap.h"

#include <algorithm>
#include <cmath>

#include "board/ContentAssistant.h"
#include "board/GameCamera.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelButton.h"
#include "screens/MainMenuManager.h"
#include "screens/UIAssistant.h"
#include "services/Pages.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

engine::PerGamePtr<engine::Handle<LevelMap>> LevelMap::main;

namespace {

// Leaves out children already being destroyed. Refresh closes and opens the map in one go, and
// Open would otherwise count the old copies and place no new one.
int ChildrenLeft(const GameObject& o) {
    int n = 0;
    for (int i = 0; i < o.childCount(); ++i) n += !o.GetChild(i)->IsDestroying();
    return n;
}

// The whole subtree needs the layer: the map camera made in Awake draws only kLayer, and OnEndDrag
// looks for tapped buttons only there.
void SetLayer(GameObject& o, int layer) {
    o.layer = layer;
    for (int i = 0; i < o.childCount(); ++i) SetLayer(*o.GetChild(i), layer);
}

}  // namespace

// --- a location

void MapLocation::Start() {
    // Entered in the list first, so that a neighbour placed by OnPositionChanged finds this copy
    // there and does not place it a second time.
    if (LevelMap* map = LevelMap::main.get()) map->AddLocation(this);
    OnPositionChanged();
    CreateButtons();
}

// Counts the slots, not the buttons. CreateButtons hangs each button inside a slot, so the number
// stays the same afterwards and can be read from a template too.
int MapLocation::GetLevelCount() const {
    const GameObject* buttons = gameObject().FindChild("Buttons");
    return buttons ? buttons->childCount() : 0;
}

void MapLocation::CreateButtons() {
    GameObject* buttons = gameObject().FindChild("Buttons");
    if (!buttons) {
        engine::Log::Warning("Screens", "MapLocation", "I can't find Buttons folder");
        return;
    }
    const LevelMap* map = LevelMap::main.get();
    ContentAssistant* registry = ContentAssistant::main.get();
    if (!map || !registry || number < 0 ||
        number >= static_cast<int>(map->locationLevelNumber.size()))
        return;
    // This is the number of levels before the location. With 10 before it, slot 0 gets level 11
    // and slot 4 gets level 15.
    const int first = map->locationLevelNumber[number];
    for (int i = 0; i < GetLevelCount(); ++i) {
        GameObject* slot = i < buttons->childCount() ? buttons->GetChild(i) : nullptr;
        const int level = first + 1 + i;
        // The first level that is not registered ends the loop, and the slots after it stay empty.
        if (!slot || !Level::all->count(level)) break;
        GameObject* button = registry->GetItem("LevelButton");
        if (!button) break;
        button->name = "LevelButton_" + std::to_string(level);
        button->SetParent(slot);
        button->localPosition = Vec3::zero();
        SetLayer(*button, gameObject().layer);
        if (LevelButton* b = button->GetComponent<LevelButton>()) {
            // Must be set before Initialize, which reads it for the stars, the number and the
            // lock.
            b->level = level;
            b->Initialize();
        }
    }
}

void MapLocation::OnPositionChanged() {
    LevelMap* map = LevelMap::main.get();
    if (!map) return;
    const GameObject* previous = previousLocationConnector.get();
    const GameObject* next = nextLocationConnector.get();
    if (!previous || !next) return;
    // 1 means a joint well below the screen, -1 well above it and 0 near it. Two equal results
    // other than 0 put the whole location off one side, so it goes. With 1 for the lower joint and
    // -1 for the upper one, the location fills the screen: it stays and needs no neighbour yet.
    const int p = map->IsVisible(*previous), n = map->IsVisible(*next);
    if (p == n && p != 0) {
        map->RemoveLocation(this);
        gameObject().Destroy();
        return;
    }
    // The new neighbour is remembered here because it enters locationsList only at its own Start;
    // another Move before that would place a duplicate.
    if (n == 0 && !nextLocation) nextLocation = map->ShowNextLocation(*this);
    if (p == 0 && !previousLocation) previousLocation = map->ShowPreviuosLocation(*this);
}

// The background is set before the resize event, so listeners find the new one. The map listens as
// well: UpdateMapParameters puts its camera back to the widest view.
void MapLocation::ApplyBackground() {
    FieldBackground::background = background;
    UIAssistant::onScreenResize->Invoke();
}

// --- the map

void LevelMap::Awake() {
    main = this;
    engine::Runtime& rt = runtime();
    if (!content) {
        GameObject* o = rt.CreateObject(kLayerName);
        o->layer = kLayer;
        content = o->handle();
    }
    if (!mapCamera) {
        GameObject* o = rt.CreateObject("MapCamera");
        o->layer = kLayer;
        o->localPosition = {0, 0, -10};
        auto* cam = o->AddComponent<engine::Camera>();
        cam->backgroundColor = engine::Color::Black();
        cam->cullingMask = 1 << kLayer;
        // Over the scene camera's world, under the interface.
        cam->depth = 1;
        mapCamera = cam;
    }
    resizeSubscription_ = UIAssistant::onScreenResize->Add([this] { UpdateMapParameters(); });
    UpdateMapParameters();
    if (engine::Camera* cam = mapCamera.get()) cam->orthographicSize = camSizeMax;
    const Vec2 screen = ScreenSize();
    // Turns a share of the longer screen side into pixels, the unit IsVisible works in: 0.5 on a
    // 600 by 1000 screen becomes 500. The field is multiplied in place, so this must run only
    // once.
    spawnOffset *= std::max(screen.x, screen.y);
    CountLevels();
    pageSubscription_ = Pages::onShowPage->Add([](const std::string& page) {
        if (page != "LevelList" || !LevelMap::main) return;
        LevelMap::main->UpdateMap();
    });
}

void LevelMap::OnDestroy() {
    // The resize listener captured a bare this, so it has to be removed before the object goes.
    UIAssistant::onScreenResize->Remove(resizeSubscription_);
    Pages::onShowPage->Remove(pageSubscription_);
    if (main.get() == this) main.reset();
    Close();
    if (GameObject* o = content.get()) o->Destroy();
    if (engine::Camera* cam = mapCamera.get()) cam->gameObject().Destroy();
}

void LevelMap::OnEnable() {
    Open();
}

void LevelMap::OnDisable() {
    Close();
}

Vec2 LevelMap::ScreenSize() const {
    return runtime().backend().ScreenSize();
}

float LevelMap::CameraSize() const {
    const engine::Camera* cam = mapCamera.get();
    return cam ? cam->orthographicSize : camSizeMax;
}

// An orthographic size is half the visible height in world units, at 100 pixels a unit. For a map
// 1000 wide on a 500 by 1000 screen, widthFit is 1000 * 1000 * 0.5 / (500 * 100) = 10, which shows
// exactly 10 units across. On wide windows that value gets small, and the second term keeps the
// view from closing in too far.
void LevelMap::UpdateMapParameters() {
    const Vec2 screen = ScreenSize();
    const float widthFit =
        screen.x > 0 ? mapSize * screen.y * 0.5f / (screen.x * 100) : kMinZoomSize;
    camSizeMax = std::max(widthFit, mapSize * kWideHalfHeightShare / 100);
    // Keeps the minimum from passing the maximum, which std::clamp in Zoom requires.
    camSizeMin = std::min(kMinZoomSize, camSizeMax);
    if (engine::Camera* cam = mapCamera.get()) cam->orthographicSize = camSizeMax;
}

// Finds the last location with fewer levels before it than the given level. With counts 0, 10 and
// 25, level 10 belongs to location 0 and level 11 to location 1. A level of 0 or less gives
// location 0.
int LevelMap::LocationOfLevel(int level) const {
    int found = 0;
    for (size_t i = 0; i < locationLevelNumber.size(); ++i)
        if (locationLevelNumber[i] < level) found = static_cast<int>(i);
    return found;
}

// A running sum: locations of 10, 15 and 8 levels give 0, 10 and 25. A missing location adds
// nothing but keeps its index.
void LevelMap::CountLevels() {
    locationLevelNumber.assign(locations.size(), 0);
    for (size_t i = 1; i < locations.size(); ++i)
        locationLevelNumber[i] =
            locationLevelNumber[i - 1] + (locations[i - 1] ? locations[i - 1]->GetLevelCount() : 0);
}

int LevelMap::MapLevelCount() const {
    if (locations.empty() || locationLevelNumber.size() != locations.size()) return 0;
    const MapLocation* last = locations.back().get();
    return locationLevelNumber.back() + (last ? last->GetLevelCount() : 0);
}

void LevelMap::ApplyLocationOf(int level) {
    LevelMap* map = main.get();
    // A level played before the map was ever shown still gets its location's look.
    if (!map && engine::Runtime::HasCurrent())
        map = engine::Runtime::Current().FindObjectOfType<LevelMap>(true);
    if (!map || map->locations.empty()) return;
    // The counts are made in Awake, which may not have run on a map that was not shown yet.
    if (map->locationLevelNumber.size() != map->locations.size()) map->CountLevels();
    const int index = map->LocationOfLevel(level);
    if (index < static_cast<int>(map->locations.size()))
        if (MapLocation* location = map->locations[index].get()) location->ApplyBackground();
}

// Can be called on a map that is already open: it then only refreshes the numbers, the camera and
// the active state, and stops at the check for live copies. Without a loaded profile the map stays
// empty until a later call.
void LevelMap::Open() {
    for (size_t i = 0; i < locations.size(); ++i)
        if (MapLocation* l = locations[i].get()) l->number = static_cast<int>(i);
    main = this;
    if (GameObject* o = content.get()) o->SetActive(true);
    if (engine::Camera* cam = mapCamera.get()) cam->SetEnabled(true);
    UpdateMapParameters();
    const ProfileAssistant* profile = ProfileAssistant::main.get();
    GameObject* root = content.get();
    if (!profile || !profile->local_profile || !root || ChildrenLeft(*root) > 0) return;
    if (locations.empty()) {
        engine::Log::Warning("Screens", "LevelMap", "the map has no locations");
        return;
    }
    // A level in play that no button of the map holds (the endless level of a set whose
    // story stops short of it) says nothing of where the player is.
    const int inPlay = LevelProfile::main ? LevelProfile::main->level : 0;
    const int reference =
        inPlay > 0 && inPlay <= MapLevelCount() ? inPlay : profile->local_profile->current_level;
    const int start = MainMenuManager::isLevelChallange(inPlay) ? 0 : LocationOfLevel(reference);
    MapLocation* copy = Place(start, Vec3::zero());
    if (!copy) return;
    const GameObject* previous = copy->previousLocationConnector.get();
    const GameObject* next = copy->nextLocationConnector.get();
    engine::Camera* cam = mapCamera.get();
    if (!cam) return;
    float y = previous && next ? (previous->position().y + next->position().y) / 2 : 0;
    // A wide window shows only a strip of the location: the strip must hold the level
    // the player is on, without showing past either end of the map.
    const GameObject* slots = copy->gameObject().FindChild("Buttons");
    if (slots && slots->childCount() > 0) {
        const int first = start < static_cast<int>(locationLevelNumber.size())
                              ? locationLevelNumber[start] + 1
                              : 1;
        // With 10 levels before the location, first is 11, so level 12 is slot 1. The clamp holds
        // a reference outside this location, as can happen for a challenge level, to one of its
        // slots.
        const int slot = std::clamp(reference - first, 0, slots->childCount() - 1);
        y = slots->GetChild(slot)->position().y;
    }
    const float half = cam->orthographicSize;
    const int last = static_cast<int>(locations.size()) - 1;
    // Half the view height is kept between the camera and the map's end. If the only location is
    // both first and last and shorter than the view, the lower end wins, as it is applied last.
    if (start == last && next) y = std::min(y, next->position().y - half);
    if (start == 0 && previous) y = std::max(y, previous->position().y + half);
    GameObject& c = cam->gameObject();
    c.SetPosition({copy->gameObject().position().x, y, c.position().z});
}

// Makes a live copy of a location's template under content, with its origin at the given world
// position. Returns nullptr for an index out of range, an empty entry or a template without a
// MapLocation, and leaves no stray object behind in that last case.
MapLocation* LevelMap::Place(int index, Vec3 position) {
    if (index < 0 || index >= static_cast<int>(locations.size()) || !locations[index])
        return nullptr;
    GameObject* root = content.get();
    if (!root) return nullptr;
    GameObject* o = runtime().Instantiate(locations[index]->templateName, root);
    if (!o) return nullptr;
    o->SetPosition(position);
    o->localScale = Vec3::one();
    SetLayer(*o, kLayer);
    MapLocation* copy = o->GetComponent<MapLocation>();
    if (!copy) {
        o->Destroy();
        return nullptr;
    }
    copy->number = index;
    return copy;
}

void LevelMap::Close() {
    // Walks over a copy, so that a change to the list while locations are destroyed cannot upset
    // the loop.
    const auto snapshot = locationsList;
    for (const auto& [n, location] : snapshot)
        if (MapLocation* l = location.get()) l->gameObject().Destroy();
    locationsList.clear();
    // Copies made this frame have not entered the list yet.
    if (GameObject* root = content.get()) {
        for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->Destroy();
        root->SetActive(false);
    }
    if (engine::Camera* cam = mapCamera.get()) cam->SetEnabled(false);
    // Without this reset, the next opening would go on with the old drag or glide.
    drag = false;
    inertion = {};
    touches.clear();
}

// Builds the map anew, which also moves the view to the player's present location. A map that is
// not active only becomes main here and is built when it is enabled.
void LevelMap::Refresh() {
    main = this;
    if (!gameObject().activeInHierarchy()) return;
    Close();
    Open();
}

// Updates the live buttons where they are, without moving the camera or placing locations.
void LevelMap::UpdateMap() {
    GameObject* root = content.get();
    if (!root) return;
    for (LevelButton* b : root->GetComponentsInChildren<LevelButton>()) b->Initialize();
}

void LevelMap::AddLocation(MapLocation* location) {
    if (location) locationsList[location->number] = location;
}

void LevelMap::RemoveLocation(MapLocation* location) {
    if (!location) return;
    auto it = locationsList.find(location->number);
    // Another copy with the same number may have taken the entry, so it is erased only if it still
    // belongs to this one.
    if (it != locationsList.end() && it->second.get() == location) locationsList.erase(it);
}

// Tells the side, not yes or no: 0 within spawnOffset of the screen, 1 below it and -1 above it.
// The margin lets neighbours appear before their edge comes into view.
int LevelMap::IsVisible(const GameObject& joint) const {
    const engine::Camera* cam = mapCamera.get();
    if (!cam) return 0;
    const float y = cam->WorldToScreenPoint(joint.position()).y;
    if (y < -spawnOffset) return 1;
    if (y >= ScreenSize().y + spawnOffset) return -1;
    return 0;
}

MapLocation* LevelMap::ShowNextLocation(MapLocation& location) {
    const int k = location.number + 1;
    if (k >= static_cast<int>(locations.size())) return nullptr;
    if (auto it = locationsList.find(k); it != locationsList.end() && it->second)
        return it->second.get();
    const GameObject* joint = location.nextLocationConnector.get();
    if (!joint) return nullptr;
    // The new copy's origin goes on the joint, so a location's origin has to be its lower end for
    // the two to meet.
    return Place(k, joint->position());
}

MapLocation* LevelMap::ShowPreviuosLocation(MapLocation& location) {
    const int k = location.number - 1;
    if (k < 0) return nullptr;
    if (auto it = locationsList.find(k); it != locationsList.end() && it->second)
        return it->second.get();
    const GameObject* joint = location.previousLocationConnector.get();
    if (!joint) return nullptr;
    MapLocation* copy = Place(k, joint->position());
    if (!copy) return nullptr;
    // Its top joint lands on this location's bottom joint.
    if (const GameObject* top = copy->nextLocationConnector.get()) {
        GameObject& o = copy->gameObject();
        // With the joint at height 0 and the copy's top joint 12 above its origin, the copy moves
        // to -12 and its top joint comes to 0.
        o.SetPosition(o.position() - (top->position() - o.position()));
    }
    return copy;
}

// Moves the map by screen pixels as if it were dragged, so the camera goes the opposite way. Both
// ends are held at the screen's edges, and a glide that reaches one stops there.
void LevelMap::Move(Vec2 delta) {
    engine::Camera* cam = mapCamera.get();
    if (!cam) return;
    const Vec2 screen = ScreenSize();
    if (auto first = locationsList.find(0); first != locationsList.end() && first->second)
        if (const GameObject* joint = first->second->previousLocationConnector.get()) {
            const float y = cam->WorldToScreenPoint(joint->position()).y;
            // The lower end may not rise above the bottom edge: with the joint at -30 and a delta
            // of 50, the delta is cut to 30.
            if (y + delta.y >= 0) {
                inertion = {};
                delta.y = -y;
            }
        }
    const int last = static_cast<int>(locations.size()) - 1;
    if (auto top = locationsList.find(last); top != locationsList.end() && top->second)
        if (const GameObject* joint = top->second->nextLocationConnector.get()) {
            const float y = cam->WorldToScreenPoint(joint->position()).y;
            if (y + delta.y <= screen.y) {
                inertion = {};
                delta.y = screen.y - y;
            }
        }
    GameObject& c = cam->gameObject();
    const float size = cam->orthographicSize;
    // World units per pixel: a size of 5 on a screen 1000 high gives 0.01, so a drag of 100 pixels
    // is 1 unit.
    const float k = screen.y > 0 ? 2 * size / screen.y : 0;
    Vec3 at = c.position() - Vec3{delta.x * k, delta.y * k, 0};
    // Sideways only within the map's width: not at all while the screen shows all of it.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0;
    // Half the map's width less half the view's: a map 1000 wide at size 4 and aspect 0.75 gives 5
    // - 3 = 2 units to each side.
    const float reach = std::max(0.0f, mapSize / 200 - size * aspect);
    at.x = std::clamp(at.x, -reach, reach);
    c.SetPosition(at);
    // OnPositionChanged can erase its location from locationsList, so the loop goes over a copy.
    const auto snapshot = locationsList;
    for (const auto& [n, location] : snapshot)
        if (MapLocation* l = location.get()) l->OnPositionChanged();
}

// z is a rate per second, and a positive one widens the view.
void LevelMap::Zoom(float z) {
    engine::Camera* cam = mapCamera.get();
    if (!cam) return;
    cam->orthographicSize = std::clamp(cam->orthographicSize + runtime().unscaledDeltaTime() * z,
                                       camSizeMin, camSizeMax);
}

void LevelMap::Update() {
    Nativation();
    if (drag) return;
    // inertion is in pixels per frame. After a drag it still holds the last frame's movement,
    // which makes the glide; friction then shortens it without turning it, for example from 20 to
    // 15 when friction takes 5 in that frame.
    Move(inertion);
    const float length = inertion.Length();
    const float left = length - friction * runtime().unscaledDeltaTime();
    inertion = left > 0 && length > 0 ? inertion * (left / length) : Vec2{};
}

void LevelMap::Nativation() {
    if (runtime().input().touchSupported)
        MobileNavigation();
    else
        DesktopNatiovation();
    KeyboardNavigation();
}

void LevelMap::DesktopNatiovation() {
    const engine::Input& in = runtime().input();
    if (in.GetMouseButtonDown(0)) {
        lastPosition[0] = in.mousePosition;
        OnBeginDrag();
    }
    if (drag && in.GetMouseButton(0)) {
        // Holding the pointer still makes this zero, so a release after a pause gives no glide.
        inertion = in.mousePosition - lastPosition[0];
        Move(inertion);
        lastPosition[0] = in.mousePosition;
    }
    if (drag && in.GetMouseButtonUp(0)) OnEndDrag();
    if (in.wheel.y != 0) Zoom(in.wheel.y * 200);
}

void LevelMap::KeyboardNavigation() {
    const engine::Input& in = runtime().input();
    if (drag) return;
    const float screenHeight = ScreenSize().y;
    const float step = kKeyScrollShare * screenHeight * runtime().unscaledDeltaTime();
    // Up shows what lies above, as a drag downwards does.
    if (in.GetKey(engine::Key::Up)) Move({0, -step});
    if (in.GetKey(engine::Key::Down)) Move({0, step});
    const bool pageUp = in.GetKeyDown(engine::Key::PageUp);
    const bool pageDown = in.GetKeyDown(engine::Key::PageDown);
    if (pageUp == pageDown) return;
    // A glide that friction ends after most of a screen: v0^2 / (2 f dt) = distance.
    const float dt = std::max(runtime().unscaledDeltaTime(), 1e-3f);
    // If friction takes 1 pixel a frame and the distance is 800, the speed is sqrt(2 * 800) = 40:
    // the steps 40, 39, 38 and so on add up to about 800.
    const float speed = std::sqrt(2 * friction * dt * kKeyScrollShare * screenHeight);
    inertion = {0, pageUp ? -speed : speed};
}

void LevelMap::MobileNavigation() {
    const engine::Input& in = runtime().input();
    if (in.touches.empty()) {
        if (drag) OnEndDrag();
        return;
    }
    // A touch that begins over the interface starts no drag, but this is tried again each frame,
    // so the drag begins once the finger slides off it.
    if (!drag) {
        OnBeginDrag();
        if (!drag) return;
    }
    Vec2 sum;
    std::vector<Vec2> moved(in.touches.size());
    for (size_t i = 0; i < in.touches.size(); ++i) {
        const engine::Touch& t = in.touches[i];
        // A finger that was not down in the last frame has no earlier position and adds no
        // movement, so putting down a second one does not make the map jump.
        if (auto it = touches.find(t.id); it != touches.end()) {
            moved[i] = t.position - it->second;
            sum = sum + moved[i];
        }
    }
    touches.clear();
    for (const engine::Touch& t : in.touches) touches[t.id] = t.position;
    // Two fingers, one moving 10 pixels and the other at rest, move the map by 5.
    const Vec2 average = sum / static_cast<float>(in.touches.size());
    const engine::Touch& first = in.touches[0];
    if (first.phase != engine::Touch::Phase::Ended) {
        inertion = average;
        lastPosition[0] = first.position;
        Move(inertion);
    }
    if (in.touches.size() >= 2) {
        const Vec2 p0 = in.touches[0].position, p1 = in.touches[1].position;
        // The distance between the fingers one frame ago. Spreading from 100 to 110 at size 5
        // gives -0.1 * 5 * 200 = -100 a second, so a frame of 0.01 s takes 1 off the size and the
        // map looks larger.
        const float d0 = ((p0 - moved[0]) - (p1 - moved[1])).Length();
        const float d1 = (p0 - p1).Length();
        if (d0 != d1 && d0 > 0) Zoom((d0 - d1) / d0 * CameraSize() * 200);
    }
}

Vec2 LevelMap::PointerPosition() const {
    const engine::Input& in = runtime().input();
    if (in.touchSupported && !in.touches.empty()) return in.touches[0].position;
    return in.mousePosition;
}

bool LevelMap::PointerOverUI() const {
    return engine::UI::IsPointerOverUI(PointerPosition());
}

void LevelMap::OnBeginDrag() {
    if (PointerOverUI()) return;
    drag = true;
    inertion = {};
    const Vec2 at = PointerPosition();
    // Keeps where and when the press began, with the time in z, for the tap test in OnEndDrag.
    clickInfo = {at.x, at.y, static_cast<float>(runtime().unscaledTime())};
    touches.clear();
    for (const engine::Touch& t : runtime().input().touches) touches[t.id] = t.position;
}

// Ends the drag and decides whether it was a tap: short in time, released near its start and not
// over the interface.
void LevelMap::OnEndDrag() {
    drag = false;
    if (PointerOverUI()) return;
    const engine::Input& in = runtime().input();
    // By the time a touch ends here the list of touches is empty, so the place saved during the
    // drag is used.
    const Vec2 release = in.touchSupported ? lastPosition[0] : in.mousePosition;
    const Vec2 screen = ScreenSize();
    // The allowed distance grows with the shorter screen side: a share of 0.05 on 400 by 800 would
    // be 20 pixels.
    const float near = kTapShare * std::min(screen.x, screen.y);
    const bool quick = runtime().unscaledTime() - clickInfo.z <= kTapSeconds;
    if (!quick || (release - Vec2{clickInfo.x, clickInfo.y}).Length() > near) return;
    const engine::Camera* cam = mapCamera.get();
    if (!cam) return;
    const Vec3 world = cam->ScreenToWorldPoint({release.x, release.y, 0});
    for (engine::Collider2D* hit :
         engine::Physics2D::OverlapPointAll({world.x, world.y}, 1 << kLayer))
        if (hit->gameObject().tag == LevelButton::kTag) {
            // Only the first level button under the point gets the message, so overlapping buttons
            // cannot open two levels.
            hit->gameObject().SendMessage("OnClick");
            return;
        }
}
