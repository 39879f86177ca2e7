/*
 * Turns a snapshot of a board into printed text, digest text and JSON. CellToken builds the short
 * code of one cell, Rows lays the codes out as a grid, and both text forms stand on Rows and
 * CounterLines, while the JSON form walks the cells itself and adds the same token to each slot.
 * The functions read a const view and keep no changing state, so the order of calls does not
 * matter. A change to Rows, CellToken, CounterLines or FormatFloat also changes what DigestText
 * gives.
 */
#include "sim/BoardView.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sim {

namespace {

// Indexed by colour id, in the same order as kColorNames.
const char kColorLetters[] = {'R', 'G', 'B', 'Y', 'P', 'O'};

// An id other than 0 to 5 or 10 gives an empty text, which ChipCode shows as "?" for an ordinary
// chip and leaves out for a special one.
std::string ColorLetter(int id) {
    if (id >= 0 && id < 6) return std::string(1, kColorLetters[id]);
    if (id == 10) return "*";
    return "";
}

std::string ChipCode(const CellView& c) {
    if (!c.slot) return ".";
    if (c.chip.empty()) return "_";
    if (c.chip == "SimpleChip") {
        const std::string letter = ColorLetter(c.colorId);
        return letter.empty() ? "?" : letter;
    }
    static const std::map<std::string, std::string> kinds = {
        {"HLineBomb", "h"}, {"VLineBomb", "v"},      {"CrossBomb", "x"},    {"SimpleBomb", "b"},
        {"ColorBomb", "c"}, {"UltraColorBomb", "u"}, {"RainbowHeart", "r"}, {"BigBomb", "g"},
        {"Ladybird", "l"},  {"Stone", "@"},          {"Sugar", "$"},        {"Honey", "%"},
        {"Lucky", "&"},
    };
    const auto it = kinds.find(c.chip);
    if (it == kinds.end()) return "?";
    std::string code = it->second;
    // Lower-case codes are the kinds that can carry a colour letter: a coloured HLineBomb with id
    // 2 is "hB", while a Stone stays "@" even though chipColored is true by default.
    const bool special = code[0] >= 'a' && code[0] <= 'z';
    if (special && c.chipColored) code += ColorLetter(c.colorId);
    return code;
}

// Gives at most three decimals: 12.5 becomes "12.500" and then "12.5", while 100 goes through
// "100.000" and "100." to "100". The zeros are cut before the point, which stops the cutting
// there, so the zeros of 100 itself stay.
std::string FormatFloat(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

}  // namespace

const CellView* BoardView::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    // Cells lie row by row from y = 0: with width 9, x 2 and y 3 give index 29. The size test
    // covers a view with fewer cells than width x height.
    const size_t i = static_cast<size_t>(y) * width + x;
    return i < cells.size() ? &cells[i] : nullptr;
}

// Markers follow the chip code in the fixed order block, jelly, jam: a red chip with a level 1
// Branch, two jelly layers and Jam A is "R|1~2^a". A hole gets no markers, whatever its other
// fields hold.
std::string CellToken(const CellView& c) {
    std::string t = ChipCode(c);
    if (!c.slot) return t;
    if (!c.block.empty()) {
        const char mark = c.block == "Block"    ? '#'
                          : c.block == "Branch" ? '|'
                          : c.block == "Weed"   ? '!'
                                                : '?';
        t += mark + std::to_string(c.blockLevel);
    }
    if (c.jelly > 0) t += "~" + std::to_string(c.jelly);
    if (c.jam == "Jam A")
        t += "^a";
    else if (c.jam == "Jam B")
        t += "^b";
    return t;
}

// Kept by hand beside ChipCode and CellToken, so a new code needs an entry here too. DigestText
// does not print it, so its wording can change without touching digests.
std::string LegendText() {
    return "legend:\n"
           "  .  hole (no slot)        _  empty slot\n"
           "  R G B Y P O  ordinary chip (Red Green Blue Yellow Purple Orange), * universal "
           "colour\n"
           "  special chips, kind letter then colour letter when coloured:\n"
           "     h HLineBomb  v VLineBomb  x CrossBomb  b SimpleBomb  c ColorBomb\n"
           "     u UltraColorBomb  r RainbowHeart  g BigBomb  l Ladybird\n"
           "  @ Stone  $ Sugar  % Honey  & Lucky  ? unknown kind\n"
           "  markers: #n Block, |n Branch, !n Weed at level n (n+1 hits to go), ~n jelly layers,\n"
           "           ^a Jam A, ^b Jam B\n"
           "  rows: top row (highest y) first; x grows to the right\n"
           "  goal: what the goal display shows is left of the level's goal\n"
           "  walls: \"left of x,y\" a wall on that cell's left side, \"below x,y\" under it\n";
}

