/*
 * Measures and wraps text through an installed provider, or by estimate when there is none. Wrap
 * relies on Measure, which caches the provider's answers by size, weight and text; the provider
 * and the cache are shared by the whole process.
 */
#include "engine/Fonts.h"

#include <cmath>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

std::unique_ptr<FontProvider>& Provider() {
    static std::unique_ptr<FontProvider> provider;
    return provider;
}

// Labels measure the same lines every frame: keep the answers (cleared when full).
std::unordered_map<std::string, Vec2>& Measured() {
    static std::unordered_map<std::string, Vec2> cache;
    return cache;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
int CodepointCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

}  // namespace

// Both functions rely on the enum listing three columns per row, top row first: LowerLeft is 6,
// giving 6 % 3 - 1 = -1 and 1 - 6 / 3 = -1.
int HorizontalOf(TextAnchor a) {
    return static_cast<int>(a) % 3 - 1;
}
int VerticalOf(TextAnchor a) {
    return 1 - static_cast<int>(a) / 3;
}

void Fonts::SetProvider(std::unique_ptr<FontProvider> provider) {
    Provider() = std::move(provider);
    // Sizes measured by the previous provider would otherwise still be returned.
    Measured().clear();
}
bool Fonts::HasRealFonts() {
    return Provider() != nullptr;
}

Vec2 Fonts::Measure(std::string_view text, int px, bool bold) {
    if (px <= 0) return {};
    if (Provider()) {
        std::string key;
        key.reserve(text.size() + 8);
        key += std::to_string(px);
        // The letter also separates size from text: "3r2x" and "32rx" stay different keys.
        key += bold ? 'b' : 'r';
        key += text;
        auto& cache = Measured();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        if (cache.size() > 8192) cache.clear();
        const Vec2 size = Provider()->Measure(text, px, bold);
        cache.emplace(std::move(key), size);
        return size;
    }
    // DejaVu Sans averages a little over half an em per glyph.
    const float perGlyph = px * (bold ? 0.62f : 0.56f);
    // Three regular glyphs at 10 px give 16.8, rounded up to 17.
    return {std::ceil(CodepointCount(text) * perGlyph), LineHeight(px, bold)};
}

float Fonts::LineHeight(int px, bool bold) {
    if (px <= 0) return 0;
    if (Provider()) return Provider()->LineHeight(px, bold);
    return std::ceil(px * 1.17f);
}

std::vector<std::string> Fonts::Wrap(std::string_view text, int px, bool bold, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        size_t i = 0;
        // `<=` lets an empty paragraph run once and keeps a trailing space, as an empty last word.
        while (i <= para.size()) {
            size_t j = para.find(' ', i);
            if (j == std::string_view::npos) j = para.size();
            const std::string_view word = para.substr(i, j - i);
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            // Measures the whole candidate line, spaces included, and starts a new line when it is
            // too wide.
            if (!line.empty() && Measure(candidate, px, bold).x > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            i = j + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine
