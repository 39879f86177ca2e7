/*
 * Checks how a board snapshot is turned into text and JSON, with no game running. A small
 * hand-filled board goes through both formatters, so the text test and the JSON test describe the
 * same six cells. Single cells go straight to the token function, which covers chip kinds and
 * marks that the small board lacks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sim/BoardView.h"

namespace {

using sim::CellView;

// A 3x2 board: top row a red chip with two jelly layers, a hole and an empty slot
// under a level-2 block; bottom row a coloured line bomb on Jam A, a stone and a
// colour bomb (an uncoloured kind).
sim::BoardView TinyBoard() {
    sim::BoardView v;
    v.width = 3;
    v.height = 2;
    v.cells.resize(6);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Cells are stored row by row with y 0 as the bottom row, so (2, 1) is cell 1 * 3 + 2
            // = 5.
            CellView& c = v.cells[y * 3 + x];
            c.x = x;
            c.y = y;
            c.slot = true;
            c.gravity = "Bottom";
        }
    CellView& bomb = v.cells[0];
    bomb.chip = "HLineBomb";
    bomb.colorId = 2;
    bomb.jam = "Jam A";
    bomb.generator = true;
    v.cells[1].chip = "Stone";
    v.cells[1].colorId = -1;
    v.cells[2].chip = "ColorBomb";
    v.cells[2].chipColored = false;
    v.cells[2].colorId = -1;
    v.cells[3].chip = "SimpleChip";
    v.cells[3].colorId = 0;
    v.cells[3].jelly = 2;
    v.cells[4].slot = false;
    v.cells[5].block = "Block";
    v.cells[5].blockLevel = 2;
    v.session.score = 40;
    v.session.movesCount = 12;
    v.session.isPlaying = true;
    v.session.page = "Field";
    return v;
}

TEST(BoardViewTest, TextRowsTopFirstWithAlignedTokens) {
    const std::string text = sim::FormatBoardText(TinyBoard(), false);
    // Cutting at the first "score" leaves just the rows. The longest token, "hB^a", sets the
    // column width of four, with one space between columns and no padding after the last token.
    const std::string rows = text.substr(0, text.find("score"));
    EXPECT_EQ(rows,
              "R~2  .    _#2\n"
              "hB^a @    c\n");
    EXPECT_NE(text.find("score 40  movesCount 12"), std::string::npos) << text;
    EXPECT_NE(text.find("isPlaying true"), std::string::npos);
    EXPECT_NE(text.find("page Field"), std::string::npos);
    EXPECT_EQ(text.find("legend"), std::string::npos);
    EXPECT_NE(sim::FormatBoardText(TinyBoard(), true).find("legend:"), std::string::npos);
}

// A coloured special is its kind's letter followed by the colour's, so VLineBomb with colour 1
// gives "vG". A SimpleChip shows the colour letter alone, and Mystery stays "?" even with a colour
// set.
TEST(BoardViewTest, TokensOfEveryKind) {
    const struct {
        const char* kind;
        int color;
        bool colored;
        const char* token;
    } cases[] = {
        {"SimpleChip", 5, true, "O"},    {"SimpleChip", 10, true, "*"},
        {"VLineBomb", 1, true, "vG"},    {"CrossBomb", 3, true, "xY"},
        {"SimpleBomb", 4, true, "bP"},   {"UltraColorBomb", -1, false, "u"},
        {"RainbowHeart", 0, true, "rR"}, {"BigBomb", -1, false, "g"},
        {"Ladybird", 2, true, "lB"},     {"Sugar", -1, false, "$"},
        {"Honey", -1, false, "%"},       {"Lucky", -1, false, "&"},
        {"Mystery", 0, true, "?"},
    };
    for (const auto& c : cases) {
        CellView cell;
        cell.slot = true;
        cell.chip = c.kind;
        cell.colorId = c.color;
        cell.chipColored = c.colored;
        EXPECT_EQ(sim::CellToken(cell), c.token) << c.kind;
    }
    CellView branch;
    branch.slot = true;
    branch.chip = "SimpleChip";
    branch.colorId = 1;
    branch.block = "Branch";
    branch.blockLevel = 1;
    branch.jam = "Jam B";
    // Marks follow the chip in a fixed order: G for colour 1, "|1" for the level-1 branch, "^b"
    // for Jam B.
    EXPECT_EQ(sim::CellToken(branch), "G|1^b");
}

TEST(BoardViewTest, JsonListsEverySlotButNotTheHoles) {
    const auto j = nlohmann::json::parse(sim::FormatBoardJson(TinyBoard()));
    EXPECT_EQ(j["width"], 3);
    EXPECT_EQ(j["height"], 2);
    EXPECT_EQ(j["score"], 40);
    EXPECT_EQ(j["movesCount"], 12);
    EXPECT_EQ(j["isPlaying"], true);
    EXPECT_EQ(j["page"], "Field");
    // The small board never sets these, so only their presence is checked, not a value.
    for (const char* key : {"timeLeft", "eventCount", "swapEvent", "reachedTheTarget"})
        EXPECT_TRUE(j.contains(key)) << key;
    // Six cells less the hole. This must hold before the indexing below, as reading past the end
    // of a const JSON array is undefined.
    ASSERT_EQ(j["slots"].size(), 5u);
    const auto& bomb = j["slots"][0];
    EXPECT_EQ(bomb["x"], 0);
    EXPECT_EQ(bomb["y"], 0);
    EXPECT_EQ(bomb["chip"]["kind"], "HLineBomb");
    EXPECT_EQ(bomb["chip"]["color"], 2);
    EXPECT_EQ(bomb["jam"], "Jam A");
    EXPECT_EQ(bomb["generator"], true);
    EXPECT_EQ(bomb["gravity"], "Bottom");
    // Leaving out the hole at cell 4 moves cell 5 up to index 4, while its x and y still give the
    // true place.
    const auto& block = j["slots"][4];
    EXPECT_EQ(block["x"], 2);
    EXPECT_EQ(block["y"], 1);
    EXPECT_TRUE(block["chip"].is_null());
    EXPECT_EQ(block["block"]["type"], "Block");
    EXPECT_EQ(block["block"]["level"], 2);
    EXPECT_EQ(j["slots"][3]["jelly"], 2);
}

}  // namespace
