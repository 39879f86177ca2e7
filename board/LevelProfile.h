#pragma once
// The description of one level as the designer wrote it: size, colours, goal, limit,
// star scores and one SlotSettings per board cell. Play never changes a registered
// description; the board is built from a clone.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Int2.h"
#include "board/Side.h"
#include "engine/PerGame.h"

// The goal of a level. The values are stored in level files.
enum class FieldTarget : int32_t {
    None = 0,  // reach the score
    Jelly = 1,
    Block = 2,
    Color = 3,
    SugarDrop = 4,
    Jam = 5,
    Duel = 6,
    HoneyDrop = 7,
    LuckyDrop = 8,
};

// What `limit` counts.
enum class Limitation : int32_t {
    Moves = 0,
    Time = 1,
};

const char* FieldTargetName(FieldTarget target);
const char* LimitationName(Limitation limitation);

// One board cell of a description.
class SlotSettings {
  public:
    int2 position;
    Side gravity = Side::Bottom;
    bool generator = false;
    int2 teleport = int2::Null;
    std::string chip;  // kind name of the start chip; "" = none
    int color_id = 0;  // 0 = random, 1..6 = logical colour
    int jelly_level = 0;
    std::string jam;         // "Jam A", "Jam B" or ""
    std::string block_type;  // content key of the blocker; "" = none
    int block_level = 0;
    std::vector<std::string> tags;  // "SugarDrop" marks an exit for drops

    SlotSettings(int x, int y) : position(x, y) {}
    explicit SlotSettings(int2 p) : position(p) {}
    SlotSettings GetClone() const { return *this; }
};

class LevelProfile {
  public:
    static constexpr int maxSize = 12;
    // The level being played or about to be played.
    static engine::PerGamePtr<std::shared_ptr<LevelProfile>> main;

    int levelID = 0;
    int level = 0;
    int width = 9;
    int height = 9;
    int colorCount = 6;
    int targetColorCount = 30;
    int targetSugarDropsCount = 0;
    int firstStarScore = 100;
    int secondStarScore = 200;
    int thirdStarScore = 300;
    float stonePortion = 0;
    FieldTarget target = FieldTarget::None;
    Limitation limitation = Limitation::Moves;
    int limit = 30;
    float ai_difficult = 0.7f;
    std::array<int, 6> countOfEachTargetCount{};
    std::vector<SlotSettings> slots;
    std::vector<int2> wall_vertical;    // a wall on the left side of each cell
    std::vector<int2> wall_horizontal;  // a wall on the bottom side of each cell
    // The file of a registered level whose cells and walls are read when it opens
    // (Level::Full); empty when they are here.
    std::string cellsFile;

    // A copy for one play, with levelID -1. The lists are copied too, so nothing a play
    // does can reach the registered description.
    std::shared_ptr<LevelProfile> GetClone() const;
    int GetTargetCount(int index) const;
    void SetTargetCount(int index, int value);
};
