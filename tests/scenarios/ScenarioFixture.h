#pragma once
// A level played headless: the board's objects and the session in a runtime of their
// own, a level built from a JSON literal (the compact rows-and-legend form), frames
// stepped at 1/60 s, and a page manager that records the pages the session shows.
//
//   Scenario s(R"({"rows": ["RGR", ...], "limit": 5})");
//   s.Swap({1, 0}, {1, 1});
//   s.WaitCalm();
//   EXPECT_EQ(s.session().score, 9);
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/IChipLogic.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "tests/support/GameDataCheck.h"

namespace scenario {

// The legend every literal may use: a letter is an ordinary chip of a logical colour,
// '.' an empty cell, ' ' a hole, and lower-case letters are generators with that chip.
inline const char* kLegend = R"({
    "R": {"chip": "SimpleChip", "color_id": 1}, "G": {"chip": "SimpleChip", "color_id": 2},
    "B": {"chip": "SimpleChip", "color_id": 3}, "Y": {"chip": "SimpleChip", "color_id": 4},
    "P": {"chip": "SimpleChip", "color_id": 5}, "O": {"chip": "SimpleChip", "color_id": 6},
    "S": {"chip": "Stone"},
    "*": {"generator": true}
})";

// The pages a play can show; the fixture's page manager knows them all.
inline const char* kPages[] = {
    "Loading",         "Field",   "Pause",     "TargetIsReached", "NoMoreMoves",       "YouWin",
    "YouWinBestScore", "YouLose", "LevelList", "ChallengePanel",  "LevelSelectedPopup"};

// Until the special chips have templates of their own, a created special chip is a
// chip of its kind that sits still, so the tests can see what a match made.
class StandInSpecial : public IChipLogic {
  public:
    ChipKind kind = ChipKind::None;
    engine::Routine Destroying() override {
        if (Chip* c = chip()) c->gameObject().Destroy();
        co_return;
    }
    ChipKind GetChipType() const override { return kind; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override {
        stack.push_back(chip());
        return stack;
    }
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override { return 1; }
};

inline void RegisterStandInSpecials(const std::vector<SessionAssistant::ChipInfo>& kinds) {
    for (const auto& info : kinds) {
        if (!IsSpecialKind(info.kind)) continue;
        for (int id = 0; id < (info.color ? 6 : 1); ++id) {
            const std::string key = info.contentName + (info.color ? Chip::chipTypes[id] : "");
            if (ContentAssistant* content = ContentAssistant::main.get())
                if (!content->content.count(key)) content->content[key] = key;
            if (engine::Templates::Has(key)) continue;
            const ChipKind kind = info.kind;
            const int colour = info.color ? id
                                          : (kind == ChipKind::RainbowHeart ? Chip::universalColorId
                                                                            : Chip::uncoloredId);
            engine::Templates::Register(key, [kind, colour](engine::GameObject& o) {
                o.AddComponent<Chip>()->id = colour;
                o.AddComponent<StandInSpecial>()->kind = kind;
            });
        }
    }
}

// A headless backend that plays scripted input: each frame's poll applies the next
// queued action (the runtime clears last frame's edges just before).
class ScriptedBackend : public engine::HeadlessBackend {
  public:
    std::vector<std::function<void(engine::Input&)>> queue;
    void PollInput(engine::Input& input) override {
        if (queue.empty()) return;
        auto action = std::move(queue.front());
        queue.erase(queue.begin());
        if (action) action(input);
    }
};

class Scenario {
  public:
    // `level` is a JSON object; "legend" entries are added to kLegend.
    struct Options {
        uint64_t seed = 1;
        bool withProfile = false;  // a player record in an in-memory store
        bool withMenus = true;     // the level list and the level's start popup exist
    };

