// The drop levels as a player meets them: a drop is on the board at once, and the
// goal on the bar shows that very drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/GameData.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "sim/HeadlessGame.h"

namespace {

struct DropLevel {
    int level;
    const char* kind;  // the drop's chip kind
};

class DropGoal : public ::testing::TestWithParam<DropLevel> {};

TEST_P(DropGoal, ADropShowsAtOnceAndTheGoalShowsThatDrop) {
    const DropLevel& c = GetParam();
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    sim::GameStartError error;
    auto game = sim::HeadlessGame::Start({c.level, "", 1}, &error);
    ASSERT_TRUE(game) << error.message;
    while (!SessionAssistant::main->isPlaying && game->gameTime() < 30) game->Step();
    // One second of play, and no move made.
    const Chip* drop = nullptr;
    for (int frame = 0; frame < 60 && !drop; ++frame) {
        game->Step();
        for (const Chip* chip : game->runtime().FindObjectsOfType<Chip>())
            if (ChipKindName(chip->chipType) == c.kind) drop = chip;
    }
    ASSERT_NE(drop, nullptr) << "no " << c.kind << " on the board in the first second";
    const auto* picture = drop->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(picture, nullptr);

    // The goal shows the display of the level's own goal kind ("SugarDrop", ...).
    engine::GameObject* icon = UIAssistant::main->gameObject().FindDescendant(
        "FieldHud/Top/Content/Goal/" + std::string(c.kind) + "Drop/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeInHierarchy());
    EXPECT_EQ(icon->GetComponent<engine::UIImage>()->sprite, picture->sprite);
}

INSTANTIATE_TEST_SUITE_P(Levels, DropGoal,
                         ::testing::Values(DropLevel{5, "Sugar"}, DropLevel{8, "Honey"},
                                           DropLevel{13, "Lucky"}));

}  // namespace
