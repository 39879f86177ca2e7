#pragma once
// File access in the player's data folder: where the save and the downloaded caches
// live. Names that come from game data go through PathInDataDirectory so they can
// never point outside the folder.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// "$XDG_DATA_HOME/match3/" when that is an absolute path, else
// "$HOME/.local/share/match3/". Always ends with '/'.
std::string DefaultDataDirectory();
// Process-wide override (--data-dir DIR); an empty string goes back to the default.
void SetDataDirectory(const std::string& dir);
// The override if set, else DefaultDataDirectory(). Always ends with '/'.
std::string DataDirectory();

// The whole file, or nullopt when it is missing, not a regular file or unreadable.
std::optional<std::string> ReadFile(const std::string& path);
// Writes a temporary file next to `path`, syncs it and renames it over `path`, so
// readers see the old or the new bytes, never a torn file. False (and a log line)
// on failure; the old file is then untouched. The parent directory must exist.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
// mkdir -p. True when `path` is a directory afterwards.
bool EnsureDirectory(const std::string& path);

// DataDirectory() + name for a relative name that stays inside the folder. Refuses
// (nullopt) empty names, absolute paths, "." or ".." components, empty components,
// backslashes and NUL bytes.
std::optional<std::string> PathInDataDirectory(std::string_view name);

}  // namespace engine