    explicit Scenario(const std::string& level) : Scenario(level, Options{}) {}
    Scenario(const std::string& level, Options options) : rt_(MakeBackend(), options.seed) {
        const bool withProfile = options.withProfile;
        engine::GameObject* ui = rt_.CreateObject("UI");
        ui_ = ui->AddComponent<UIAssistant>();
        for (const char* name : kPages) {
            const std::string n = name;
            if (!options.withMenus &&
                (n == "LevelList" || n == "LevelSelectedPopup" || n == "ChallengePanel"))
                continue;
            UIAssistant::Page page;
            page.name = name;
            ui_->pages.push_back(page);
        }
        if (withProfile) {
            engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
            rt_.CreateObject("Profile")->AddComponent<ProfileAssistant>();
        }
        GameData::ClearFaults();
        content::CreateBoardObjects(rt_, nullptr);
        testsupport::RequireGameData();
        RegisterStandInSpecials(session().chipInfos);

        std::vector<std::string> kinds;
        for (const auto& row : session().chipInfos) kinds.push_back(row.name);
        std::string error;
        profile_ = LevelFiles::Parse(WithLegend(level), "scenario", kinds, &error);
        if (!profile_) {
            ADD_FAILURE() << error;
            return;
        }
        profile_->level = 1;
        Level::all[1] = profile_;
        LevelProfile::main = profile_;
        FieldAssistant::main->StartLevel();
        StepUntil([this] { return session().isPlaying; }, 30);
    }
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    engine::Runtime& runtime() { return rt_; }
    // Input for the coming frames, one action per frame.
    std::vector<std::function<void(engine::Input&)>>& inputQueue() { return backend_->queue; }
    SessionAssistant& session() { return *SessionAssistant::main; }
    LevelProfile& level() { return *profile_; }
    std::string page() const { return ui_->GetCurrentPage(); }
    bool built() const { return profile_ != nullptr; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt_.Step(1.0f / 60);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    // Steps until `done` holds; false when `maxSeconds` of game time pass first.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Until the board has been calm (playing, nothing busy, nothing being destroyed)
    // for `seconds`; false when that never happens within a minute.
    bool WaitCalm(float seconds = 1) {
        float calm = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            Step();
            const bool still = Chip::busyList->empty() && !AnyDestroying();
            calm = still ? calm + 1.0f / 60 : 0;
            if (calm >= seconds) return true;
        }
        return false;
    }

    Slot* SlotAt(int2 c) const { return Slot::GetSlot(c); }
    Chip* ChipAt(int2 c) const {
        const Slot* s = Slot::GetSlot(c);
        return s ? s->chip() : nullptr;
    }
    // The kind at a cell ("" for an empty cell or a hole).
    std::string Kind(int2 c) const {
        const Chip* chip = ChipAt(c);
        return chip ? ChipKindName(chip->chipType) : "";
    }
    int ColorAt(int2 c) const {
        const Chip* chip = ChipAt(c);
        return chip ? chip->id : -100;
    }
    // The real colour id of a logical colour (1..6) of the literal in this play.
    int RealColor(int logical) const { return session_colorMask(logical - 1); }
    int ChipCount() const {
        int n = 0;
        for (const auto& e : Slot::all)
            if (const Slot* s = e.second.get())
                if (s->chip() && !s->chip()->destroying) ++n;
        return n;
    }

    // A player's swap, as the board's input would request it.
    void Swap(int2 a, int2 b) { session().SwapByPlayer(ChipAt(a), ChipAt(b), false, false); }
    // Swaps and waits for the board to settle.
    void Play(int2 a, int2 b) {
        Swap(a, b);
        WaitCalm();
    }

    // One line per row, top row first: colour letters R G B Y P O by real colour id,
    // special kinds by their first letters in lower case, '.' empty, ' ' hole.
    std::string Dump() const {
        const int w = profile_ ? profile_->width : 0, h = profile_ ? profile_->height : 0;
        std::string out;
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const Slot* s = Slot::GetSlot(int2(x, y));
                const Chip* c = s ? s->chip() : nullptr;
                if (!s)
                    out += ' ';
                else if (!c)
                    out += '.';
                else if (c->chipType == ChipKind::SimpleChip)
                    out += c->IsColored() ? "RGBYPO"[c->id] : '?';
                else
                    out += static_cast<char>(std::tolower(ChipKindName(c->chipType)[0]));
            }
            out += '\n';
        }
        return out;
    }

  private:
    int session_colorMask(int i) const { return SessionAssistant::main->colorMask[i]; }
    static bool AnyDestroying() {
        for (const auto& e : Slot::all)
            if (const Slot* s = e.second.get())
                if (s->chip() && s->chip()->destroying) return true;
        return false;
    }
    static std::string WithLegend(const std::string& level) {
        nlohmann::json doc = nlohmann::json::parse(level);
        nlohmann::json legend = nlohmann::json::parse(kLegend);
        if (doc.contains("legend"))
            for (const auto& [k, v] : doc["legend"].items()) legend[k] = v;
        doc["legend"] = legend;
        return doc.dump();
    }

    std::unique_ptr<engine::Backend> MakeBackend() {
        auto b = std::make_unique<ScriptedBackend>();
        backend_ = b.get();
        return b;
    }

    ScriptedBackend* backend_ = nullptr;
    engine::Runtime rt_;
    UIAssistant* ui_ = nullptr;
    std::shared_ptr<LevelProfile> profile_;
};

}  // namespace scenario
