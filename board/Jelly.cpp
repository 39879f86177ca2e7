#include "board/Jelly.h"

#include "board/Chip.h"
#include "engine/Object.h"
#include "engine/Routine.h"

void Jelly::JellyCrush() {
    if (removing) return;
    if (level <= 1) {
        Chip::Sound("JellyCrush");
        removing = true;
        StartRoutine(RemoveRoutine());
        return;
    }
    --level;
    Chip::Sound("JellyrHit");
}

engine::Routine Jelly::RemoveRoutine() {
    co_await engine::Seconds(0.2f);
    gameObject().Destroy();
}
