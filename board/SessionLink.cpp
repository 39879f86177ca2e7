/*
 * Defines the per-game session pointer and the calm test, which fails while any chip is listed as
 * busy.
 */
#include "board/SessionLink.h"

#include "board/Chip.h"

engine::PerGamePtr<SessionLink*> SessionLink::main;

bool SessionLink::CanIWait() const {
    return isPlaying && Chip::busyList->empty();
}
