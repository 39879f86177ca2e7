/*
 * Writes a Replay as text, one entry to a line, reads such text back, and hashes board dumps.
 * FormatReplay and ParseReplay mirror each other: an entry added to the first needs a branch in
 * the second, or the written replay is refused as unknown. Parsing fills one Replay line by line
 * and stops at the first fault; what needs the whole text, such as a missing entry or an event
 * past the last frame, is checked after the last line.
 */
#include "sim/Replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "board/Level.h"
#include "engine/Untrusted.h"
#include "sim/Playout.h"
#include "sim/SimOptions.h"

namespace sim {

namespace {
constexpr const char* kMagic = "match3-replay 1";

// Takes digits alone, so a sign or a blank is refused. The largest 64-bit value has 20 digits,
// which makes a longer text hopeless; leading zeros count towards that limit. `out` is written
// only on success.
bool ParseU64(const std::string& s, uint64_t* out) {
    if (s.empty() || s.size() > 20) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t next = v * 10 + static_cast<uint64_t>(c - '0');
        // A product that wrapped no longer divides back to v. With v at 1844674407370955161, a
        // further '6' makes 2^64, which wraps to 0, and 0 / 10 is not v.
        if (next / 10 != v) return false;
        v = next;
    }
    *out = v;
    return true;
}
// Lower case only, as Digest prints it: playback compares digests as strings, so an upper-case one
// could not match.
bool IsDigest(const std::string& s) {
    return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

uint64_t MaxReplayFrames() {
    const double seconds =
        LevelFiles::kMaxLimit * kSecondsPerMove + kStartAndEndSeconds + kOverrunSeconds;
    // At 60 frames to the second. The lead comes on top: 7200 frames are 120 more seconds.
    return static_cast<uint64_t>(seconds * 60) + kReplayLeadFrames;
}

std::string FormatReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << "\n";
    // A level file wins over the number, which is then not written and reads back as 0.
    if (!r.levelFile.empty())
        out << "level-file " << r.levelFile << "\n";
    else
        out << "level " << r.level << "\n";
    out << "seed " << r.seed << "\n";
    if (!r.bot.empty()) out << "bot " << r.bot << "\n";
    if (r.aiDifficulty) {
        // Enough digits to read back the same float.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*r.aiDifficulty));
        out << "ai-difficulty " << buf << "\n";
    }
    if (!r.boosters.empty()) out << "boosters " << FormatBoosterStock(r.boosters) << "\n";
    // Swaps and boosters in the order they were played.
    size_t b = 0;
    // Merges two lists that are each in frame order; b lives outside the lambda, so each call goes
    // on where the last one stopped. Boosters at 100 and 400 with swaps at 130 and 500 come out as
    // 100, 130, 400, 500. On equal frames the booster goes first, the same rule ReplayPlayback
    // uses.
    auto boostersUpTo = [&](uint64_t frame) {
        for (; b < r.uses.size() && r.uses[b].frame <= frame; ++b)
            out << "booster " << r.uses[b].frame << " " << FormatBoosterUse(r.uses[b].use) << "\n";
    };
    for (const auto& s : r.swaps) {
        boostersUpTo(s.frame);
        out << "swap " << s.frame << " " << FormatCellSwap(s.cells) << "\n";
    }
    // The boosters after the last swap, or all of them when there was no swap.
    boostersUpTo(UINT64_MAX);
    out << "frames " << r.frames << "\n";
    if (!r.digest.empty()) out << "digest " << r.digest << "\n";
    return out.str();
}

std::optional<Replay> ParseReplay(const std::string& text, std::string* error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool sawLevel = false, sawFrames = false;
    // Keys met so far. level and level-file share one name here, so giving one of each is refused
    // as well; swap and booster repeat and never enter it.
    std::set<std::string> seen;
    // Reads `number` when called, so the message names the line at hand; after the loop that is
    // the last line. `error` may be null.
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    auto tooLong = [](const char* what, uint64_t frame) {
        return std::string(what) + " " + std::to_string(frame) + " is past the longest game (" +
               std::to_string(MaxReplayFrames()) + " frames)";
    };
    if (text.size() > kMaxReplayBytes) {
        if (error) *error = "is larger than any replay a game writes";
        return std::nullopt;
    }
    while (std::getline(in, line)) {
        ++number;
        // Must come before the control character check, which would refuse the carriage return of
        // a CRLF file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A tab is refused too. Bytes from 0x80 up pass, so a level path may hold UTF-8; the
        // unsigned parameter keeps them from comparing as negative.
        if (std::any_of(line.begin(), line.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
            return fail("holds a control character; a replay is plain text");
        // Checked before comments and blank lines are skipped, so neither may stand above the
        // magic line.
        if (number == 1) {
            if (line != kMagic)
                return fail("not a match3 replay (the first line must be \"" + std::string(kMagic) +
                            "\")");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // Only the first space splits, so a path with spaces stays whole.
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // Each entry but a swap is given once: a second one would silently win.
        if (key != "swap" && key != "booster" &&
            !seen.insert(key == "level-file" ? "level" : key).second)
            return fail(key == "level" || key == "level-file"
                            ? "a second level entry; a replay plays one level, by number or by "
                              "file"
                            : "a second '" + engine::Excerpt(key) + "' entry");
        if (key == "level") {
            uint64_t n = 0;
            if (!ParseU64(value, &n) || n < 1 || n > LevelFiles::kMaxLevelNumber)
                return fail("bad level number (levels are 1 to " +
                            std::to_string(LevelFiles::kMaxLevelNumber) + ")");
            r.level = static_cast<int>(n);
            sawLevel = true;
        } else if (key == "level-file") {
            if (value.empty()) return fail("level-file needs a path");
            r.levelFile = value;
            sawLevel = true;
        } else if (key == "seed") {
            if (!ParseU64(value, &r.seed)) return fail("bad seed");
        } else if (key == "bot") {
            r.bot = value;
        } else if (key == "ai-difficulty") {
            char* end = nullptr;
            const double d = std::strtod(value.c_str(), &end);
            // strtod reads an empty value as 0, hence the test for it. The range is tested in the
            // negative so that "nan", which fails both comparisons, is refused.
            if (value.empty() || *end != '\0' || !(d >= 0 && d <= 1))
                return fail("ai-difficulty must be a number from 0 to 1");
            r.aiDifficulty = static_cast<float>(d);
        } else if (key == "swap") {
            const auto sp = value.find(' ');
            ReplaySwap s;
            if (sp == std::string::npos || !ParseU64(value.substr(0, sp), &s.frame))
                return fail("swap needs a frame and cells: swap FRAME X1,Y1:X2,Y2");
            const auto cells = ParseCellSwap(value.substr(sp + 1));
            if (!cells) return fail("swap cells must be X1,Y1:X2,Y2");
            if (!CellsTouch(*cells))
                return fail("swap " + FormatCellSwap(*cells) +
                            " names cells that are not side by side; a swap exchanges neighbours");
            if (s.frame > MaxReplayFrames()) return fail(tooLong("swap frame", s.frame));
            s.cells = *cells;
            // Equal frames are fine. The order lets the writer and the playback merge in one walk,
            // and makes back() the highest frame for the check at the end.
            if (!r.swaps.empty() && s.frame < r.swaps.back().frame)
                return fail("swaps must be in frame order");
            r.swaps.push_back(s);
        } else if (key == "boosters") {
            std::string why;
            const auto stock = ParseBoosterStock(value, &why);
            if (!stock) return fail("boosters: " + why);
            r.boosters = *stock;
        } else if (key == "booster") {
            const auto sp = value.find(' ');
            ReplayBooster b;
            if (sp == std::string::npos || !ParseU64(value.substr(0, sp), &b.frame))
                return fail(
                    "booster needs a frame, the item and its cells: booster FRAME ITEM X,Y");
            std::string why;
            const auto use = ParseBoosterUse(value.substr(sp + 1), &why);
            if (!use) return fail("booster: " + why);
            if (b.frame > MaxReplayFrames()) return fail(tooLong("booster frame", b.frame));
            // Order is held only among boosters: a booster at 400 may stand below a swap at 500,
            // since playback goes by frame and not by line.
            if (!r.uses.empty() && b.frame < r.uses.back().frame)
                return fail("boosters must be in frame order");
            b.use = *use;
            r.uses.push_back(b);
        } else if (key == "frames") {
            if (!ParseU64(value, &r.frames)) return fail("bad frame count");
            if (r.frames > MaxReplayFrames()) return fail(tooLong("frames", r.frames));
            sawFrames = true;
        } else if (key == "digest") {
            if (!IsDigest(value)) return fail("the digest must be 16 hex digits");
            r.digest = value;
        } else {
            return fail("unknown entry '" + engine::Excerpt(key) + "'");
        }
    }
    if (number == 0) return fail("empty file");
    if (!sawLevel) return fail("no level or level-file entry");
    if (!sawFrames) return fail("no frames entry");
    // A swap on the last frame itself is accepted: ReplayPlayback::Step does the due events before
    // it ends.
    if (!r.swaps.empty() && r.swaps.back().frame > r.frames)
        return fail("a swap comes after the last frame");
    if (!r.uses.empty() && r.uses.back().frame > r.frames)
        return fail("a booster comes after the last frame");
    return r;
}

std::string Digest(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so that a byte from 0x80 up is not sign-extended over the high bits of h, which
    // would make the digest depend on the platform's char.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // 16 digits and the terminator; the zero padding keeps the length IsDigest asks for.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace sim
