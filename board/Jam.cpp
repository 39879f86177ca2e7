/*
 * Paints jam on a cell. JamIt settles whether anything changes and removes the other kind, AddNew
 * fetches the "Jam" item and links it to the slot, and Start picks the picture from the type.
 */
#include "board/Jam.h"

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "services/AudioAssistant.h"

void Jam::JamIt(Slot* slot, const std::string& jamType) {
    if (!slot || jamType.empty()) return;
    if (Jam* current = slot->jam.get()) {
        if (current->type == jamType) return;
        // The old jam goes and the handle is emptied first, so the slot has no jam if AddNew then
        // fails.
        current->gameObject().Destroy();
        slot->jam.reset();
    }
    if (Jam* jam = AddNew(slot, jamType)) jam->type = jamType;
}

Jam* Jam::AddNew(Slot* slot, const std::string& type) {
    ContentAssistant* content = ContentAssistant::main.get();
    if (!slot || !content) return nullptr;
    engine::GameObject* o = content->GetItem("Jam");
    if (!o) return nullptr;
    Jam* jam = o->GetComponent<Jam>();
    if (!jam) {
        // An item without the component would stay behind as a stray object.
        o->Destroy();
        return nullptr;
    }
    jam->type = type;
    o->SetParent(&slot->gameObject());
    o->localPosition = engine::Vec3::zero();
    o->name = "Jam" + std::to_string(slot->x()) + "x" + std::to_string(slot->y());
    slot->jam = jam;
    return jam;
}

std::string Jam::GetType(const Slot* slot) {
    if (!slot) return "";
    const Jam* jam = slot->jam.get();
    return jam ? jam->type : "";
}

void Jam::Start() {
    if (auto* r = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) {
        // Any other type, or a missing picture, leaves the renderer's sprite as it is.
        if (type == "Jam A" && !jamAsprite.empty()) r->sprite = jamAsprite;
        if (type == "Jam B" && !jamBsprite.empty()) r->sprite = jamBsprite;
    }
    AudioAssistant::Shot("WeedCreate");
}
