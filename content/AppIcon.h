#pragma once
// The game's icon for desktops and launchers: four of the board's own chips on the
// evening blue of the backdrop, painted by the code that paints the game.
#include <string>

namespace content {

// Registers the sprite "AppIcon" (square; once).
void RegisterAppIcon();
// Paints the icon at `pixels` x `pixels` into a PNG; false when it cannot be written.
bool WriteAppIcon(const std::string& path, int pixels);

}  // namespace content
