// What a player hears in the real game scene: the sounds of a play reach the audio
// device, through the one path every sound takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GameData.h"
#include "board/LevelProfile.h"
#include "engine/AudioDevice.h"
#include "services/AudioAssistant.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"
#include "tests/sim/SimFixture.h"

namespace {

// Swapping (2,0) with (3,0) lines up three of one colour on the bottom row; swapping
// (0,2) with (1,2) makes nothing. No generator: the board only empties.
constexpr const char* kSoundsBoard = R"({
  "limit": 10, "colorCount": 5, "firstStarScore": 100000,
  "rows": ["BYPB", "GBRY", "RRGR"],
  "legend": {"R": {"chip": "SimpleChip", "color_id": 1}, "G": {"chip": "SimpleChip", "color_id": 2},
             "B": {"chip": "SimpleChip", "color_id": 3}, "Y": {"chip": "SimpleChip", "color_id": 4},
             "P": {"chip": "SimpleChip", "color_id": 5}}
})";

// The game of kSoundsBoard with a recording audio device in place of the speakers.
class GameSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
        device = &engine::Audio::UseNullDevice();
        sim::GameStartError error;
        game = sim::HeadlessGame::Start({0, simtest::WriteTemp("sounds.json", kSoundsBoard), 1},
                                        &error);
        ASSERT_TRUE(game) << error.message;
        ASSERT_EQ(game->RunUntilCalm(), sim::WaitResult::Calm);
        device->ClearRecord();
        AudioAssistant::TakeShots();
    }
    void TearDown() override {
        game.reset();
        engine::Audio::SetDevice(nullptr);
    }
    // Clips of the sound `name` the device started ("ChipHit" plays "ChipHit#2").
    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& p : device->played())
            n += p.clip == name || p.clip.rfind(name + "#", 0) == 0;
        return n;
    }
    std::string Heard() const {
        std::string out;
        for (const auto& p : device->played()) out += p.clip + " ";
        return out;
    }

    engine::NullAudioDevice* device = nullptr;
    std::unique_ptr<sim::HeadlessGame> game;
};

// One play in order: a refused swap, a swap that stands, a win.
TEST_F(GameSounds, EachStepOfAPlayIsHeard) {
    struct Case {
        const char* what;
        std::function<void(sim::HeadlessGame&)> act;
        std::vector<const char*> heard, silent;
    };
    const Case cases[] = {
        {"a swap that makes nothing",
         [](sim::HeadlessGame& g) {
             ASSERT_TRUE(g.RequestSwap({{0, 2}, {1, 2}}));
             g.RunUntilCalm();
         },
         {"SwapFailed"},
         {"SwapSuccess", "ChipCrush"}},
        {"a swap that makes a line",
         [](sim::HeadlessGame& g) {
             ASSERT_TRUE(g.RequestSwap({{2, 0}, {3, 0}}));
             g.RunUntilCalm();
         },
         {"SwapSuccess", "ChipCrush", "ChipHit"},
         {"SwapFailed"}},
        {"a win",
         [](sim::HeadlessGame& g) {
             SessionAssistant::main->DeveloperCommands()[0].second();  // complete the level
             while (!g.IsOver() && g.gameTime() < 300) g.Step();
             ASSERT_TRUE(g.Won());
         },
         {"TargetIsReached", "YouWin"},
         {"YouLose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->ClearRecord();
        c.act(*game);
        for (const char* name : c.heard) EXPECT_GE(Played(name), 1) << name << " in " << Heard();
        for (const char* name : c.silent) EXPECT_EQ(Played(name), 0) << name << " in " << Heard();
    }
}

// A win with all ten moves left: the end bonus turns them into bombs that go off, and
// every name the game asks for, the bombs' too, has a sound (a misspelt one would play
// nothing).
TEST_F(GameSounds, TheEndBonusIsHeardAndEveryNameHasASound) {
    const LevelProfile& level = *LevelProfile::main;
    SessionAssistant::main->score =
        std::max({level.firstStarScore, level.secondStarScore, level.thirdStarScore});
    while (!game->IsOver() && game->gameTime() < 300) game->Step();
    ASSERT_TRUE(game->Won());
    EXPECT_GE(Played("YouWin"), 1) << Heard();
    const std::vector<std::string> shots = AudioAssistant::TakeShots();
    const auto asked = [&](const char* name) {
        return std::find(shots.begin(), shots.end(), name) != shots.end();
    };
    EXPECT_TRUE(asked("CreateBomb") || asked("CreateCrossBomb")) << "bombs were placed";
    EXPECT_TRUE(asked("BombCrush") || asked("CrossBombCrush")) << "and went off";
    for (const std::string& name : shots)
        EXPECT_NE(AudioAssistant::main->GetSoundByName(name), nullptr) << name;
}

// The record every sound leaves is what a script's dump reads: the names in order,
// one sound asked many times in one moment listed as often, though heard once.
TEST_F(GameSounds, TheRecordListsWhatThePlayAskedFor) {
    ASSERT_TRUE(game->RequestSwap({{2, 0}, {3, 0}}));
    game->RunUntilCalm();
    const std::vector<std::string> shots = AudioAssistant::TakeShots();
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front(), "SwapSuccess");
    EXPECT_EQ(std::count(shots.begin(), shots.end(), "ChipCrush"), 3) << "three chips went";
    EXPECT_EQ(Played("ChipCrush"), 1) << "the three went at once: one clip";
    EXPECT_TRUE(AudioAssistant::shots().empty()) << "taking the record empties it";
}

}  // namespace
