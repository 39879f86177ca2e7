/*
 * Turns the arguments of match3-sim into one SimOptions value or one error message, and holds the
 * help texts and the text forms of swaps and boosters. ParseCommandLine picks the command from the
 * first word, checks each option name against that command's set in Allowed, then hands the value
 * to a small parser that returns nullopt for bad text. Rules that join several options are checked
 * last, after the whole line is read. The Parse and Format pairs for boosters and swaps share the
 * kBoosters table and one syntax, so a change to one side needs the same change on the other.
 */
#include "sim/SimOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <utility>

#include "board/Level.h"

namespace sim {

// Gives the same words ParseBotName reads, so a new bot needs a case here and a line there. The
// "?" after the switch is for a value that has no case.
const char* BotName(BotKind kind) {
    switch (kind) {
        case BotKind::Random:
            return "random";
        case BotKind::Greedy:
            return "greedy";
        case BotKind::Smart:
            return "smart";
    }
    return "?";
}

// The match is exact and case-sensitive: "smart" is found, "Smart" gives nullopt. The accepted
// names are also spelled out in the --bot error message and in the help texts, which have to be
// changed by hand.
std::optional<BotKind> ParseBotName(const std::string& name) {
    if (name == "random") return BotKind::Random;
    if (name == "greedy") return BotKind::Greedy;
    if (name == "smart") return BotKind::Smart;
    return std::nullopt;
}

namespace {

// The highest number that --level and --levels accept; their error messages quote it too.
constexpr int kMaxLevel = LevelFiles::kMaxLevelNumber;

// Reads the whole text as a decimal number, with both lo and hi allowed. Text left over after the
// digits is refused, so "12x" and "1,2" give nullopt. Callers that cast the result to int rely on
// hi being small enough to fit.
std::optional<long long> ParseInteger(const std::string& text, long long lo, long long hi) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports overflow only through errno and leaves it alone on success, so an old error
    // would make a good number look bad without this reset.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // With no digits strtoll leaves end at the start of the text, so "abc" fails on the same *end
    // test as trailing text does.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return std::nullopt;
    return v;
}

// Covers the full unsigned 64-bit range, which ParseInteger's signed type cannot hold.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    // strtoull takes a minus sign and wraps the value round: "-1" would become
    // 18446744073709551615 instead of an error.
    if (text.empty() || text[0] == '-') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

// Accepts numbers above 0 and up to 1000000, fractions included, so "0.5" is half a minute for
// --minutes.
std::optional<double> ParsePositive(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Written as !(v > 0) and not v <= 0 because strtod also reads "nan", for which every
    // comparison is false; this form refuses it. The upper limit refuses "inf" and values that
    // overflow.
    if (*end != '\0' || !(v > 0) || v > 1e6) return std::nullopt;
    return v;
}

// Both ends are allowed: "0" and "1" pass, "1.01" does not.
std::optional<float> ParseFraction(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The range test is negated as a whole so that "nan" fails it; v < 0 || v > 1 would let it
    // through.
    if (*end != '\0' || !(v >= 0 && v <= 1)) return std::nullopt;
    return static_cast<float>(v);
}

// "3,4" gives Cell{3, 4}. The text is split at the first comma, so in "1,2,3" the second part is
// "2,3" and ParseInteger refuses it. The limits of 1000 only bound the numbers; whether the cell
// lies on a board is not checked here.
std::optional<Cell> ParseCell(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = ParseInteger(text.substr(0, comma), -1000, 1000);
    const auto y = ParseInteger(text.substr(comma + 1), -1000, 1000);
    if (!x || !y) return std::nullopt;
    return Cell{static_cast<int>(*x), static_cast<int>(*y)};
}

// "5-9" -> {5, 9}; "7" -> {7, 7}; levels from 1 to kMaxLevel, the first not after the last.
std::optional<std::pair<int, int>> ParseLevelRange(const std::string& text) {
    const auto dash = text.find('-');
    // Without a dash, substr(0, npos) is the whole text, and b then copies a. A dash at either end
    // leaves an empty part, which ParseInteger refuses, so "-5" and "5-" both fail.
    const auto a = ParseInteger(text.substr(0, dash), 1, kMaxLevel);
    const auto b =
        dash == std::string::npos ? a : ParseInteger(text.substr(dash + 1), 1, kMaxLevel);
    // a and b must be tested before *a > *b, as reading an empty optional is undefined.
    if (!a || !b || *a > *b) return std::nullopt;
    return std::pair<int, int>(static_cast<int>(*a), static_cast<int>(*b));
}

// The options each command accepts.
const std::set<std::string>& Allowed(Command c) {
    // The sets are static, so they are built on the first call and the returned reference stays
    // valid. A name added here also needs handling in ParseCommandLine: a value option with no
    // branch there would be accepted and its value dropped without a message. A new flag must be
    // added to IsFlag as well.
    static const std::set<std::string> play = {
        "--level", "--level-file", "--seed",       "--bot",      "--runs",
        "--jobs",  "--json",       "--record",     "--data-dir", "--ai-difficulty",
        "--log",   "--boosters",   "--every-frame"};
    static const std::set<std::string> dump = {"--level",  "--level-file", "--seed",
                                               "--swap",   "--frames",     "--json",
                                               "--legend", "--data-dir",   "--log"};
    static const std::set<std::string> moves = {"--level", "--level-file", "--seed", "--json",
                                                "--data-dir"};
    static const std::set<std::string> replay = {"--json", "--legend", "--data-dir", "--log"};
    // --levels is a folder for soak, but a range of level numbers for check and report;
    // ParseCommandLine tells the two apart by the command.
    static const std::set<std::string> soak = {"--minutes", "--seed", "--jobs", "--levels",
                                               "--data-dir"};
    static const std::set<std::string> check = {"--levels", "--level", "--level-file",
                                                "--seed",   "--jobs",  "--data-dir"};
    static const std::set<std::string> report = {"--levels", "--runs",    "--jobs",
                                                 "--out",    "--picture", "--data-dir"};
    static const std::set<std::string> languages = {"--data-dir"};
    static const std::set<std::string> none;
    switch (c) {
        case Command::Play:
            return play;
        case Command::Dump:
            return dump;
        case Command::Moves:
            return moves;
        case Command::Replay:
            return replay;
        case Command::Soak:
            return soak;
        case Command::Check:
            return check;
        case Command::Report:
            return report;
        case Command::CheckLanguages:
            return languages;
        case Command::Help:
            return none;
    }
    return none;
}

// The words are the ones ParseCommandLine accepts as a command; its error messages use them to
// name the command.
const char* CommandName(Command c) {
    switch (c) {
        case Command::Play:
            return "play";
        case Command::Dump:
            return "dump";
        case Command::Moves:
            return "moves";
        case Command::Replay:
            return "replay";
        case Command::Soak:
            return "soak";
        case Command::Check:
            return "check";
        case Command::Report:
            return "report";
        case Command::CheckLanguages:
            return "check-languages";
        case Command::Help:
            return "help";
    }
    return "?";
}

// The boosters by item key, with the names a player knows them by.
struct BoosterName {
    // The key stored in a BoosterStock and a BoosterUse, whichever name was typed.
    const char* item;
    const char* alias;  // nullptr: the item key is its name
    // True for the items that ParseBoosterUse accepts; the others can only be given in a stock.
    bool shelf;
    // How many cells a use must name: 0, 1 or 2. ParseBoosterUse and FormatBoosterUse choose their
    // syntax by it, and both treat anything other than 0 and 1 as a pair of cells.
    int cells;
};
// The rows are listed in this order in the error message that names the boosters. Keys and aliases
// must differ across the whole table, since FindBooster stops at the first row that matches.
constexpr BoosterName kBoosters[] = {
    {"spoon", "hammer", true, 1},    {"finger", nullptr, true, 1},  {"xbomb", "bomb", true, 1},
    {"rocket", nullptr, true, 1},    {"xrocket", nullptr, true, 1}, {"hand", "switch", true, 2},
    {"shaker", "shake", true, 0},    {"bombs", nullptr, false, 0},  {"rainbow", nullptr, false, 0},
    {"ladybird", nullptr, false, 0},
};

// Takes either name: "hammer" and "spoon" find the same row. The pointer goes into the constant
// table, so it stays valid and must not be deleted; an unknown name gives nullptr.
const BoosterName* FindBooster(const std::string& name) {
    for (const BoosterName& b : kBoosters)
        if (name == b.item || (b.alias && name == b.alias)) return &b;
    return nullptr;
}

// Builds the list for the error message from the table, as "spoon (hammer), finger, xbomb (bomb),
// ...", so a new row shows up in it without further work.
std::string BoosterNames() {
    std::string out;
    for (const BoosterName& b : kBoosters) {
        if (!out.empty()) out += ", ";
        out += b.item;
        if (b.alias) out += std::string(" (") + b.alias + ")";
    }
    return out;
}

// Options that take no value. An option missing here is read as one with a value and would swallow
// the argument after it.
bool IsFlag(const std::string& name) {
    return name == "--json" || name == "--legend" || name == "--log" || name == "--every-frame";
}

}  // namespace

// "3,4:3,5" gives from {3, 4} and to {3, 5}. Only the syntax is checked; both callers here test
// with CellsTouch whether the cells are neighbours.
std::optional<CellSwap> ParseCellSwap(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto a = ParseCell(text.substr(0, colon));
    const auto b = ParseCell(text.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    return CellSwap{*a, *b};
}

// FindBooster also matches aliases, so the key is compared again: "spoon" is true, "hammer" is
// false. Unknown names and start-up items such as "bombs" are false too.
bool IsShelfBooster(const std::string& item) {
    const BoosterName* b = FindBooster(item);
    return b && b->shelf && item == b->item;
}

// An unknown item gives 0, the same as the shaker, so the result does not show that the item
// exists. ParseBoosterUse therefore asks IsShelfBooster first.
int BoosterCells(const std::string& item) {
    const BoosterName* b = FindBooster(item);
    return b ? b->cells : 0;
}

// Reads NAME=COUNT entries parted by commas and stops at the first bad one, with the reason in
// *error. error may be null, and it is left untouched on success. The entries keep the order in
// which they were typed.
std::optional<BoosterStock> ParseBoosterStock(const std::string& text, std::string* error) {
    BoosterStock stock;
    auto fail = [&](const std::string& why) -> std::optional<BoosterStock> {
        if (error) *error = why;
        return std::nullopt;
    };
    size_t start = 0;
    // The <= gives an empty last entry its own turn: for "spoon=2," start becomes 8, equal to the
    // size, and the empty name is refused. An empty text fails in the same way.
    while (start <= text.size()) {
        // For the last entry find returns npos, which min turns into the text's size. In
        // "spoon=2,hand=1" the commas are taken at 7 and 14, start then becomes 15, past the size
        // of 14, and the loop ends.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = text.substr(start, comma - start);
        start = comma + 1;
        const auto eq = entry.find('=');
        // With no '=' eq is npos and the name is the whole entry, so "spoon" is recognised as a
        // booster and then refused for its missing count.
        const std::string name = entry.substr(0, eq);
        const BoosterName* b = FindBooster(name);
        if (!b) return fail("'" + name + "' is no booster; the boosters are " + BoosterNames());
        // A missing '=' must not reach the substr: npos + 1 is 0, which would hand the whole entry
        // to ParseInteger. The empty optional leads to the same message as a bad count.
        const auto n = eq == std::string::npos
                           ? std::optional<long long>()
                           : ParseInteger(entry.substr(eq + 1), 1, kMaxBoosterCount);
        if (!n)
            return fail("give each booster a count from 1 to " + std::to_string(kMaxBoosterCount) +
                        " as NAME=COUNT, not '" + entry + "'");
        // Compares keys, not the typed names, so "spoon=1,hammer=2" counts as the same booster
        // given twice.
        for (const auto& [item, count] : stock)
            if (item == b->item) return fail("'" + name + "' is given twice");
        stock.emplace_back(b->item, static_cast<int>(*n));
    }
    return stock;
}

// Writes the form ParseBoosterStock reads, such as "spoon=2,hand=1". An empty stock gives an empty
// text, which ParseBoosterStock refuses, so a caller has to treat that case by itself.
std::string FormatBoosterStock(const BoosterStock& stock) {
    std::string out;
    for (const auto& [item, count] : stock) {
        if (!out.empty()) out += ",";
        out += item + "=" + std::to_string(count);
    }
    return out;
}

// Reads "ITEM", "ITEM X,Y" or "ITEM X1,Y1:X2,Y2", depending on the item's cell count: "shaker",
// "spoon 3,4", "hand 3,4:3,5". Aliases are not accepted here, unlike in ParseBoosterStock. error
// may be null.
std::optional<BoosterUse> ParseBoosterUse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<BoosterUse> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto sp = text.find(' ');
    BoosterUse use;
    use.item = text.substr(0, sp);
    // The npos test is needed because npos + 1 wraps to 0, and substr(0) would take the item's own
    // name for its cells.
    const std::string cells = sp == std::string::npos ? "" : text.substr(sp + 1);
    if (!IsShelfBooster(use.item)) return fail("'" + use.item + "' is no booster of the shelf");
    switch (BoosterCells(use.item)) {
        case 0:
            if (!cells.empty()) return fail(use.item + " takes no cell");
            break;
        // With no cell given, cells is empty; ParseCell finds no comma in it and the use is
        // refused.
        case 1: {
            const auto at = ParseCell(cells);
            if (!at) return fail(use.item + " takes one cell as X,Y");
            use.at = *at;
            break;
        }
        // The two cells must also be neighbours. Their order is kept: the first goes to at, the
        // second to to.
        default: {
            const auto swap = ParseCellSwap(cells);
            if (!swap || !CellsTouch(*swap))
                return fail(use.item + " takes two neighbouring cells as X1,Y1:X2,Y2");
            use.at = swap->from;
            use.to = swap->to;
        }
    }
    return use;
}

