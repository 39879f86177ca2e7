/*
 * Looks up the chip anew on each call, storing no pointer.
 */
#include "board/IChipLogic.h"

#include "board/Chip.h"
#include "engine/Object.h"

Chip* IChipLogic::chip() const {
    return gameObject().GetComponent<Chip>();
}
