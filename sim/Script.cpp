/*
 * Reads a script of input steps, one to a line, into a Script. ReadScriptFile checks the size and
 * loads the text, ParseScript splits each line into a verb and its rest, and ReadStep checks the
 * rest and fills the step. Faults travel up as plain text, gaining the line number in ParseScript
 * and the path in ReadScriptFile. The first fault ends the reading, so a caller gets a whole
 * script or none.
 */
#include "sim/Script.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/Files.h"
#include "sim/SimOptions.h"

namespace sim {

namespace {

std::string Trim(const std::string& s) {
    // The carriage return is among the blanks so that files with CRLF line ends read the same.
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Text left over after the number refuses it, as in "5s"; strtod also takes "inf" and "nan",
    // which isfinite turns away.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ParseSeconds(const std::string& s) {
    const auto v = ParseNumber(s);
    if (!v || *v < 0 || *v > kMaxScriptWait) return std::nullopt;
    return v;
}

// "X,Y" with numbers on both sides; anything else is a name.
std::optional<engine::Vec2> ParsePoint(const std::string& s) {
    // nullopt is no fault here: it tells the tap step to read the text as a name. "120, 40" is a
    // point, while "Save,2" is not.
    const auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = ParseNumber(Trim(s.substr(0, comma)));
    const auto y = ParseNumber(Trim(s.substr(comma + 1)));
    if (!x || !y) return std::nullopt;
    return engine::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Empty parts are kept, so "A//B" gives "A", "" and "B", and the callers can refuse the empty
// name.
std::vector<std::string> SplitPath(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const auto slash = s.find('/', start);
        // Without a further slash the length is npos less start, which substr cuts to the end of
        // the text.
        out.push_back(Trim(s.substr(start, slash - start)));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The size test comes first: without it the subtraction would wrap for a text shorter than the
    // ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

const std::string kSecondsRange = "a number of seconds from 0 to 3600";

// Fills `step` from the verb and the rest of the line; "" when it is well formed.
std::string ReadStep(const std::string& verb, const std::string& rest, ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    if (verb == "tap") {
        step.kind = Kind::Tap;
        if (rest.empty()) return "tap needs a name, A/B or X,Y";
        // The assignment is meant: it stores the point and tests whether there is one. Points are
        // tried first, so a name that reads as two numbers with a comma cannot be tapped by name.
        if ((step.point = ParsePoint(rest))) return "";
        step.path = SplitPath(rest);
        for (const std::string& part : step.path)
            if (part.empty()) return "tap " + rest + ": an empty name";
        return "";
    }
    if (verb == "drag") {
        step.kind = Kind::Drag;
        // Blanks are dropped before parsing, so "3,4 : 3,5" is read as "3,4:3,5".
        std::string cells;
        for (char c : rest)
            if (c != ' ' && c != '\t') cells += c;
        const auto swap = ParseCellSwap(cells);
        if (!swap) return "drag takes two cells as X1,Y1:X2,Y2, not '" + rest + "'";
        step.cells = *swap;
        return "";
    }
    if (verb == "key") {
        step.kind = Kind::Key;
        const auto key = ParseKeyName(rest);
        if (!key)
            return "unknown key '" + rest +
                   "' (Escape, Return, Space, Tab, Backspace, Up, Down, Left, Right, PageUp, "
                   "PageDown, F1, F11, F12)";
        step.key = *key;
        return "";
    }
    if (verb == "wheel") {
        step.kind = Kind::Wheel;
        const auto n = ParseNumber(rest);
        // Zero would turn nothing, so it is refused along with what is out of range.
        if (!n || *n == 0 || std::abs(*n) > kMaxWheelNotches)
            return "wheel takes a number of notches from -20 to 20 other than 0, not '" + rest +
                   "'";
        step.wheel = static_cast<float>(*n);
        return "";
    }
    if (verb == "wait") {
        step.kind = Kind::Wait;
        const auto s = ParseSeconds(rest);
        if (!s) return "wait takes " + kSecondsRange + ", not '" + rest + "'";
        step.seconds = *s;
        return "";
    }
    if (verb == "until-page") {
        step.kind = Kind::UntilPage;
        // Split at blanks: the second word is the wait, and a third one lands in `extra` and is
        // refused. A page name therefore cannot hold a blank.
        std::istringstream in(rest);
        std::string page, seconds, extra;
        in >> page >> seconds >> extra;
        if (page.empty() || !extra.empty()) return "until-page takes a page name and seconds";
        step.name = page;
        step.seconds = kDefaultPageWait;
        if (!seconds.empty()) {
            const auto s = ParseSeconds(seconds);
            if (!s) return "until-page takes " + kSecondsRange + ", not '" + seconds + "'";
            step.seconds = *s;
        }
        return "";
    }
    if (verb == "until-shown") {
        step.kind = Kind::UntilShown;
        // As for until-page, blanks split the words, so "A/B 5" is the path A, B with 5 seconds. A
        // name with a blank works in tap, which takes the whole rest of the line, but not here.
        std::istringstream in(rest);
        std::string name, seconds, extra;
        in >> name >> seconds >> extra;
        if (name.empty() || !extra.empty()) return "until-shown takes a name and seconds";
        step.path = SplitPath(name);
        for (const std::string& part : step.path)
            if (part.empty()) return "until-shown " + name + ": an empty name";
        step.seconds = kDefaultPageWait;
        if (!seconds.empty()) {
            const auto s = ParseSeconds(seconds);
            if (!s) return "until-shown takes " + kSecondsRange + ", not '" + seconds + "'";
            step.seconds = *s;
        }
        return "";
    }
    if (verb == "until-calm") {
        step.kind = Kind::UntilCalm;
        step.seconds = kDefaultPageWait;
        // No name here: all of the rest is the wait, and an empty rest keeps the default.
        if (!rest.empty()) {
            const auto s = ParseSeconds(rest);
            if (!s) return "until-calm takes " + kSecondsRange + ", not '" + rest + "'";
            step.seconds = *s;
        }
        return "";
    }
    if (verb == "dump" || verb == "shot") {
        step.kind = verb == "dump" ? Kind::Dump : Kind::Shot;
        step.name = rest;
        if (rest.empty()) return verb + " needs a file name";
        // The case counts: ".PNG" is refused.
        if (step.kind == Kind::Shot && !EndsWith(rest, ".png"))
            return "shot writes a PNG: its file name ends in .png";
        return "";
    }
    return "unknown step '" + verb +
           "' (tap, drag, key, wait, until-page, until-shown, until-calm, dump, shot)";
}

}  // namespace

// Names must match exactly, case included. Return and Enter are two names for one key.
std::optional<engine::Key> ParseKeyName(const std::string& name) {
    using engine::Key;
    static const struct {
        const char* name;
        Key key;
    } kKeys[] = {{"Escape", Key::Escape}, {"Return", Key::Enter},  {"Enter", Key::Enter},
                 {"Space", Key::Space},   {"Tab", Key::Tab},       {"Backspace", Key::Backspace},
                 {"Up", Key::Up},         {"Down", Key::Down},     {"Left", Key::Left},
                 {"Right", Key::Right},   {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
                 {"F1", Key::F1},         {"F11", Key::F11},       {"F12", Key::F12}};
    for (const auto& k : kKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

std::optional<Script> ParseScript(const std::string& text, std::string* error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments count too, so the number matches what an editor shows.
        ++line;
        const std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const auto space = trimmed.find_first_of(" \t");
        // A verb alone leaves `space` at npos, and substr then takes the whole line.
        const std::string verb = trimmed.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(trimmed.substr(space));
        ScriptStep step;
        step.line = line;
        step.text = trimmed;
        // An empty string means success; anything else is the fault.
        const std::string why = ReadStep(verb, rest, step);
        if (!why.empty()) {
            if (error) *error = "line " + std::to_string(line) + ": " + why;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<Script> ReadScriptFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // The size is asked first so that a huge file is never loaded. With `ec` a failure is reported
    // there and not thrown.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    if (size > kMaxScriptBytes) {
        error = path + ": a script is at most " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    // Can still fail after the size was read, for instance when the file may not be opened.
    const auto text = engine::ReadFile(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto script = ParseScript(*text, &why);
    if (!script)
        error = path + " " + why;
    else
        script->name = path;
    return script;
}

}  // namespace sim
