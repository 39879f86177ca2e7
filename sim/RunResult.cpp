/*
 * Prints the result of a run and the summary of many, each as text or as one line of JSON, and
 * reads a run's JSON back. Results pass through Summarize, which gathers totals and sorts the
 * scores for Percentile, and the Summary then goes to either formatter. ParseRunJson depends on
 * the keys and result words that FormatRunJson writes, so the two must change together.
 */
#include "sim/RunResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sim {

namespace {
std::string Fixed(double v, int digits) {
    char buf[48];
    // snprintf cuts a number too long for the buffer instead of writing past it.
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}
}  // namespace

std::string FormatRunText(const RunResult& r) {
    // "won " carries a blank to be as wide as "lost".
    std::string s = "run " + std::to_string(r.run) + "  seed " + std::to_string(r.seed) + "  " +
                    (r.finished ? (r.won ? "won " : "lost") : "unfinished") + "  score " +
                    std::to_string(r.score) + "  stars " + std::to_string(r.stars) + "  moves " +
                    std::to_string(r.moves) + "  seconds " + Fixed(r.gameSeconds, 1) + "  frames " +
                    std::to_string(r.frames) + "  shuffles " + std::to_string(r.shuffles);
    if (r.boosters > 0) s += "  boosters " + std::to_string(r.boosters);
    if (!r.error.empty()) s += "  error: " + r.error;
    return s + "\n";
}

std::string FormatRunJson(const RunResult& r) {
    // The ordered kind keeps the keys in the order they are set here.
    nlohmann::ordered_json j;
    j["run"] = r.run;
    j["seed"] = r.seed;
    j["result"] = r.finished ? (r.won ? "won" : "lost") : "unfinished";
    j["score"] = r.score;
    j["stars"] = r.stars;
    j["moves"] = r.moves;
    // To the millisecond: 12.34567 becomes 12.346, so a run read back may differ slightly from the
    // one written.
    j["seconds"] = std::round(r.gameSeconds * 1000) / 1000;
    j["frames"] = r.frames;
    j["shuffles"] = r.shuffles;
    // Only games with boosters say so: the lines of the others stay as they were.
    if (r.boosters > 0) j["boosters"] = r.boosters;
    if (!r.error.empty()) j["error"] = r.error;
    return j.dump() + "\n";
}

std::optional<RunResult> ParseRunJson(const std::string& line) {
    // The false turns exceptions off: bad JSON comes back as a discarded value.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    // at() throws on a missing key and get() on a wrong type; both end in nullopt.
    try {
        RunResult r;
        r.run = j.at("run").get<int>();
        r.seed = j.at("seed").get<uint64_t>();
        const std::string result = j.at("result").get<std::string>();
        // Any word but "unfinished" counts as finished, and only "won" as won.
        r.finished = result != "unfinished";
        r.won = result == "won";
        r.score = j.at("score").get<int>();
        r.stars = j.at("stars").get<int>();
        r.moves = j.at("moves").get<int>();
        r.gameSeconds = j.at("seconds").get<double>();
        r.frames = j.at("frames").get<uint64_t>();
        r.shuffles = j.at("shuffles").get<int>();
        // Left out by the writer when there is nothing to tell, so their absence keeps the
        // defaults.
        if (j.contains("boosters")) r.boosters = j["boosters"].get<int>();
        if (j.contains("error")) r.error = j["error"].get<std::string>();
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Needs ascending order. For 10 values and p 25 the rank is 2.5, rounded up to 3, so the third
// value at index 2 is returned. A rank below 1 gives the first value, and min holds a p above 100
// to the last.
int Percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double rank = std::ceil(p / 100.0 * static_cast<double>(sorted.size()));
    const size_t i = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

Summary Summarize(const std::vector<RunResult>& runs) {
    Summary s;
    s.runs = static_cast<int>(runs.size());
    // No runs leave every figure at 0; going on would divide by zero and take the front of an
    // empty vector.
    if (runs.empty()) return s;
    std::vector<int> scores;
    double sum = 0, moves = 0, seconds = 0;
    for (const RunResult& r : runs) {
        if (r.won) ++s.won;
        if (!r.finished) ++s.unfinished;
        scores.push_back(r.score);
        sum += r.score;
        moves += r.moves;
        seconds += r.gameSeconds;
    }
    std::sort(scores.begin(), scores.end());
    // Unfinished runs count here and in every mean, so they lower the win rate just as losses do.
    const double n = static_cast<double>(runs.size());
    s.winRate = s.won / n;
    s.scoreMin = scores.front();
    s.scoreMax = scores.back();
    s.scoreMean = sum / n;
    s.p10 = Percentile(scores, 10);
    s.p25 = Percentile(scores, 25);
    s.p50 = Percentile(scores, 50);
    s.p75 = Percentile(scores, 75);
    s.p90 = Percentile(scores, 90);
    s.meanMoves = moves / n;
    s.meanSeconds = seconds / n;
    return s;
}

std::string FormatSummaryText(const Summary& s) {
    std::string out = "summary  runs " + std::to_string(s.runs) + "  won " + std::to_string(s.won) +
                      "  win rate " + Fixed(100 * s.winRate, 1) + "%";
    // Shown only when there are some, while the JSON summary always has the key.
    if (s.unfinished) out += "  unfinished " + std::to_string(s.unfinished);
    out += "\nscore  min " + std::to_string(s.scoreMin) + "  p10 " + std::to_string(s.p10) +
           "  p25 " + std::to_string(s.p25) + "  p50 " + std::to_string(s.p50) + "  p75 " +
           std::to_string(s.p75) + "  p90 " + std::to_string(s.p90) + "  max " +
           std::to_string(s.scoreMax) + "  mean " + Fixed(s.scoreMean, 1) + "\n";
    out +=
        "mean moves " + Fixed(s.meanMoves, 1) + "  mean seconds " + Fixed(s.meanSeconds, 1) + "\n";
    return out;
}

std::string FormatSummaryJson(const Summary& s) {
    nlohmann::ordered_json j;
    auto& o = j["summary"];
    o["runs"] = s.runs;
    o["won"] = s.won;
    o["unfinished"] = s.unfinished;
    // Still a fraction here, where the text shows percent: 2 wins in 3 runs give 0.6667, against
    // 66.7%.
    o["winRate"] = std::round(s.winRate * 10000) / 10000;
    o["score"] = {{"min", s.scoreMin}, {"p10", s.p10},
                  {"p25", s.p25},      {"p50", s.p50},
                  {"p75", s.p75},      {"p90", s.p90},
                  {"max", s.scoreMax}, {"mean", std::round(s.scoreMean * 10) / 10}};
    o["meanMoves"] = std::round(s.meanMoves * 10) / 10;
    o["meanSeconds"] = std::round(s.meanSeconds * 10) / 10;
    return j.dump() + "\n";
}

}  // namespace sim
