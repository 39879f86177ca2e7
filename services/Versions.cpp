/*
 * Parses dotted release numbers and compares them. IsVersion and IsNewer share one parser, so text
 * the first refuses is never newer in the second.
 */
#include "services/Versions.h"

#include <optional>
#include <vector>

#ifndef MATCH3_VERSION
// Used only when the build sets no version of its own.
#define MATCH3_VERSION "0.0.0"
#endif

namespace Versions {

namespace {

constexpr size_t kMostNumbers = 4;
// Six digits keep a part at 999999 or less, so the sum below cannot overflow a long.
constexpr size_t kMostDigits = 6;

std::optional<std::vector<long>> Numbers(std::string_view text) {
    std::vector<long> numbers;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty part also covers empty text, "1..2" and a trailing dot: after "1." `start`
        // equals the length, which substr still accepts.
        if (part.empty() || part.size() > kMostDigits) return std::nullopt;
        long value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        numbers.push_back(value);
        if (numbers.size() > kMostNumbers) return std::nullopt;
        if (dot == std::string_view::npos) return numbers;
        start = dot + 1;
    }
}

}  // namespace

const char* Running() {
    return MATCH3_VERSION;
}

bool IsVersion(std::string_view text) {
    return Numbers(text).has_value();
}

bool IsNewer(std::string_view offered, std::string_view running) {
    const auto a = Numbers(offered), b = Numbers(running);
    if (!a || !b) return false;
    for (size_t i = 0; i < kMostNumbers; ++i) {
        const long x = i < a->size() ? (*a)[i] : 0, y = i < b->size() ? (*b)[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

}  // namespace Versions
