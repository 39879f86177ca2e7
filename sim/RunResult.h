#pragma once
// What one played game came to, and the summary over many: the lines `play` prints.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct RunResult {
    int run = 0;  // 1-based
    uint64_t seed = 0;
    bool won = false;
    bool finished = false;  // false: the level did not end within its bound
    int score = 0;
    int stars = 0;
    int moves = 0;  // swaps that stood (and mixes) until the level was decided
    double gameSeconds = 0;
    uint64_t frames = 0;
    int shuffles = 0;
    int boosters = 0;   // boosters of the shelf the bot applied
    std::string error;  // why the run broke off, "" when it did not
};

std::string FormatRunText(const RunResult& r);
std::string FormatRunJson(const RunResult& r);
// Reads FormatRunJson's line back (results come from worker processes this way).
std::optional<RunResult> ParseRunJson(const std::string& line);

struct Summary {
    int runs = 0;
    int won = 0;
    int unfinished = 0;
    double winRate = 0;
    int scoreMin = 0, scoreMax = 0;
    double scoreMean = 0;
    int p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
    double meanMoves = 0, meanSeconds = 0;
};

Summary Summarize(const std::vector<RunResult>& runs);
// Nearest-rank percentile of sorted values: the smallest value with at least p% of
// the values at or below it.
int Percentile(const std::vector<int>& sorted, double p);
std::string FormatSummaryText(const Summary& s);
std::string FormatSummaryJson(const Summary& s);

}  // namespace sim
