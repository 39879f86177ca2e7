/*
 * Drives the scrolling story map on a headless screen: test templates serve as its locations,
 * input is queued on the backend and frames are stepped by hand. The map numbers its level slots
 * through the locations in order, keeps the locations near the camera loaded, and turns a press
 * into a tap, a scroll or both. In the fixture's tests Build comes first, because it makes the
 * runtime, the menu objects and the map that the helpers read. The level registry, the level in
 * play and the current settings store are static, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/ContentAssistant.h"
#include "board/GameCamera.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "content/MapTemplates.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelButton.h"
#include "screens/LevelMap.h"
#include "screens/MainMenuManager.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;
constexpr float kHeight = 20;  // world units from a location's bottom joint to its top

// A map of test locations (one template per entry of `slots`, each with that many
// level slots up its middle) over levels 1..`levels`, on a 540 x 960 screen, with
// the game's own level button.
struct MapFixture : ::testing::Test {
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    // Build moves this into the runtime, so a test can call Build once, and another screen size
    // has to be set before that call. The raw `backend` pointer keeps reaching the same object
    // afterwards.
    std::unique_ptr<HeadlessBackend> owned = std::make_unique<HeadlessBackend>(Vec2{540, 960});
    HeadlessBackend* backend = owned.get();
    std::unique_ptr<Runtime> runtime;
    ProfileAssistant* profile = nullptr;
    MainMenuManager* menu = nullptr;
    LevelMap* map = nullptr;
    GameObject* page = nullptr;

    // The store becomes current before any object exists, so whatever reads settings while the
    // runtime is being filled finds this test's store.
    MapFixture() { SettingsStore::SetCurrent(store); }
    ~MapFixture() override {
        // The runtime goes first, so its objects are torn down while their own store is still
        // current; the fresh store then keeps this test's settings from the next one.
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }

    // Level `n` goes to slots in location order, `currentLevel` is the level reached in the
    // profile, and a `levelInPlay` of 0 leaves LevelProfile::main as it is.
    void Build(const std::vector<int>& slots, int levels, int currentLevel, int levelInPlay = 0) {
        runtime = std::make_unique<Runtime>(std::move(owned));
        if (levelInPlay) {
            LevelProfile::main = std::make_shared<LevelProfile>();
            LevelProfile::main->level = levelInPlay;
        }
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string name = "TestLocation_" + std::to_string(i);
            const int count = slots[i];
            // The lambda captures by value because it runs when a template is built, after this
            // iteration's variables are gone.
            Templates::Register(name, [name, count, i](GameObject& o) {
                auto* location = o.AddComponent<MapLocation>();
                location->templateName = name;
                location->background = "background/" + std::to_string(i);
                GameObject* previous = o.runtime().CreateObject("Previous", &o);
                GameObject* next = o.runtime().CreateObject("Next", &o);
                next->localPosition = {0, kHeight, 0};
                location->previousLocationConnector = previous;
                location->nextLocationConnector = next;
                GameObject* buttons = o.runtime().CreateObject("Buttons", &o);
                // Slots run from 1.5 above the bottom joint to 1.5 below the top one: with 10
                // slots, k = 0 gives 1.5 and k = 9 gives 1.5 + 17 * 9 / 9 = 18.5. The max keeps a
                // single slot from dividing by zero.
                for (int k = 0; k < count; ++k)
                    o.runtime().CreateObject("Slot", buttons)->localPosition = {
                        0, 1.5f + (kHeight - 3) * k / std::max(1, count - 1), 0};
            });
        }
        GameObject* registry = runtime->CreateObject("ContentAssistant");
        // Held inactive until its items are filled in, so the component never becomes active with
        // an empty list.
        registry->SetActive(false);
        registry->AddComponent<ContentAssistant>()->cItems = content::MapContentItems();
        registry->SetActive(true);
        for (int n = 1; n <= levels; ++n) {
            auto level = std::make_shared<LevelProfile>();
            level->level = n;
            level->firstStarScore = 100;
            level->secondStarScore = 200;
            level->thirdStarScore = 300;
            Level::all[n] = level;
        }
        profile = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
        menu = runtime->CreateObject("Menu")->AddComponent<MainMenuManager>();
        // The profile and the menu get a frame before the level reached is written, and that write
        // comes before the map exists, so the map opens on it.
        runtime->Step(kFrame);
        profile->local_profile->current_level = currentLevel;
        page = runtime->CreateObject("LevelList");
        // The same order as above: the map must have its locations before its page becomes active,
        // as it picks the opening location from them.
        page->SetActive(false);
        map = page->AddComponent<LevelMap>();
        for (size_t i = 0; i < slots.size(); ++i)
            map->locations.emplace_back(runtime->Prototype("TestLocation_" + std::to_string(i))
                                            ->GetComponent<MapLocation>());
        page->SetActive(true);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    Camera& camera() { return *map->mapCamera; }
    // An entry whose location is null is skipped, so the result holds the indices of locations
    // that exist now.
    std::vector<int> Loaded() const {
        std::vector<int> out;
        for (const auto& [n, l] : map->locationsList)
            if (l) out.push_back(n);
        return out;
    }
    MapLocation* Location(int n) const {
        auto it = map->locationsList.find(n);
        return it == map->locationsList.end() ? nullptr : it->second.get();
    }
    // Gives an empty list for a location that is not loaded, so a comparison with expected levels
    // fails instead of crashing.
    std::vector<int> ButtonsOf(int location) const {
        std::vector<int> levels;
        if (MapLocation* l = Location(location))
            for (const LevelButton* b : l->gameObject().GetComponentsInChildren<LevelButton>())
                levels.push_back(b->level);
        return levels;
    }
    // Screen y grows upwards: 0 is the bottom edge and the screen's height is the top one.
    float ScreenY(const GameObject& o) { return camera().WorldToScreenPoint(o.position()).y; }
    Vec2 OnScreen(int level) {
        GameObject* b = runtime->Find("LevelButton_" + std::to_string(level));
        // EXPECT and not ASSERT, since gtest's fatal checks need a function returning void. A
        // missing button therefore fails the test but lets the caller go on with a default point.
        EXPECT_NE(b, nullptr) << "no button of level " << level;
        if (!b) return {};
        const Vec3 p = camera().WorldToScreenPoint(b->position());
        return {p.x, p.y};
    }
    // A press at `from`, moved to `to` over the frames, released there.
    void Press(Vec2 from, Vec2 to, int frames) {
        backend->QueueInput([from](Input& in) { in.PressMouse(0, from); });
        runtime->Step(kFrame);
        // Counting from 1 makes the last step land exactly on `to`. Press and release take a frame
        // each, so the whole gesture steps `frames` + 2 times.
        for (int i = 1; i <= frames; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<float>(i) / frames);
            backend->QueueInput([p](Input& in) { in.mousePosition = p; });
            runtime->Step(kFrame);
        }
        backend->QueueInput([to](Input& in) { in.ReleaseMouse(0, to); });
        runtime->Step(kFrame);
    }
    // gtest calls this before the fixture's destructor, so the static levels are dropped while the
    // runtime is still alive.
    void TearDown() override {
        Level::all->clear();
        LevelProfile::main.reset();
    }
};

TEST_F(MapFixture, LevelsAreNumberedOnAcrossTheLocations) {
    Build({10, 12, 8}, 30, 15);
    // Each entry is the number of levels before that location: 0, then 10, then 10 + 12 = 22.
    // Location i therefore starts at its entry plus one, which puts level 10 in location 0 and
    // level 11 in location 1.
    EXPECT_EQ(map->locationLevelNumber, (std::vector<int>{0, 10, 22}));
    std::vector<int> expected;
    for (int n = 11; n <= 22; ++n) expected.push_back(n);
    EXPECT_EQ(ButtonsOf(1), expected) << "location 1 shows levels 11-22";
    EXPECT_EQ(map->LocationOfLevel(10), 0);
    EXPECT_EQ(map->LocationOfLevel(11), 1);
    EXPECT_EQ(map->LocationOfLevel(23), 2);
}

TEST_F(MapFixture, SlotsPastTheLastRegisteredLevelStayEmpty) {
    // Location 1 has 12 slots for levels 11-22 but only 11-14 are registered, so 4 slots get a
    // button and 8 stay bare.
    Build({10, 12, 8}, 14, 12);
    EXPECT_EQ(ButtonsOf(1), (std::vector<int>{11, 12, 13, 14}));
    const GameObject* slots = Location(1)->gameObject().FindChild("Buttons");
    int empty = 0;
    // A button is a child of its slot, so a slot without children is an empty one; the comparison
    // adds 1 for each.
    for (int i = 0; i < slots->childCount(); ++i) empty += slots->GetChild(i)->childCount() == 0;
    EXPECT_EQ(empty, 8);
}

struct OpeningCase {
    const char* what;
    int currentLevel;
    int levelInPlay;  // 0: none
    // The location expected to open; it is the one placed at world height 0, with its neighbours
    // joined above and below.
    int location;
    int framed;  // the level whose button must be on the screen
    Vec2 screen;
};

class Opening : public MapFixture, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, OpensOnTheLocationOfTheLevelFramingItsButtonWithinTheMap) {
    const OpeningCase& c = GetParam();
    // Swaps the fixture's default screen before Build takes it. `backend` has to be pointed at the
    // new one, because the old one is destroyed by the assignment.
    owned = std::make_unique<HeadlessBackend>(c.screen);
    backend = owned.get();
    Build({10, 12, 8}, 30, c.currentLevel, c.levelInPlay);
    ASSERT_NE(Location(c.location), nullptr) << c.what;
    EXPECT_FLOAT_EQ(Location(c.location)->gameObject().position().y, 0) << c.what;
    EXPECT_FLOAT_EQ(camera().orthographicSize, map->camSizeMax) << "fully zoomed out";
    const Vec2 at = OnScreen(c.framed);
    EXPECT_GE(at.y, 0) << c.what;
    EXPECT_LE(at.y, c.screen.y) << c.what;
    // Neither end of the map leaves a gap on the screen.
    if (MapLocation* first = Location(0)) {
        EXPECT_LE(ScreenY(*first->previousLocationConnector), 0.01f) << c.what;
    }
    // The ends are checked only when their location is loaded; one that is not loaded is too far
    // away to show a gap.
    if (MapLocation* last = Location(2)) {
        EXPECT_GE(ScreenY(*last->nextLocationConnector), c.screen.y - 0.01f) << c.what;
    }
}

constexpr Vec2 kTall{540, 960}, kWide{1280, 720};

// A story level in play wins over the level reached (25 over 1). One past the map's 30 levels,
// such as 78, falls back to the level reached, while the challenge 301 opens location 0 even
// though level 25 is reached.
INSTANTIATE_TEST_SUITE_P(
    Levels, Opening,
    ::testing::Values(OpeningCase{"level 15, none in play", 15, 0, 1, 15, kTall},
                      OpeningCase{"level 10, the last of location 0", 10, 0, 0, 10, kTall},
                      OpeningCase{"level 1, at the bottom of the map", 1, 0, 0, 1, kTall},
                      OpeningCase{"a challenge level in play", 25, 301, 0, 10, kTall},
                      OpeningCase{"a story level in play", 1, 25, 2, 25, kTall},
                      OpeningCase{"a level past the map in play (the endless one of a short "
                                  "story)",
                                  15, 78, 1, 15, kTall},
                      OpeningCase{"wide, level 1", 1, 0, 0, 1, kWide},
                      OpeningCase{"wide, level 10 at the top of its location", 10, 0, 0, 10, kWide},
                      OpeningCase{"wide, level 15", 15, 0, 1, 15, kWide},
                      OpeningCase{"wide, level 30 at the top of the map", 30, 0, 2, 30, kWide}));

// `max` and `min` are camera sizes, that is, half of the world height shown.
struct ZoomCase {
    Vec2 screen;
    float max, min;
};

TEST(MapZoom, TheFullWidthFitsTheScreenFullyZoomedOut) {
    // The map is 1024 / 100 = 10.24 units wide, so fitting its width on 1080 x 1920 takes a size
    // of 10.24 * 1920 / 1080 / 2 = 9.10. On 1000 x 1000 the same sum gives 5.12, below the floor
    // of 6.4, so the floor applies.
    const ZoomCase cases[] = {{{1080, 1920}, 1024 * 1920 * 0.5f / (1080 * 100), 3.5f},
                              {{540, 960}, 1024 * 960 * 0.5f / (540 * 100), 3.5f},
                              // A wide window: fitting the map's width would show a strip
                              // 2 x 2.88 high; it shows 2 x 6.4, the page beside the map.
                              {{1920, 1080}, 6.4f, 3.5f},
                              {{1000, 1000}, 6.4f, 3.5f}};
    for (const ZoomCase& c : cases) {
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
        Runtime runtime(std::make_unique<HeadlessBackend>(c.screen));
        auto* map = runtime.CreateObject("Map")->AddComponent<LevelMap>();
        runtime.Step(kFrame);  // zooming goes by the frame time
        EXPECT_NEAR(map->camSizeMax, c.max, 1e-4) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(map->camSizeMin, c.min, 1e-2) << c.screen.x << "x" << c.screen.y;
        // A negative amount zooms in and a positive one out; both are far beyond the range, so the
        // size must stop exactly at the limits.
        map->Zoom(-1e6f);
        EXPECT_FLOAT_EQ(map->mapCamera->orthographicSize, map->camSizeMin);
        map->Zoom(1e6f);
        EXPECT_FLOAT_EQ(map->mapCamera->orthographicSize, map->camSizeMax);
    }
    EXPECT_NEAR(1024 * 1920 * 0.5f / (1080 * 100), 9.10f, 0.005f);
}

TEST_F(MapFixture, ScrollingPastEitherEndStopsAtTheEdgeAndKillsTheGlide) {
    Build({10, 12, 8}, 30, 1);
    map->inertion = {0, 80};  // a flick downwards: towards the bottom of the map
    Frames(60);
    const GameObject& bottom = *Location(0)->previousLocationConnector;
    EXPECT_NEAR(ScreenY(bottom), 0, 0.01f) << "the map's bottom sits on the screen's";
    // An exact zero: the glide has to be cancelled at the edge, not merely fade, or it would go on
    // pushing against the limit.
    EXPECT_EQ(map->inertion, Vec2{});

    // Up the whole map: the last location comes, its top joint stops at the top edge.
    for (int i = 0; i < 40 && !Location(2); ++i) {
        // A negative y moves the view up the map. The frame after each move lets the next location
        // load, and the loop's bound ends the test if it never does.
        map->Move({0, -400});
        Frames(1);
    }
    ASSERT_NE(Location(2), nullptr);
    // Far more than the map has left, with a glide in the same direction, so both the move and the
    // glide have to be stopped at the top.
    map->Move({0, -5000});
    map->inertion = {0, -50};
    Frames(30);
    EXPECT_NEAR(ScreenY(*Location(2)->nextLocationConnector), 960, 0.01f);
    EXPECT_EQ(map->inertion, Vec2{});
}

TEST_F(MapFixture, OnlyLocationsNearTheScreenExist) {
    Build({10, 10, 10, 10, 10, 10}, 60, 1);
    // The screen shows about 18.2 of location 0's 20 units, so location 1 is loaded before it
    // comes into view.
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 1})) << "location 0 and the one at its top joint";
    // Half way up: location 0 has gone, location 3 is near.
    for (int i = 0; i < 20; ++i) {
        map->Move({0, -200});
        Frames(1);
    }
    Frames(2);
    const std::vector<int> loaded = Loaded();
    EXPECT_LE(loaded.size(), 3u);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), 0), 0) << "location 0 is off the screen";
    // Back down: it comes again.
    for (int i = 0; i < 40; ++i) {
        // Twice the distance scrolled up, so the view ends against the bottom whatever the way up
        // added.
        map->Move({0, 200});
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(Loaded().front(), 0);
}

struct TapCase {
    const char* what;
    float moveShare;  // of the shorter screen side
    int frames;       // between press and release
    bool overUi;
    bool opens;
    bool scrolls;
};

class Taps : public MapFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, AShortStillPressOnAButtonOpensItsLevelElseItScrolls) {
    const TapCase& c = GetParam();
    Build({10, 12, 8}, 30, 8);
    // The sheet covers the whole screen, so the press lands on the interface first. The drag of
    // 0.2 would scroll the map otherwise, which is what makes the case telling.
    if (c.overUi) {
        GameObject* ui = runtime->CreateObject("UI");
        ui->AddComponent<Canvas>();
        GameObject* sheet = runtime->CreateObject("Sheet", ui);
        sheet->AddComponent<RectTransform>()->StretchToParent();
        sheet->AddComponent<UIImage>();
        Frames(1);
    }
    const Vec2 at = OnScreen(5);
    // Taken after the map has settled and compared exactly, so the slightest camera movement
    // counts as a scroll.
    const float cameraY = camera().gameObject().position().y;
    Press(at, at + Vec2{0, 540 * c.moveShare}, c.frames);
    EXPECT_EQ(LevelProfile::main && LevelProfile::main->level == 5, c.opens) << c.what;
    EXPECT_EQ(camera().gameObject().position().y != cameraY, c.scrolls) << c.what;
}

// On the 540 wide screen 4% is 21.6 pixels and 6% is 32.4: the tap's limit lies between them.
// Scrolling does not wait for that limit, so the 4% press both moves the map and opens the level.
// Time is a limit of its own, as the motionless 24-frame press shows.
INSTANTIATE_TEST_SUITE_P(
    Presses, Taps,
    ::testing::Values(TapCase{"a still tap", 0, 1, false, true, false},
                      TapCase{"4% of the shorter side in 0.2 s", 0.04f, 12, false, true, true},
                      TapCase{"6% of the shorter side", 0.06f, 6, false, false, true},
                      TapCase{"held 0.4 s without moving", 0, 24, false, false, false},
                      TapCase{"over the interface", 0.2f, 6, true, false, false}));

TEST_F(MapFixture, AButtonsClickGivesTheBoardItsLocationsBackground) {
    Build({10, 12, 8}, 30, 8);
    FieldBackground::background = "";
    const Vec2 at = OnScreen(5);
    Press(at, at, 1);
    EXPECT_EQ(*FieldBackground::background, "background/0");
    // Level 12 lies in location 1 (levels 11-22), and no button is pressed here: the background
    // follows from the level number alone.
    LevelMap::ApplyLocationOf(12);
    EXPECT_EQ(*FieldBackground::background, "background/1") << "a level played from its result";
}

TEST_F(MapFixture, ArrowAndPageKeysScroll) {
    // Level 15 is in the middle location, which leaves a whole location above and below for the
    // keys to scroll into.
    Build({10, 12, 8}, 30, 15);
    const float start = camera().gameObject().position().y;
    backend->QueueInput([](Input& in) { in.PressKey(Key::Up); });
    Frames(30);
    backend->QueueInput([](Input& in) { in.ReleaseKey(Key::Up); });
    Frames(1);
    const float up = camera().gameObject().position().y;
    EXPECT_GT(up, start) << "up shows what lies above";
    // Held for a single frame; the 240 frames after the release let the page's glide run out
    // before the distance is measured.
    backend->QueueInput([](Input& in) { in.PressKey(Key::PageDown); });
    Frames(1);
    backend->QueueInput([](Input& in) { in.ReleaseKey(Key::PageDown); });
    Frames(240);
    // Most of a screen down (the camera shows 2 x camSizeMax world units).
    const float moved = up - camera().gameObject().position().y;
    EXPECT_NEAR(moved, 2 * map->camSizeMax * LevelMap::kKeyScrollShare, 0.6f);
}

}  // namespace
