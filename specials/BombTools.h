#pragma once
// What every special chip asks of the board and the session: the event counter, the
// board size, cells by coordinate, the hits on a cell, sounds and effects.
#include <any>
#include <string>
#include <vector>

#include "board/Int2.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
class Chip;
class Slot;

namespace BombTools {

int EventCount();
void EventCounter();
int Width();
int Height();
bool Inside(int2 c);

Slot* SlotAt(int2 c);
Chip* ChipAt(int2 c);
// The chip's cell, or int2::Null when it is in none.
int2 CoordOf(const Chip* chip);
// The jam type on the chip's cell ("" for none).
std::string JamOnCell(const Chip* chip);

// Whether a blocker covers the cell: a hit there damages the blocker and spares the
// chip inside, even when that hit removes the blocker.
bool Shielded(int2 c);
void BlockCrush(int2 c, bool radius, bool force);
void JellyCrush(int2 c);
// Scores the chip as bombs do, hands it the jam to leave and destroys it.
void ScoreAndDestroy(Chip* chip, const std::string& jamType);

// A copy of the content effect `name` under the board container at `position`, its
// animation started; nullptr when the content lacks it.
engine::GameObject* Effect(const std::string& name, engine::Vec3 position);

// The chip of every ordinary chip in the scene, in creation order.
std::vector<Chip*> OrdinaryChips();
// Gives `chip` the colour of a random ordinary chip and the ordinary chip type, as the
// all-board bombs do before they blast; false, and `chip` untouched, when there is none.
bool PoseAsRandomOrdinary(Chip* chip);
// The chip of every chip that sits in a slot, in the slot registry's order.
std::vector<Chip*> ChipsInSlots();

// The chip a mix entry point was called with (a Chip* or a handle to one).
Chip* ArgumentChip(const std::any& argument);

// Whether `chip` is in `list`; cheap for the list of a prediction in progress.
bool Contains(const std::vector<Chip*>& list, const Chip* chip);

}  // namespace BombTools
