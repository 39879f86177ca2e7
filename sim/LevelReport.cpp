/*
 * Boils the runs of a bot down to statistics, stores them per level as JSON text, reads that text
 * back and draws the levels as a chart. Measure fills one BotMeasure; FormatReport and ParseReport
 * carry a map of levels to text and back, so the keys written by BotJson and read by BotFrom have
 * to match. DrawCurve takes the same map, whether measured just now or parsed. Nothing is kept
 * between calls.
 */
#include "sim/LevelReport.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "sim/Replay.h"

namespace sim {

using nlohmann::json;

// With no runs nothing is known, so the interval is the whole range 0 to 1. 8 wins in 10 runs give
// a centre of 0.717 and a half width of 0.227, so about 0.490 to 0.943: the centre is pulled from
// 0.8 towards one half, more strongly the fewer the runs.
std::pair<double, double> WilsonInterval(int won, int runs) {
    if (runs <= 0) return {0.0, 1.0};
    constexpr double z = 1.96;
    const double n = runs;
    const double p = won / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    // With no wins or only wins an end lies exactly on 0 or 1, and rounding could push it just
    // outside.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

namespace {

// Sorts its own copy, so the caller's order stays. An empty list gives 0, which then looks the
// same as a true median of 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double Rounded(double v, double step) {
    return std::round(v / step) * step;
}

json BotJson(const BotMeasure& m) {
    return {{"runs", m.runs},
            {"won", m.won},
            {"winRate", Rounded(m.rate, 0.001)},
            {"interval", {Rounded(m.low, 0.001), Rounded(m.high, 0.001)}},
            {"medianLeft", Rounded(m.medianLeft, 0.1)},
            {"score", {{"p10", m.p10}, {"p50", m.p50}, {"p90", m.p90}}},
            {"winScore", {{"p10", m.winP10}, {"p85", m.winP85}}}};
}

// A missing key or a wrong type throws here and is caught in ParseReport. The rates come back as
// they were rounded for the file, so rate may differ slightly from won / runs.
BotMeasure BotFrom(const json& j) {
    BotMeasure m;
    m.runs = j.at("runs").get<int>();
    m.won = j.at("won").get<int>();
    m.rate = j.at("winRate").get<double>();
    m.low = j.at("interval").at(0).get<double>();
    m.high = j.at("interval").at(1).get<double>();
    m.medianLeft = j.at("medianLeft").get<double>();
    m.p10 = j.at("score").at("p10").get<int>();
    m.p50 = j.at("score").at("p50").get<int>();
    m.p90 = j.at("score").at("p90").get<int>();
    m.winP10 = j.at("winScore").at("p10").get<int>();
    m.winP85 = j.at("winScore").at("p85").get<int>();
    return m;
}

}  // namespace

BotMeasure Measure(const std::vector<RunResult>& runs, int limit, bool timed) {
    BotMeasure m;
    std::vector<int> scores, winScores;
    std::vector<double> left;
    for (const RunResult& r : runs) {
        ++m.runs;
        scores.push_back(r.score);
        // A lost run counts only towards the runs and the overall scores.
        if (!r.won) continue;
        ++m.won;
        winScores.push_back(r.score);
        // A timed level of 60 won after 45.5 s leaves 14.5; a win that used more than the limit
        // counts as 0 left, not as a negative number.
        left.push_back(timed ? std::max(0.0, limit - r.gameSeconds)
                             : static_cast<double>(std::max(0, limit - r.moves)));
    }
    std::sort(scores.begin(), scores.end());
    std::sort(winScores.begin(), winScores.end());
    m.rate = m.runs ? static_cast<double>(m.won) / m.runs : 0;
    std::tie(m.low, m.high) = WilsonInterval(m.won, m.runs);
    m.medianLeft = Median(left);
    if (!scores.empty()) {
        m.p10 = Percentile(scores, 10);
        m.p50 = Percentile(scores, 50);
        m.p90 = Percentile(scores, 90);
    }
    // Without a win the two win percentiles keep their 0, and Percentile is not asked about an
    // empty list.
    if (!winScores.empty()) {
        m.winP10 = Percentile(winScores, 10);
        m.winP85 = Percentile(winScores, 85);
    }
    return m;
}

std::string LevelFileHash(const std::string& bytes) {
    return Digest(bytes);
}

std::string FormatReport(const std::map<int, LevelMeasure>& levels, int runs, double seconds) {
    json rows = json::array();
    for (const auto& [n, l] : levels) {
        json row = {{"level", l.level},
                    {"hash", l.hash},
                    {"goal", l.goal},
                    {"limitKind", l.limitKind},
                    {"limit", l.limit},
                    {"size", {l.width, l.height}},
                    {"greedy", BotJson(l.greedy)},
                    {"smart", BotJson(l.smart)}};
        // The key is left out when there is no target, and ParseReport takes its absence as none.
        if (l.target) row["target"] = Rounded(*l.target, 0.001);
        rows.push_back(row);
    }
    const json doc = {{"runs", runs}, {"seconds", Rounded(seconds, 1)}, {"levels", rows}};
    // One level a line: a change of one level shows as one line of a diff.
    std::string out = "{\"runs\": " + std::to_string(runs) +
                      ", \"seconds\": " + doc["seconds"].dump() + ", \"levels\": [\n";
    for (size_t i = 0; i < rows.size(); ++i)
        out += "  " + rows[i].dump() + (i + 1 < rows.size() ? ",\n" : "\n");
    out += "]}\n";
    return out;
}

// All or nothing: one bad row discards the rows already read. `why` may be null.
std::optional<std::map<int, LevelMeasure>> ParseReport(const std::string& text, std::string* why) {
    std::map<int, LevelMeasure> levels;
    try {
        const json doc = json::parse(text);
        for (const json& row : doc.at("levels")) {
            LevelMeasure l;
            l.level = row.at("level").get<int>();
            l.hash = row.at("hash").get<std::string>();
            l.goal = row.at("goal").get<std::string>();
            l.limitKind = row.at("limitKind").get<std::string>();
            l.limit = row.at("limit").get<int>();
            l.width = row.at("size").at(0).get<int>();
            l.height = row.at("size").at(1).get<int>();
            if (row.contains("target")) l.target = row["target"].get<double>();
            l.greedy = BotFrom(row.at("greedy"));
            l.smart = BotFrom(row.at("smart"));
            // Keyed by the row's own number, so the order of rows does not matter and a repeated
            // level keeps its last row.
            levels[l.level] = l;
        }
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
    return levels;
}

bool DrawCurve(const std::map<int, LevelMeasure>& levels, const std::string& path) {
    if (levels.empty()) return false;
    const int first = levels.begin()->first, last = levels.rbegin()->first;
    // Counts the numbers spanned, gaps included: levels 5 and 9 alone take five columns.
    const int count = last - first + 1;
    // 20 levels would get 80 pixels each and are held to 40; 200 get 8; 1000 are held to 4, and
    // the picture grows wider instead.
    const double step = std::clamp(1600.0 / count, 4.0, 40.0);
    const double left = 60, right = 20, top = 40, bottom = 50, plotH = 400;
    const int width = static_cast<int>(left + right + step * count);
    const int height = static_cast<int>(top + plotH + bottom);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    auto x = [&](int level) { return left + (level - first + 0.5) * step; };
    // Cairo's y grows downwards, so a rate of 1 lies at 40 and a rate of 0 at 440.
    auto y = [&](double rate) { return top + (1 - rate) * plotH; };

    // The grid: every 10 points of win rate, the 10% floor of the story marked.
    cairo_set_line_width(cr, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int p = 0; p <= 100; p += 10) {
        const double gy = y(p / 100.0);
        if (p == 10)
            cairo_set_source_rgb(cr, 0.9, 0.5, 0.5);
        else
            cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, left, gy);
        cairo_line_to(cr, width - right, gy);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        char label[8];
        std::snprintf(label, sizeof label, "%d%%", p);
        cairo_move_to(cr, 10, gy + 4);
        cairo_show_text(cr, label);
    }
    const int every = count > 100 ? 20 : count > 30 ? 10 : 1;
    for (int n = first; n <= last; ++n) {
        // Labels fall on multiples of `every`, plus the first level: 3 to 120 shows 3, 20, 40 and
        // so on.
        if (n % every && n != first) continue;
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_move_to(cr, x(n) - 6, top + plotH + 16);
        cairo_show_text(cr, std::to_string(n).c_str());
    }
    cairo_move_to(cr, left, 22);
    cairo_set_font_size(cr, 13);
    cairo_show_text(cr,
                    "win rate per level: smart bot (blue, 95% interval), greedy bot (grey), "
                    "target (orange)");

    // The smart bot's intervals, then the lines.
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 0.25);
    // The bars gather in one path for the single fill below. The high end has the smaller y, so it
    // is the top edge.
    for (const auto& [n, l] : levels)
        cairo_rectangle(cr, x(n) - step * 0.35, y(l.smart.high), step * 0.7,
                        y(l.smart.low) - y(l.smart.high));
    cairo_fill(cr);
    auto line = [&](auto value, double r, double g, double b, double w) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_set_line_width(cr, w);
        bool open = false;
        int previous = 0;
        for (const auto& [n, l] : levels) {
            const std::optional<double> v = value(l);
            if (!v) {
                open = false;
                continue;
            }
            // Joins only neighbouring level numbers that both have a value: with 1, 2 and 4, the
            // dot of 4 stands alone.
            if (open && n == previous + 1)
                cairo_line_to(cr, x(n), y(*v));
            else
                cairo_move_to(cr, x(n), y(*v));
            cairo_arc(cr, x(n), y(*v), std::min(3.0, step / 3), 0, 2 * M_PI);
            // The arc leaves the current point on the dot's rim; going back to the centre makes
            // the next segment start there.
            cairo_move_to(cr, x(n), y(*v));
            open = true;
            previous = n;
        }
        cairo_stroke(cr);
    };
    // Later lines cover earlier ones, so the smart bot's is drawn last.
    line([](const LevelMeasure& l) { return std::optional<double>(l.greedy.rate); }, 0.6, 0.6, 0.6,
         1.5);
    line([](const LevelMeasure& l) { return l.target; }, 0.95, 0.55, 0.1, 2);
    line([](const LevelMeasure& l) { return std::optional<double>(l.smart.rate); }, 0.2, 0.4, 0.9,
         2);

    cairo_destroy(cr);
    // A surface that could not be created carries its error status to this call, so that too
    // returns false.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace sim