namespace {

std::string Rows(const BoardView& v) {
    std::string out;
    std::vector<std::string> tokens(v.cells.size());
    // The first pass finds the widest token, since padding needs it before a row is written. With
    // a widest token of 4, "R" is filled to 4 characters and followed by one space.
    size_t wide = 1;
    for (size_t i = 0; i < v.cells.size(); ++i) {
        tokens[i] = CellToken(v.cells[i]);
        wide = std::max(wide, tokens[i].size());
    }
    // Runs down from the highest y because cells start at the bottom row. tokens is indexed
    // without At's test, so cells must hold width x height entries.
    for (int y = v.height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < v.width; ++x) {
            std::string t = tokens[static_cast<size_t>(y) * v.width + x];
            // The last column is not padded, which keeps trailing spaces off the lines.
            if (x + 1 < v.width) t.resize(wide, ' ');
            line += t;
            if (x + 1 < v.width) line += ' ';
        }
        out += line + "\n";
    }
    return out;
}

bool IsTimed(const SessionView& s) {
    return s.limitation == "Time";
}

// False outside the board too, so WallsLine treats the edge like a hole.
bool IsSlot(const BoardView& v, int x, int y) {
    const CellView* c = v.At(x, y);
    return c && c->slot;
}

bool HasWall(const CellView& c, const char* side) {
    return std::find(c.walls.begin(), c.walls.end(), side) != c.walls.end();
}

// Each wall once, named as the level file names them: on the left or below a cell; a
// wall on the board's edge by the cell inside it.
std::string WallsLine(const BoardView& v) {
    std::string left, below, right, above;
    for (const CellView& c : v.cells) {
        if (!c.slot) continue;
        const std::string at = " " + std::to_string(c.x) + "," + std::to_string(c.y);
        if (HasWall(c, "Left")) left += at;
        if (HasWall(c, "Bottom")) below += at;
        // A wall between two slots is left to the neighbour's Left or Bottom entry, so it appears
        // once. Between 2,3 and 3,3 it is printed as left of 3,3; when 3,3 is a hole, it is
        // printed as right of 2,3. This relies on both cells listing the wall.
        if (HasWall(c, "Right") && !IsSlot(v, c.x + 1, c.y)) right += at;
        if (HasWall(c, "Top") && !IsSlot(v, c.x, c.y + 1)) above += at;
    }
    std::string line;
    if (!left.empty()) line += "  left of" + left;
    if (!below.empty()) line += "  below" + below;
    if (!right.empty()) line += "  right of" + right;
    if (!above.empty()) line += "  above" + above;
    return line.empty() ? "" : "walls" + line + "\n";
}

const char* const kColorNames[] = {"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};

std::string GoalLine(const GoalView& g) {
    if (g.kind.empty()) return "";
    const std::string of = std::to_string(g.left) + " of " + std::to_string(g.total);
    std::string what;
    if (g.kind == "None") {
        what =
            std::to_string(g.left) + " points to the first star (" + std::to_string(g.total) + ")";
    } else if (g.kind == "Jelly") {
        what = "jelly on " + of + " cells left";
    } else if (g.kind == "Block") {
        what = of + " blocks left";
    } else if (g.kind == "Color") {
        what = of + " chips left";
        std::string each;
        // Colours with nothing left are skipped: 5 of 20 with Red 3 and Blue 2 reads "5 of 20
        // chips left (Red 3, Blue 2)".
        for (int id = 0; id < 6; ++id)
            if (g.colorsLeft[id] > 0)
                each += (each.empty() ? "" : ", ") + std::string(kColorNames[id]) + " " +
                        std::to_string(g.colorsLeft[id]);
        if (!each.empty()) what += " (" + each + ")";
    } else if (g.kind == "SugarDrop" || g.kind == "HoneyDrop" || g.kind == "LuckyDrop") {
        what =
            std::to_string(g.dropsDown) + " of " + std::to_string(g.total) + " drops brought down";
    } else if (g.kind == "Jam") {
        what = of + " cells without jam";
    } else if (g.kind == "Duel") {
        what = "the rival's jam on " + std::to_string(g.duelRival) + " cells, yours on " +
               std::to_string(g.duelMine);
    } else {
        what = of + " left";
    }
    return "goal " + g.kind + "  " + what + "\n";
}

// The session's counters and flags, the page, the frame and the game time.
void CounterLines(std::ostringstream& out, const BoardView& v) {
    const SessionView& s = v.session;
    out << "eventCount " << s.eventCount << "  swapEvent " << s.swapEvent << "  matchCount "
        << s.matchCount << "  lastMovementId " << s.lastMovementId << "\n";
    out << "isPlaying " << Bool(s.isPlaying) << "  reachedTheTarget " << Bool(s.reachedTheTarget)
        << "  targetRoutineIsOver " << Bool(s.targetRoutineIsOver) << "  limitationRoutineIsOver "
        << Bool(s.limitationRoutineIsOver) << "\n";
    out << "page " << (s.page.empty() ? "-" : s.page) << "  frame " << v.frame << "  gameTime "
        << FormatFloat(v.gameTime) << "\n";
}

}  // namespace

