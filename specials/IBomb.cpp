#include "specials/IBomb.h"

#include "board/Chip.h"
#include "engine/Object.h"
#include "specials/BombTools.h"

void IBomb::Awake() {
    _chip = gameObject().GetComponent<Chip>();
    birth = BombTools::EventCount();
    BombTools::Sound(CreationSound());
}

bool IBomb::RefusesByBirth() {
    if (birth != BombTools::EventCount()) return false;
    if (Chip* c = _chip.get()) c->destroying = false;
    return true;
}

void IBomb::ExposeMix(const char* name, std::function<void(Chip*)> entry) {
    ExposeMessage(name, [entry = std::move(entry)](const std::any& argument) {
        entry(BombTools::ArgumentChip(argument));
    });
}
