/*
 * Each icon is one text in the settings store with three fields parted by spaces: the day, the
 * address and the Base64 picture. Store shrinks and encodes a picture, then overwrites whatever
 * its key held. Load splits the text again and returns the picture only when both day and address
 * match, because different addresses can hash to the same key.
 */
#include "ads/IconCache.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Utilities.h"

namespace IconCache {

namespace {

constexpr std::string_view kLog = "Ads";

// FNV-1a: the same address gives the same key on every build and machine.
uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (const char c : text) {
        // Through uint8_t first: where char is signed, a byte such as 0xE9 would be sign-extended,
        // flip the upper 24 bits too and give another key.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

std::string KeyOf(const std::string& address) {
    return "AppIcon_" + std::to_string(Hash(address) % kSlots);
}

void Store(const App& app, int day, cairo_surface_t* picture) {
    // Load splits at the first two spaces, so an address with a space in it would shift the
    // fields.
    if (!picture || app.icon.find(' ') != std::string::npos) return;
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if (width <= 0 || height <= 0) return;
    // Never enlarges: 512x256 gives 0.25 and so 128x64, while 100x50 keeps its size.
    const double shrink = std::min(1.0, static_cast<double>(kPixels) / std::max(width, height));
    // Rounded to the nearest pixel but never to zero: 1000x2 gives a height of 0.256, raised to 1.
    const int w = std::max(1, static_cast<int>(width * shrink + 0.5));
    const int h = std::max(1, static_cast<int>(height * shrink + 0.5));
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(small);
    // Uses the rounded sizes, not `shrink`, so the picture reaches the edges exactly.
    cairo_scale(cr, static_cast<double>(w) / width, static_cast<double>(h) / height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must be finished before the pixels are read directly.
    cairo_surface_flush(small);
    const engine::Image image = engine::SpriteLibrary::FromPremultipliedArgb(
        cairo_image_surface_get_data(small), w, h, cairo_image_surface_get_stride(small));
    cairo_surface_destroy(small);
    const std::string text = Utilities::texture2dToBase64(image);
    // Returns before the store is touched, so the key keeps what it had.
    if (text.empty() || text.size() > kMaxTextBytes) return;
    engine::SettingsStore::Current().SetString(KeyOf(app.icon),
                                               std::to_string(day) + " " + app.icon + " " + text);
}

std::optional<std::string> Load(const App& app, int day) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    const std::string key = KeyOf(app.icon);
    const std::string value = store.GetString(key, "");
    if (value.empty()) return std::nullopt;
    const size_t first = value.find(' ');
    // Without a first space npos is carried over, so the one test below also catches a text with
    // fewer than two.
    const size_t second = first == std::string::npos ? first : value.find(' ', first + 1);
    // Another day's icon, or another address sharing the key: not this icon, and kept
    // until this one replaces it.
    if (second == std::string::npos || value.compare(0, first, std::to_string(day)) != 0 ||
        value.compare(first + 1, second - first - 1, app.icon) != 0)
        return std::nullopt;
    const std::string_view text = std::string_view(value).substr(second + 1);
    std::optional<std::string> bytes;
    // A text over the limit is not decoded and takes the same way out as a broken one.
    if (text.size() <= kMaxTextBytes) bytes = Utilities::base64ToTexture2D(text);
    if (!bytes || bytes->empty()) {
        engine::Log::Warning(kLog, "IconCache",
                             "the kept icon under " + key + " is not Base64 text: forgotten");
        store.DeleteKey(key);
        return std::nullopt;
    }
    return bytes;
}

void Forget(const App& app) {
    // Goes by the key alone, without looking at which address the text there names.
    engine::SettingsStore::Current().DeleteKey(KeyOf(app.icon));
}

}  // namespace IconCache