std::string FormatBoardText(const BoardView& v, bool legend) {
    std::ostringstream out;
    out << Rows(v);
    const SessionView& s = v.session;
    out << "score " << s.score << "  ";
    if (IsTimed(s))
        out << "timeLeft " << FormatFloat(s.timeLeft);
    else
        out << "movesCount " << s.movesCount;
    out << "  stars " << s.stars << "\n";
    CounterLines(out, v);
    out << GoalLine(s.goal) << WallsLine(v);
    if (legend) out << LegendText();
    return out.str();
}

// Prints movesCount and timeLeft together, whichever limit the level has, where FormatBoardText
// picks one. Goal and walls are left out; adding them would change digests already taken.
std::string DigestText(const BoardView& v) {
    std::ostringstream out;
    out << Rows(v);
    const SessionView& s = v.session;
    out << "score " << s.score << "  movesCount " << s.movesCount << "  timeLeft "
        << FormatFloat(s.timeLeft) << "  stars " << s.stars << "\n";
    CounterLines(out, v);
    return out.str();
}

std::string FormatBoardJson(const BoardView& v) {
    using nlohmann::ordered_json;
    const SessionView& s = v.session;
    // ordered_json keeps insertion order, so the keys come out in the order of these assignments.
    ordered_json j;
    if (v.level > 0) j["level"] = v.level;
    j["width"] = v.width;
    j["height"] = v.height;
    j["score"] = s.score;
    // Only the level's own limit has a value.
    if (IsTimed(s))
        j["movesCount"] = nullptr;
    else
        j["movesCount"] = s.movesCount;
    if (IsTimed(s))
        j["timeLeft"] = s.timeLeft;
    else
        j["timeLeft"] = nullptr;
    j["eventCount"] = s.eventCount;
    j["swapEvent"] = s.swapEvent;
    j["matchCount"] = s.matchCount;
    j["stars"] = s.stars;
    j["isPlaying"] = s.isPlaying;
    j["reachedTheTarget"] = s.reachedTheTarget;
    j["targetRoutineIsOver"] = s.targetRoutineIsOver;
    j["limitationRoutineIsOver"] = s.limitationRoutineIsOver;
    j["page"] = s.page;
    j["target"] = s.target;
    j["limitation"] = s.limitation;
    j["frame"] = v.frame;
    j["gameTime"] = v.gameTime;
    if (!s.goal.kind.empty()) {
        const GoalView& g = s.goal;
        ordered_json goal = {{"kind", g.kind}, {"left", g.left}, {"total", g.total}};
        if (g.kind == "SugarDrop" || g.kind == "HoneyDrop" || g.kind == "LuckyDrop")
            goal["dropsDown"] = g.dropsDown;
        if (g.kind == "Color") {
            // Made an object up front, so that a goal with no colours left prints {} and not null.
            ordered_json colors = ordered_json::object();
            for (int id = 0; id < 6; ++id)
                if (g.colorsLeft[id] > 0) colors[kColorNames[id]] = g.colorsLeft[id];
            goal["colorsLeft"] = std::move(colors);
        }
        if (g.kind == "Duel") {
            goal["duelMine"] = g.duelMine;
            goal["duelRival"] = g.duelRival;
        }
        j["goal"] = std::move(goal);
    }
    // array() makes a board without slots print as []. Holes are skipped below, so a reader must
    // find a cell by its x and y, not by its position.
    ordered_json slots = ordered_json::array();
    for (const CellView& c : v.cells) {
        if (!c.slot) continue;
        ordered_json cell;
        cell["x"] = c.x;
        cell["y"] = c.y;
        if (c.chip.empty())
            cell["chip"] = nullptr;
        else
            cell["chip"] = {{"kind", c.chip}, {"color", c.colorId}};
        if (c.block.empty())
            cell["block"] = nullptr;
        else
            cell["block"] = {{"type", c.block}, {"level", c.blockLevel}};
        cell["jelly"] = c.jelly;
        cell["jam"] = c.jam;
        cell["generator"] = c.generator;
        cell["gravity"] = c.gravity;
        cell["sugarDrop"] = c.sugarDrop;
        cell["teleport"] = c.teleport;
        cell["walls"] = c.walls;
        cell["token"] = CellToken(c);
        slots.push_back(std::move(cell));
    }
    j["slots"] = std::move(slots);
    // dump writes one line without indents and throws when a string is not valid UTF-8.
    return j.dump() + "\n";
}

}  // namespace sim
