#pragma once
// The board's own pictures, painted by code: ordinary chips (each colour with its own
// shape), stones, the three drops, cells, walls, exit, generator and teleport marks,
// and the views that keep cells and score bubbles looking right.
#include <string>

typedef struct _cairo cairo_t;
namespace engine {
class GameObject;
}

namespace content {

// Registers the pictures (once).
void RegisterBoardArt();

// "Chip_Red" ... "Chip_Orange".
std::string ChipSprite(int colorId);
// The drop of a drop kind ("Sugar", "Honey", "Lucky"): "Chip_Sugar" ...; the goal
// displays show the very same picture.
std::string DropSprite(const std::string& kind);
// The ordinary chip of colour `id` (0..5) as the board shows it, its shape of radius r
// centred at (cx, cy): special chips are painted on it, so they keep its colour.
void PaintChipGem(cairo_t* cr, int id, double cx, double cy, double r);

// Dresses a slot template: its cell picture and the marks that show what it does.
void DressSlot(engine::GameObject& slot);
// Gives a chip template its picture as the child "Body".
void DressChip(engine::GameObject& chip, const std::string& sprite);
void DressWall(engine::GameObject& wall);
void DressExit(engine::GameObject& exit);
void DressScoreBubble(engine::GameObject& bubble);

}  // namespace content
