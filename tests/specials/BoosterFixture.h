#pragma once
// The real game scene headless on a 720 x 1280 screen, playing a level literal, with
// the player's hand: presses on the page's buttons, taps and drags on board cells at
// their places on the screen, and the items the player holds.
//
//   BoosterGame game;   (a fixture: TEST_F(BoosterGame, ...))
//   Play(R"({"rows": ["RGB", ...]})", {{"spoon", 1}});
//   Press("Booster_spoon");
//   Tap(1, 1);
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/IChipLogic.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/Content.h"
#include "content/LevelPages.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "specials/IBoosterLogic.h"

namespace boostertest {

constexpr float kFrame = 1.0f / 60;

// Letters are ordinary chips of the logical colours 1..6, "S" a stone, "D" a sugar
// drop, "H" a honey drop, "." an empty cell, "K" a block (two hits) on two layers of jelly with no
// chip, "J" an ordinary chip on jelly, "W" a chip held by a branch.
inline const char* kLegend = R"({
    "R": {"chip": "SimpleChip", "color_id": 1}, "G": {"chip": "SimpleChip", "color_id": 2},
    "B": {"chip": "SimpleChip", "color_id": 3}, "Y": {"chip": "SimpleChip", "color_id": 4},
    "P": {"chip": "SimpleChip", "color_id": 5}, "O": {"chip": "SimpleChip", "color_id": 6},
    "S": {"chip": "Stone"}, "D": {"chip": "Sugar"}, "H": {"chip": "Honey"},
    "K": {"block_type": "Block", "block_level": 1, "jelly_level": 2},
    "J": {"chip": "SimpleChip", "color_id": 1, "jelly_level": 1},
    "W": {"chip": "SimpleChip", "color_id": 2, "block_type": "Branch"}
})";

struct BoosterGame : ::testing::Test {
    std::shared_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateInMemory();
    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Runtime> runtime;

    explicit BoosterGame(uint64_t seed = 5) {
        engine::SettingsStore::SetCurrent(store);
        auto owned = std::make_unique<engine::HeadlessBackend>(engine::Vec2{720, 1280});
        backend = owned.get();
        runtime = std::make_unique<engine::Runtime>(std::move(owned), seed);
        content::RegisterContent();
        runtime->LoadSceneNow("Game");
        StepUntil([] { return content::PageIsShown("MainMenu"); }, 10);
    }
    ~BoosterGame() override {
        runtime.reset();
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    SessionAssistant& session() { return *SessionAssistant::main; }
    UserProfile& record() { return *ProfileAssistant::main->local_profile; }
    int Count(const std::string& item) { return record().GetItem(item); }
    std::string page() const { return UIAssistant::main->GetCurrentPage(); }

    // Plays `level` (rows and legend as in a level file) with these items held, and
    // waits until its board stands on the page "Field".
    void Play(const std::string& level, const std::map<std::string, int>& items = {}) {
        nlohmann::json doc = nlohmann::json::parse(level);
        nlohmann::json legend = nlohmann::json::parse(kLegend);
        if (doc.contains("legend"))
            for (const auto& [k, v] : doc["legend"].items()) legend[k] = v;
        doc["legend"] = legend;
        if (!doc.contains("limit")) doc["limit"] = 20;
        std::vector<std::string> kinds;
        for (const auto& row : session().chipInfos) kinds.push_back(row.name);
        std::string error;
        auto profile = LevelFiles::Parse(doc.dump(), "literal", kinds, &error);
        ASSERT_TRUE(profile) << error;
        profile->level = 1;
        (*Level::all)[1] = profile;
        LevelProfile::main = profile;
        for (const auto& [item, n] : items) record().SetItem(item, n);
        ItemCounter::RefreshAll();
        FieldAssistant::main->StartLevel();
        ASSERT_TRUE(StepUntil([] { return content::PageIsShown("Field"); }, 20))
            << "the level never stood on its page; page " << page();
    }

    engine::GameObject* Find(const std::string& name) const {
        return UIAssistant::main->gameObject().FindDescendant(name);
    }
    engine::GameObject* ShelfButton(const std::string& item) const {
        return Find("FieldHud/Bottom/Shelf/Boosters/Booster_" + item);
    }

    void PressAt(engine::Vec2 at) {
        backend->QueueInput([at](engine::Input& in) { in.PressMouse(0, at); });
        Step();
        backend->QueueInput([at](engine::Input& in) { in.ReleaseMouse(0, at); });
        Step();
    }
    // A press and release on a page element, by its path under "UI".
    void Press(const std::string& path) {
        engine::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        PressAt(o->GetComponent<engine::RectTransform>()->screenRect().center());
    }
    void PressShelf(const std::string& item) {
        Press("FieldHud/Bottom/Shelf/Boosters/Booster_" + item);
    }

    // Presses a shelf button and waits until its booster waits for the player.
    void StartBooster(const std::string& item) {
        PressShelf(item);
        ASSERT_TRUE(StepUntil([] { return content::PageIsShown("Booster"); }, 3))
            << "no booster page; page " << page();
        Seconds(0.2f);
    }

    engine::Vec2 ScreenOf(int x, int y) const {
        const Slot* s = Slot::GetSlot(x, y);
        EXPECT_NE(s, nullptr) << x << "x" << y;
        const engine::Camera* camera = GameCamera::cam.get();
        const engine::Vec3 p = camera->WorldToScreenPoint(s->gameObject().position());
        return {p.x, p.y};
    }
    void Tap(int x, int y) { PressAt(ScreenOf(x, y)); }
    // A drag from one cell to its neighbour, as a player's finger makes it.
    void Drag(int x0, int y0, int x1, int y1) {
        const engine::Vec2 a = ScreenOf(x0, y0), b = ScreenOf(x1, y1);
        backend->QueueInput([a](engine::Input& in) { in.PressMouse(0, a); });
        Step();
        for (int i = 1; i <= 4; ++i) {
            const engine::Vec2 p = a + (b - a) * (i / 4.0f);
            backend->QueueInput([p](engine::Input& in) { in.mousePosition = p; });
            Step();
        }
        backend->QueueInput([b](engine::Input& in) { in.ReleaseMouse(0, b); });
        Step();
    }

    Chip* ChipAt(int x, int y) {
        Slot* s = Slot::GetSlot(x, y);
        return s ? s->chip() : nullptr;
    }
    std::string KindAt(int x, int y) {
        Chip* c = ChipAt(x, y);
        return c && c->logic ? ChipKindName(c->logic->GetChipType()) : "";
    }
    int BoosterObjects() const {
        return static_cast<int>(runtime->FindGameObjectsWithTag(IBoosterLogic::kTag).size());
    }
    bool Calm() { return session().CanIWait(); }
    void WaitCalm(float seconds = 10) {
        StepUntil([this] { return Calm() && CPanel::uiAnimation == 0; }, seconds);
    }
};

}  // namespace boostertest