// The counterpart of ParseBoosterUse: for a shelf item its result can be parsed back to the same
// use. Items that take no cell, and unknown ones, are written as the bare name, and their at and
// to are left out.
std::string FormatBoosterUse(const BoosterUse& use) {
    switch (BoosterCells(use.item)) {
        case 0:
            return use.item;
        case 1:
            return use.item + " " + std::to_string(use.at.x) + "," + std::to_string(use.at.y);
        default:
            return use.item + " " + FormatCellSwap({use.at, use.to});
    }
}

// Writes the form ParseCellSwap reads, x before y and from before to: "3,4:3,5".
std::string FormatCellSwap(const CellSwap& s) {
    return std::to_string(s.from.x) + "," + std::to_string(s.from.y) + ":" +
           std::to_string(s.to.x) + "," + std::to_string(s.to.y);
}

// HelpText puts this in front of the general help, so the text has to end with a line break.
std::string UsageText() {
    return "usage: match3-sim play (--level N | --level-file F) [--seed S] "
           "[--bot random|greedy|smart] [--runs K] [--jobs J] [--json] [--record FILE] [--log]\n"
           "       [--boosters NAME=COUNT,...] [--ai-difficulty D] [--every-frame]\n"
           "       match3-sim dump (--level N | --level-file F) [--seed S] "
           "[--swap X1,Y1:X2,Y2 ...] [--frames N] [--json] [--legend] [--log]\n"
           "       match3-sim moves (--level N | --level-file F) [--seed S] [--json]\n"
           "       match3-sim replay FILE [--json] [--legend] [--log]\n"
           "       match3-sim soak [--minutes M] [--seed S] [--jobs J] [--levels DIR]\n"
           "       match3-sim check-languages\n"
           "       match3-sim COMMAND --help | --help | --version\n"
           "every command takes --data-dir DIR: read the levels and tables from DIR (a folder "
           "like data/, with levels/ and tables/); the simulator keeps its save in memory\n";
}

