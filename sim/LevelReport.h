#pragma once
// The measured difficulty of levels: each level played many times by the greedy and the
// smart bot, its win rates with their 95% intervals, what the winners had left of the
// limit, the score percentiles, and a hash of the level file so that a level changed
// after it was measured shows. Written as data/levels/report.json, with a picture of
// the curve (the target win rate of the plan against the measured one, per level).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/RunResult.h"

namespace sim {

// How one bot did on one level.
struct BotMeasure {
    int runs = 0;
    int won = 0;
    double rate = 0;                // won / runs
    double low = 0, high = 0;       // its 95% interval (Wilson)
    double medianLeft = 0;          // moves or seconds left at a win, the median of the wins
    int p10 = 0, p50 = 0, p90 = 0;  // score percentiles of every run
    int winP10 = 0, winP85 = 0;     // score percentiles of the wins
};

struct LevelMeasure {
    int level = 0;
    std::string hash;  // of the level file's bytes
    std::string goal, limitKind;
    int limit = 0;
    int width = 0, height = 0;
    std::optional<double> target;  // the plan's target win rate of the smart bot, 0..1
    BotMeasure greedy, smart;
};

// The 95% Wilson score interval of `won` wins in `runs` games.
std::pair<double, double> WilsonInterval(int won, int runs);

// What the runs of one bot on one level come to; `limit` and `timed` turn the wins'
// moves or seconds into what was left.
BotMeasure Measure(const std::vector<RunResult>& runs, int limit, bool timed);

// The hash the report keeps of a level file: FNV-1a of its bytes, 16 hex digits.
std::string LevelFileHash(const std::string& bytes);

// The report as JSON, levels in order, with the seconds the measuring took.
std::string FormatReport(const std::map<int, LevelMeasure>& levels, int runs, double seconds);
// Reads a report back (the rows of the levels not measured again are kept); nullopt and
// the reason when it is not one.
std::optional<std::map<int, LevelMeasure>> ParseReport(const std::string& text, std::string* why);

// The curve as a PNG: per level the smart bot's measured win rate with its interval,
// the greedy bot's, and the plan's target. False when the file cannot be written.
bool DrawCurve(const std::map<int, LevelMeasure>& levels, const std::string& path);

}  // namespace sim
