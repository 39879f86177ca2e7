/*
 * Decides which folder the game data comes from and collects the faults found in it. Directory and
 * Origin answer from the override if there is one, else from a search made once per process.
 * Search works only on the Places handed to it, apart from looking at the disk, so it can be tried
 * with made-up paths. The fault list belongs to the current folder and is emptied when
 * SetDirectory changes it.
 */
#include "board/GameData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

// The build passes where the data is installed relative to the program and the two
// trees of the build; without the trees only the other places are searched.
#ifndef MATCH3_DATA_FROM_BIN
#define MATCH3_DATA_FROM_BIN "../share/match3"
#endif
#ifndef MATCH3_SOURCE_TREE
#define MATCH3_SOURCE_TREE ""
#endif
#ifndef MATCH3_BUILD_TREE
#define MATCH3_BUILD_TREE ""
#endif

namespace fs = std::filesystem;

namespace {

struct State {
    std::string override;
    std::vector<std::string> faults;
};

// Created on first use, so other static initialisers may call in here at any time.
State& Data() {
    static State s;
    return s;
}

std::string WithSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    return fs::is_directory(p, ec);
}

// `inner` is `outer` or lies below it (both made absolute and normal first).
bool IsInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    // Compares whole path parts, not characters: /a/build2/x is not inside /a/build, though the
    // text begins alike.
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // the trailing "" of "dir/"
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

const GameData::Found& Searched() {
    // The result is kept, so a later change of the environment variable has no effect.
    static const GameData::Found found = GameData::Search(GameData::ThisProgram());
    return found;
}

}  // namespace

GameData::Found GameData::Search(const Places& p) {
    if (!p.executable.empty()) {
        const fs::path installed =
            (fs::path(p.executable).parent_path() / MATCH3_DATA_FROM_BIN).lexically_normal();
        if (IsDirectory(installed))
            return {WithSlash(installed.string()), "installed beside the program"};
    }
    // Taken without checking that the folder exists, unlike the installed copy and the source
    // tree; a wrong value therefore ends the search here.
    if (!p.environment.empty()) return {WithSlash(p.environment), "from $MATCH3_DATA_DIR"};
    if (!p.executable.empty() && !p.sourceTree.empty() && !p.buildTree.empty() &&
        IsInside(p.executable, p.buildTree)) {
        const fs::path tree = fs::path(p.sourceTree) / "data";
        if (IsDirectory(tree))
            return {WithSlash(tree.string()), "the source tree of the build folder"};
    }
    return {"data/", "data/ in the working folder"};
}

GameData::Places GameData::ThisProgram() {
    Places p;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read the path stays empty, and Search skips both places that depend on
    // it.
    if (!ec) p.executable = exe.string();
    if (const char* env = std::getenv("MATCH3_DATA_DIR")) p.environment = env;
    p.sourceTree = MATCH3_SOURCE_TREE;
    p.buildTree = MATCH3_BUILD_TREE;
    return p;
}

std::string GameData::Directory() {
    if (!Data().override.empty()) return Data().override;
    return Searched().directory;
}

std::string GameData::Origin() {
    if (!Data().override.empty()) return "set by the program";
    return Searched().origin;
}

void GameData::SetDirectory(const std::string& dir) {
    const std::string next = dir.empty() ? "" : WithSlash(dir);
    // Compared after the slash is added, so "x" and "x/" are the same folder and its faults are
    // kept.
    if (next != Data().override) Data().faults.clear();
    Data().override = next;
}

void GameData::ReportFault(const std::string& message) {
    auto& faults = Data().faults;
    // The same message is kept once, however often a loader reports it.
    if (std::find(faults.begin(), faults.end(), message) == faults.end()) faults.push_back(message);
}

const std::vector<std::string>& GameData::Faults() {
    return Data().faults;
}

void GameData::ClearFaults() {
    Data().faults.clear();
}

std::string GameData::FaultReport() {
    const auto& faults = Data().faults;
    if (faults.empty()) return "";
    std::string out = "the game data in " + Directory() + " (" + Origin() + ") cannot be used:\n";
    for (const std::string& f : faults) out += "  " + f + "\n";
    out +=
        "The game looks for its data installed in ../share/match3 beside the program, then in "
        "$MATCH3_DATA_DIR, then in the source tree of its build folder; point MATCH3_DATA_DIR "
        "at a folder with levels/ and tables/.\n";
    return out;
}
