#pragma once
// The command line of match3-sim. Its words are relied on by other tools and checks:
//
//   play   (--level N | --level-file F) [--seed S] [--bot random|greedy|smart] [--runs K]
//          [--jobs J] [--json] [--record FILE] [--ai-difficulty D] [--boosters NAME=COUNT,...]
//          [--log]
//   dump   (--level N | --level-file F) [--seed S] [--swap X1,Y1:X2,Y2 ...] [--frames N]
//          [--json] [--legend] [--log]
//   moves  (--level N | --level-file F) [--seed S] [--json]
//   replay FILE [--json] [--legend] [--log]
//   soak   [--minutes M] [--seed S] [--jobs J] [--levels DIR]
//   check  [--levels A-B | --level N | --level-file F] [--seed S] [--jobs J]
//   report [--levels A-B] [--runs N] [--jobs J] [--out FILE] [--picture FILE]
//   check-languages
//
// Every command also takes --data-dir DIR (where the levels and tables are read from)
// and --help (what the command does and its options).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/SimTypes.h"

namespace sim {

enum class Command { Help, Play, Dump, Moves, Replay, Soak, Check, Report, CheckLanguages };

struct SimOptions {
    Command command = Command::Help;
    Command helpTopic = Command::Help;  // the command whose --help was asked for
    int level = 0;                      // 0: none given
    std::string levelFile;              // "": none given
    uint64_t seed = 1;
    BotKind bot = BotKind::Greedy;
    int runs = 1;
    int jobs = 1;
    bool json = false;
    bool legend = false;
    bool log = false;         // the game's status lines on stderr
    bool everyFrame = false;  // play: no jump over idle frames
    std::vector<CellSwap> swaps;
    std::optional<int> frames;  // dump: run exactly this many frames after the last swap
    std::string record;         // play: write a replay of the first run here
    // play: the duel opponent's strength (0..1) instead of the level's ai_difficult
    std::optional<float> aiDifficulty;
    BoosterStock boosters;  // play: the items the bot starts with
    std::string replayFile;
    double minutes = 2;
    std::string levelsDir;  // soak: the level files of this folder instead of the game's
    // check, report: the levels from `firstLevel` to `lastLevel`; 0 and 0: every level
    int firstLevel = 0, lastLevel = 0;
    std::string out;      // report: the report file ("": levels/report.json of the data)
    std::string picture;  // report: the curve's PNG ("": levels/curve.png of the data)
    std::string dataDir;
};

struct ParseResult {
    std::optional<SimOptions> options;
    std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The usage text, one command per line.
std::string UsageText();
// --help: what each command does (Command::Help), or one command and its options.
std::string HelpText(Command topic);

// "3,4:3,5" -> a swap of the cells (3,4) and (3,5); nullopt when malformed.
std::optional<CellSwap> ParseCellSwap(const std::string& text);
std::string FormatCellSwap(const CellSwap& swap);

// The most of one booster a game may start with.
constexpr int kMaxBoosterCount = 999;
// "hammer=3,xbomb=1" -> {{"spoon", 3}, {"xbomb", 1}}: boosters by item key or by name,
// each with a count; nullopt and the fault in `error` otherwise.
std::optional<BoosterStock> ParseBoosterStock(const std::string& text, std::string* error);
std::string FormatBoosterStock(const BoosterStock& stock);
// "spoon 3,4", "hand 3,4:3,5", "shaker": a shelf booster and the cells it takes.
std::optional<BoosterUse> ParseBoosterUse(const std::string& text, std::string* error);
std::string FormatBoosterUse(const BoosterUse& use);

}  // namespace sim