namespace {

// One command's --help: its usage line, what it does, and its options.
struct CommandHelp {
    // HelpText looks a row up by this field and uses the first that matches.
    Command command;
    // Has no line break at its end, as HelpText adds one; does and options bring their own.
    const char* usage;
    const char* does;
    // Makes HelpText print its shared lines for the two options. Check accepts both as well but
    // has false, because its own options text describes them and they would appear twice.
    bool levelOptions;  // takes --level / --level-file
    const char* options;
};

// These texts are not derived from Allowed or from the parser's limits and defaults, so a changed
// option has to be edited here too. Command::Help has no row, which is how HelpText comes to its
// general text.
const CommandHelp kHelp[] = {
    {Command::Play,
     "match3-sim play (--level N | --level-file F) [--seed S] [--bot random|greedy|smart] "
     "[--runs K] [--jobs J] [--json] [--record FILE] [--log] [--boosters LIST] "
     "[--ai-difficulty D] [--every-frame]",
     "Bots play whole games of one level and report each run (won or lost, score, stars,\n"
     "moves, game seconds, frames, shuffles), then a summary (win rate, score percentiles).\n"
     "A lost game has no stars.\n",
     true,
     "  --seed S          the first run's seed (default 1); run k plays seed S+k-1\n"
     "  --bot NAME        random: any listed move; greedy (default): the best rated one;\n"
     "                    smart: tries the best few on copies of the game and keeps the one\n"
     "                    that did most for the goal\n"
     "  --runs K          how many games (default 1)\n"
     "  --jobs J          games played at once, each in a process of its own (default 1)\n"
     "  --json            one JSON object per line: one per run, then {\"summary\": ...}\n"
     "  --record FILE     keep the first run as a replay (see match3-sim replay --help)\n"
     "  --ai-difficulty D a duel's opponent plays at strength D (0 to 1) instead of the\n"
     "                    level's own; the bot plays the player's side\n"
     "  --log             the game's status lines on stderr, as the developer overlay files\n"
     "                    them (one game: not with --jobs)\n"
     "  --every-frame     plays every frame, also those in which nothing but the clocks\n"
     "                    would change (which it jumps over otherwise): the same games\n"
     "  --boosters LIST   the items the bot starts with, as NAME=COUNT,...: the shelf's\n"
     "                    spoon (hammer), finger, xbomb (bomb), rocket, xrocket, hand\n"
     "                    (switch) and shaker (shake), each used on a calm board when no\n"
     "                    listed move beats a plain three (smart: when no tried move did\n"
     "                    well; random: now and then); and the start-up bombs, rainbow and\n"
     "                    ladybird, equipped for the level\n"},
    {Command::Dump,
     "match3-sim dump (--level N | --level-file F) [--seed S] [--swap X1,Y1:X2,Y2 ...] "
     "[--frames N] [--json] [--legend] [--log]",
     "Shows a level's board once it is calm at the start, or after the swaps given: one\n"
     "token per cell, top row first, then the counters, the goal and what is left of it,\n"
     "and the walls. After the level ends it shows the board as it was last seen.\n",
     true,
     "  --seed S          the play's seed (default 1)\n"
     "  --swap A:B ...    swap cell A with cell B (x,y; y grows upwards) as a drag would,\n"
     "                    each once the board is calm\n"
     "  --frames N        step exactly N frames (after the last swap) instead of waiting\n"
     "                    for a calm board\n"
     "  --json            the board as one JSON object on one line\n"
     "  --legend          explain the tokens after the board\n"
     "  --log             the game's status lines on stderr, as the developer overlay files\n"
     "                    them\n"},
    {Command::Moves, "match3-sim moves (--level N | --level-file F) [--seed S] [--json]",
     "Lists the moves the game's move search finds on a level's calm first board, each with\n"
     "its rating (potencial), as the hints and the bots see them.\n",
     true,
     "  --seed S          the play's seed (default 1)\n"
     "  --json            the moves as one JSON object on one line\n"},
    {Command::Replay, "match3-sim replay FILE [--json] [--legend] [--log]",
     "Plays a game recorded with play --record back, bit for bit, and shows its last board\n"
     "(as dump does); exit status 1 when it ends on another board than the recorded one.\n",
     false,
     "  --json            the board as one JSON object on one line\n"
     "  --legend          explain the tokens after the board\n"
     "  --log             the game's status lines on stderr, as the developer overlay files\n"
     "                    them\n"},
    {Command::Soak, "match3-sim soak [--minutes M] [--seed S] [--jobs J] [--levels DIR]",
     "Plays random levels with random seeds and bots (every other game with some of every\n"
     "booster) for M minutes, checking the board's invariants every frame; a broken\n"
     "invariant or a crash stops it and leaves the game's replay as soak-failure-*.replay\n"
     "in the working folder.\n",
     false,
     "  --minutes M       how long (default 2)\n"
     "  --seed S          picks the games (default 1): the same seed plays the same games\n"
     "  --jobs J          games played at once (default 1)\n"
     "  --levels DIR      the level files of DIR (*.json) instead of the game's levels\n"},
    {Command::Check,
     "match3-sim check [--levels A-B | --level N | --level-file F] [--seed S] [--jobs J]",
     "Checks that levels are sound: once the board is calm every cell that can hold a chip\n"
     "holds one, the first calm board has a move, a drop level's drops can reach an exit\n"
     "from every generator, and a greedy bot's game ends in a win or a loss within the\n"
     "level's limit. Names each fault of each level; exit status 1 when there is one.\n",
     false,
     "  --levels A-B      the levels from A to B (or one, --levels N); default: every level\n"
     "  --level N         one level of the game data\n"
     "  --level-file F    a level file of your own, checked as the game data's are\n"
     "  --seed S          the seed of every level's game (default 1)\n"
     "  --jobs J          levels checked at once (default 1)\n"},
    {Command::Report,
     "match3-sim report [--levels A-B] [--runs N] [--jobs J] [--out FILE] [--picture FILE]",
     "Measures levels: plays each N times with the greedy and N times with the smart bot\n"
     "(seeds 1 to N) and writes the report (per level: goal, limit, size, each bot's win\n"
     "rate with its 95% interval, the median moves or seconds left at a win, score\n"
     "percentiles, the hash of the level file, the plan's target) and a PNG of the curve\n"
     "(target against measured, per level). The rows of levels not measured again stay.\n",
     false,
     "  --levels A-B      the levels from A to B (or one, --levels N); default: every level\n"
     "  --runs N          games of each bot per level (default 1)\n"
     "  --jobs J          games played at once, each in a process of its own (default 1)\n"
     "  --out FILE        the report (default levels/report.json of the game data)\n"
     "  --picture FILE    the curve (default levels/curve.png of the game data)\n"},
    {Command::CheckLanguages, "match3-sim check-languages",
     "Checks the phrase files (languages/<Name>.xml) against the game: every key its pages,\n"
     "components and content look up must be in every language, and no language may hold a\n"
     "key that nothing looks up. Names each key missing or unused in each language; exit\n"
     "status 1 when there is any.\n",
     false, ""},
};

}  // namespace

