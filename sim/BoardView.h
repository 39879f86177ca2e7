#pragma once
// A still picture of a board and the session's counters, taken between two frames,
// and its two printed forms: one text line per row (top row first, one token per
// cell) for people and test fixtures, and JSON for tools.
//
// Cell tokens: a chip code, then markers.
//   .  no slot (a hole)            _  an empty slot
//   R G B Y P O  an ordinary chip of that colour; * one of the universal colour
//   specials: a kind letter, then the colour letter when the kind is coloured
//     h HLineBomb  v VLineBomb  x CrossBomb  b SimpleBomb  c ColorBomb
//     u UltraColorBomb  r RainbowHeart  g BigBomb  l Ladybird
//   @ Stone  $ Sugar  % Honey  & Lucky  ? a kind this list does not know
//   markers: #n Block, |n Branch, !n Weed at level n (n+1 hits to go), ~n jelly of n layers,
//            ^a Jam A, ^b Jam B
// Columns are padded to the widest token so the board reads as a grid. After the rows
// come the counters, the goal and what is left of it, and the walls.
#include <array>
#include <string>
#include <vector>

namespace sim {

struct CellView {
    int x = 0, y = 0;
    bool slot = false;        // false: a hole in the board
    std::string chip;         // kind name ("SimpleChip", "Stone", ...); "" = no chip
    int colorId = -1;         // the chip's colour id (0..5, 10 universal, -1 none)
    bool chipColored = true;  // the kind comes in colours (chip-kind table)
    std::string block;        // "Block", "Branch", "Weed"; "" = none
    int blockLevel = 0;
    int jelly = 0;
    std::string jam;  // "Jam A", "Jam B" or ""
    bool generator = false;
    std::string gravity;  // side name the cell's chips fall to
    bool sugarDrop = false;
    bool teleport = false;
    std::vector<std::string> walls;  // the sides with a wall: "Top", "Bottom", "Right", "Left"
};

// The level's goal as the goal display shows it.
struct GoalView {
    std::string kind;   // "None", "Jelly", "Block", "Color", "SugarDrop", ...; "" without a level
    int left = 0;       // None: points to the first star; Jelly: cells with jelly; Block:
                        // blocks; Color: chips; drops: drops not yet down; Jam: cells without
                        // jam; Duel: the rival's cells
    int total = 0;      // the same at the start
    int dropsDown = 0;  // drops brought down to an exit
    std::array<int, 6> colorsLeft{};  // colour goals: chips left by colour id
    int duelMine = 0, duelRival = 0;  // duels: the cells each side's jam covers
};

struct SessionView {
    bool exists = false;
    int score = 0;
    int movesCount = 0;
    float timeLeft = 0;
    int eventCount = 0;
    int swapEvent = 0;
    int matchCount = 0;
    int lastMovementId = 0;
    int stars = 0;
    bool isPlaying = false;
    bool reachedTheTarget = false;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    bool outOfLimit = false;
    bool wait = false;
    std::string page;  // the page shown now; "" without a page manager
    std::string target;
    std::string limitation;  // "Moves" or "Time": only that limit is reported
    GoalView goal;
};

struct BoardView {
    int level = 0;  // 0: a level file
    int width = 0, height = 0;
    unsigned long long frame = 0;
    double gameTime = 0;
    std::vector<CellView> cells;  // width x height, row by row from y = 0
    SessionView session;

    const CellView* At(int x, int y) const;
};

// The token of one cell (see above).
std::string CellToken(const CellView& cell);
// The rows, top row first; then the counters; then the legend when asked.
std::string FormatBoardText(const BoardView& view, bool legend);
std::string FormatBoardJson(const BoardView& view);
std::string LegendText();
// The text a replay's digest is taken of: the rows and the counters as replays first
// recorded them. It must not change, or recorded replays no longer prove their board.
std::string DigestText(const BoardView& view);

}  // namespace sim
