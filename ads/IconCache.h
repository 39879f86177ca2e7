#pragma once
// The download cache of the promoted apps' icons: each icon a tile showed is kept in
// the settings store, shrunk to a small PNG picture written as Base64 text (the store
// keeps text), with the day of the feed that listed it and its address. A later start
// on that day shows the tile at once, network or none. What comes back from the store
// is read as strictly as a download: the caller decodes it with the icon reader.
#include <cairo.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AppData.h"

namespace IconCache {

// Icons are kept at most this many pixels a side (a tile shows them far smaller).
constexpr int kPixels = 128;
// A kept icon's text is refused beyond this.
constexpr size_t kMaxTextBytes = size_t{96} * 1024;
// How many icons the store keeps: addresses share these keys by a hash of the
// address, so the cache never grows past them.
constexpr unsigned kSlots = 32;

std::string KeyOf(const std::string& address);
// Keeps `picture` as the icon at `app.icon` for the feed of `day`.
void Store(const App& app, int day, cairo_surface_t* picture);
// The PNG bytes kept for `app.icon` by the feed of `day`; nullopt when there are none,
// or when what is kept is not such an icon (it is then forgotten).
std::optional<std::string> Load(const App& app, int day);
// Forgets the icon kept for that address (one that would not decode).
void Forget(const App& app);

}  // namespace IconCache
