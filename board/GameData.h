#pragma once
// Where the authored files are found: data/levels, data/tables and the phrase files.
// The folder is looked up once: an explicit override, $MATCH3_DATA_DIR, then "data/"
// beside or above the program (build/<preset>/match3 finds the repository's data/),
// then "data/" in the working directory.
#include <string>
#include <string_view>

struct GameData {
    // Always ends with '/'; "data/" when nothing was found.
    static std::string Directory();
    static void SetDirectory(const std::string& dir);  // "" goes back to the search
    static std::string Path(std::string_view relative) {
        return Directory() + std::string(relative);
    }
};