// Returns the help of one command when kHelp has a row for it. For Command::Help, or a command
// without a row, the loop ends without a match and the general text is built instead.
std::string HelpText(Command topic) {
    std::string out;
    for (const CommandHelp& h : kHelp) {
        if (h.command != topic) continue;
        out += "usage: ";
        out += h.usage;
        out += "\n";
        out += h.does;
        out += "\n";
        if (h.levelOptions) {
            out += "  --level N         level N of the game data (levels/NNN.json)\n";
            out += "  --level-file F    a level file of your own, checked as the game data's are\n";
        }
        out += h.options;
        // Added for each command in the table, since their sets in Allowed all contain --data-dir;
        // the rows need not mention it.
        out += "  --data-dir DIR    read the levels and tables from DIR (levels/, tables/)\n";
        return out;
    }
    out += UsageText();
    out +=
        "\nThe game with no window: the real game code at a fixed 1/60 s step with a seeded\n"
        "random source, so the same command gives the same result bit for bit.\n\n"
        "  play     bots play whole games of a level: one line per run, then a summary\n"
        "  dump     a level's board at the start or after swaps, with the counters and the goal\n"
        "  moves    the moves the game lists on a level's first board, with their ratings\n"
        "  replay   plays a recorded game back and shows its last board\n"
        "  soak     random games for a while, checking the board every frame\n"
        "  check    whether levels are sound (filled, playable, deliverable, ending)\n"
        "  report   measures levels with both bots: win rates, scores, the curve's picture\n"
        "  check-languages  every phrase key the game needs, in every language\n\n"
        "--json writes one JSON object per line (play: one per run, then the summary; dump,\n"
        "moves and replay: one). match3-sim COMMAND --help tells more of one command.\n"
        "Exit status: 0 done, 1 the command failed, 2 a bad command line, level file or game\n"
        "data, 3 a board that did not settle.\n";
    return out;
}

