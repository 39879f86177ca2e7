#include "board/GameData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string& Override() {
    static std::string dir;
    return dir;
}

std::string WithSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

bool LooksLikeData(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p / "levels", ec) ||
           std::filesystem::is_directory(p / "tables", ec);
}

std::string Search() {
    if (const char* env = std::getenv("MATCH3_DATA_DIR"); env && *env) return WithSlash(env);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path dir = exe.parent_path();
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (LooksLikeData(dir / "data")) return WithSlash((dir / "data").string());
            dir = dir.parent_path();
        }
    }
    return "data/";
}

}  // namespace

std::string GameData::Directory() {
    if (!Override().empty()) return Override();
    static const std::string found = Search();
    return found;
}

void GameData::SetDirectory(const std::string& dir) {
    Override() = dir.empty() ? "" : WithSlash(dir);
}
