#pragma once
// The story map's pictures, painted by code: eight scenery themes with a winding path
// of level slots through each, the board background of each theme, and the level
// button's faces and stars.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace content {

struct MapTheme {
    const char* name;
    // The path winds this many half-waves through a location and starts to this side.
    float waves;
    float side;  // +1 or -1
};

// A location in map pixels (100 to a world unit): the scenery's size, and the slots.
constexpr float kLocationWidth = 1024;
constexpr float kLocationHeight = 2048;
constexpr int kLocationLevels = 10;
constexpr int kSceneryTiles = 4;  // the scenery is painted in bands, bottom first

const std::vector<MapTheme>& MapThemes();
// The centre of slot i of a theme, in map pixels from the bottom centre of the location;
// on the map's first location the slots start higher, clear of the menus' banner.
engine::Vec2 MapSlot(int theme, int slot, bool bottomOfMap = false);

// Sprite names.
std::string SceneryTileSprite(int theme, int tile, bool mirrored = false);
std::string BoardBackgroundSprite(int theme);
constexpr const char* kLevelButtonSprite = "map/button";
constexpr const char* kLevelButtonLockedSprite = "map/button-locked";
constexpr const char* kLevelButtonGlowSprite = "map/button-glow";
constexpr const char* kAvatarFrameSprite = "map/avatar-frame";
constexpr const char* kBonusSprite = "map/bonus";
std::string MapStarsSprite(int stars);  // 1..3

// Registers the pictures (once).
void RegisterMapArt();

}  // namespace content
