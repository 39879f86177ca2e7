#pragma once
// Reading what came from outside the program: level files, tables, replays, saves.
// Such bytes may be damaged or made to hurt, so every reader here is bounded in size
// and depth and says what it refused in words a person can act on.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// No authored file of the game comes near this; a bigger one is not ours.
constexpr size_t kMaxDataFileBytes = 1 << 20;
// The deepest authored JSON nests about six levels.
constexpr int kMaxJsonDepth = 32;

// The whole file, or nullopt with the reason in `error` ("is a folder, not a file",
// "is larger than 1 MB", ...): only a regular file of at most `maxBytes` is read, so a
// device, a pipe or a folder never blocks or floods the reader.
std::optional<std::string> ReadUntrustedFile(const std::string& path, size_t maxBytes,
                                             std::string* error);

// Parses JSON strictly: a syntax fault, a number too large for a double, a key that
// appears twice in one object or nesting deeper than `maxDepth` is refused, with
// `error` saying what and where ("is not valid JSON at line 3, column 14: ...").
std::optional<nlohmann::json> ParseUntrustedJson(std::string_view text, std::string* error,
                                                 int maxDepth = kMaxJsonDepth);

// Text from a file as a message may quote it: control characters escaped, and cut
// after `max` bytes with a note of the full length, so a message stays one short line.
std::string Excerpt(std::string_view text, size_t max = 40);

}  // namespace engine
