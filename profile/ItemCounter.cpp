#include "profile/ItemCounter.h"

#include "engine/Object.h"
#include "profile/ProfileAssistant.h"

engine::Event<> ItemCounter::refresh;

int ItemCounter::Count(const std::string& itemID) {
    const ProfileAssistant* assistant = ProfileAssistant::main.get();
    if (!assistant || !assistant->local_profile) return 0;
    return assistant->local_profile->GetItem(itemID);
}

void ItemCounter::Awake() {
    const engine::Handle<ItemCounter> self(this);
    subscription_ = refresh.Add([self] {
        if (self) self->Refresh();
    });
}

void ItemCounter::OnDestroy() {
    refresh.Remove(subscription_);
}

void ItemCounter::Refresh() {}