// On success result.options is set; on failure it is empty and result.error holds the message.
// Parsing stops at the first error. When a single-value option is repeated the last one counts,
// while --swap adds to the swaps already given.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    // Clears the options so that a failed result cannot carry half-read ones, and returns a copy
    // of result, which lets callers write return fail(...).
    auto fail = [&](std::string message) {
        result.options.reset();
        result.error = std::move(message);
        return result;
    };
    if (args.empty()) return fail("no command given");

    SimOptions o;
    const std::string& word = args[0];
    // What follows is not read: "help play" gives the same result as "help". Help on one command
    // comes from --help after the command's name.
    if (word == "--help" || word == "-h" || word == "help") {
        o.command = Command::Help;
        result.options = o;
        return result;
    }
    if (word == "play")
        o.command = Command::Play;
    else if (word == "dump")
        o.command = Command::Dump;
    else if (word == "moves")
        o.command = Command::Moves;
    else if (word == "replay")
        o.command = Command::Replay;
    else if (word == "soak")
        o.command = Command::Soak;
    else if (word == "check")
        o.command = Command::Check;
    else if (word == "report")
        o.command = Command::Report;
    else if (word == "check-languages")
        o.command = Command::CheckLanguages;
    else
        return fail("unknown command '" + word + "'");

    const auto& allowed = Allowed(o.command);
    for (size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only a leading "--" marks an option. Text with a single dash, such as "-x", is taken as
        // a plain argument.
        if (name.rfind("--", 0) == 0) {
            // Splits at the first '=' only, so "--boosters=spoon=2" gives the name "--boosters"
            // and the value "spoon=2".
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        } else if (o.command == Command::Replay && o.replayFile.empty()) {
            // replay takes one plain argument, its file. Once it is stored, a second one falls
            // through to the "unexpected argument" error.
            o.replayFile = name;
            continue;
        } else {
            return fail("unexpected argument '" + name + "'");
        }
        // Has to come before the Allowed check, as none of the sets holds --help. Returning here
        // also skips the checks at the end, so "play --help" works without a level. Options before
        // it must still be valid; those after it are not read.
        if (name == "--help") {
            // The topic must be saved before command is overwritten with Help.
            o.helpTopic = o.command;
            o.command = Command::Help;
            result.options = o;
            return result;
        }
        if (!allowed.count(name))
            return fail(std::string("unknown option '") + name + "' for " + CommandName(o.command));
        if (IsFlag(name)) {
            if (inlineValue) return fail(name + " takes no value");
            if (name == "--json") o.json = true;
            if (name == "--legend") o.legend = true;
            if (name == "--log") o.log = true;
            if (name == "--every-frame") o.everyFrame = true;
            // Skips the value handling below, which would otherwise consume the next argument.
            continue;
        }
        // Options with a value. --swap takes one or more.
        std::vector<std::string> values;
        if (inlineValue) {
            values.push_back(*inlineValue);
        }
        if (name == "--swap") {
            // Collects arguments up to the next one that starts with "--". A negative coordinate
            // has a single dash, so "-1,2:0,2" still counts as a value. This also runs after an
            // inline value: "--swap=1,1:1,2 2,2:2,3" gives two swaps.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                values.push_back(args[++i]);
        } else if (!inlineValue) {
            // The next argument is taken whatever it looks like: in "--level --json" the text
            // "--json" becomes the level and is refused as no number.
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            values.push_back(args[++i]);
        }
        // Only --swap can get here without a value, and the check keeps values[0] below valid.
        if (values.empty()) return fail(name + " needs a value");
        const std::string& v = values[0];

        if (name == "--level") {
            const auto n = ParseInteger(v, 1, kMaxLevel);
            if (!n)
                return fail("--level needs a level number from 1 to " + std::to_string(kMaxLevel) +
                            ", not '" + v + "'");
            o.level = static_cast<int>(*n);
        } else if (name == "--level-file") {
            o.levelFile = v;
        } else if (name == "--seed") {
            const auto s = ParseSeed(v);
            if (!s) return fail("--seed needs a whole number from 0, not '" + v + "'");
            o.seed = *s;
        } else if (name == "--bot") {
            const auto b = ParseBotName(v);
            if (!b) return fail("--bot is random, greedy or smart, not '" + v + "'");
            o.bot = *b;
        } else if (name == "--runs") {
            // The upper limit fits in an int, so the cast below loses nothing; the same holds for
            // --frames.
            const auto n = ParseInteger(v, 1, 100000000);
            if (!n) return fail("--runs needs a count from 1, not '" + v + "'");
            o.runs = static_cast<int>(*n);
        } else if (name == "--jobs") {
            const auto n = ParseInteger(v, 1, 256);
            if (!n) return fail("--jobs needs a count from 1 to 256, not '" + v + "'");
            o.jobs = static_cast<int>(*n);
        } else if (name == "--frames") {
            const auto n = ParseInteger(v, 0, 100000000);
            if (!n) return fail("--frames needs a count from 0, not '" + v + "'");
            o.frames = static_cast<int>(*n);
        } else if (name == "--swap") {
            for (const auto& text : values) {
                const auto s = ParseCellSwap(text);
                if (!s) return fail("--swap takes cells as X1,Y1:X2,Y2, not '" + text + "'");
                if (!CellsTouch(*s))
                    return fail("--swap " + text +
                                " names cells that are not side by side; a swap exchanges a "
                                "cell with its neighbour above, below, left or right");
                // Swaps are kept in the order given. Both the syntax and the neighbour test have
                // passed by now, so o.swaps holds only pairs that touch.
                o.swaps.push_back(*s);
            }
        } else if (name == "--record") {
            o.record = v;
        } else if (name == "--ai-difficulty") {
            const auto d = ParseFraction(v);
            if (!d) return fail("--ai-difficulty needs a number from 0 to 1, not '" + v + "'");
            o.aiDifficulty = *d;
        } else if (name == "--boosters") {
            std::string why;
            const auto stock = ParseBoosterStock(v, &why);
            if (!stock) return fail("--boosters: " + why);
            o.boosters = *stock;
        } else if (name == "--minutes") {
            const auto m = ParsePositive(v);
            if (!m) return fail("--minutes needs a positive number, not '" + v + "'");
            o.minutes = *m;
        } else if (name == "--out") {
            o.out = v;
        } else if (name == "--picture") {
            o.picture = v;
        } else if (name == "--levels" &&
                   (o.command == Command::Check || o.command == Command::Report)) {
            // For check and report the value is a range: "5-9" sets firstLevel 5 and lastLevel 9,
            // and "7" sets both to 7.
            const auto range = ParseLevelRange(v);
            if (!range)
                return fail("--levels needs A-B (or N), levels from 1 to " +
                            std::to_string(kMaxLevel) + " with A <= B, not '" + v + "'");
            o.firstLevel = range->first;
            o.lastLevel = range->second;
        } else if (name == "--levels") {
            // Only soak reaches this branch, as Allowed gives --levels to no other command besides
            // check and report. The folder's name is stored unchecked.
            o.levelsDir = v;
        } else if (name == "--data-dir") {
            o.dataDir = v;
        }
    }

    const bool needsLevel =
        o.command == Command::Play || o.command == Command::Dump || o.command == Command::Moves;
    if (needsLevel) {
        // Level 0 stands for "not given", which works because ParseInteger accepts --level only
        // from 1.
        if (o.level == 0 && o.levelFile.empty())
            return fail(std::string(CommandName(o.command)) + " needs --level N or --level-file F");
        if (o.level != 0 && !o.levelFile.empty())
            return fail("give either --level or --level-file, not both");
    }
    // The lines of games played in other processes would interleave or be lost.
    if (o.log && o.jobs > 1)
        return fail("--log shows the lines of one game at a time: drop --jobs");
    if (o.command == Command::Replay && o.replayFile.empty())
        return fail("replay needs the replay FILE");
    // Each term counts as 0 or 1, so the sum is the number of ways in which levels were chosen.
    // "check --level 3 --levels 1-5" gives 2 and is refused; 0 is allowed and, by the help text,
    // means every level.
    if (o.command == Command::Check &&
        (o.level != 0) + !o.levelFile.empty() + (o.firstLevel != 0) > 1)
        return fail("check takes one of --levels, --level and --level-file");
    result.options = o;
    return result;
}

}  // namespace sim
