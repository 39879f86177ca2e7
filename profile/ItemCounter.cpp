/*
 * Keeps a label in step with the profile: Awake subscribes to the shared event, Start writes the
 * first count, and each broadcast rewrites the text until OnDestroy unsubscribes.
 */
#include "profile/ItemCounter.h"

#include "engine/Object.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileAssistant.h"

engine::PerGame<engine::Event<>> ItemCounter::refresh;

int ItemCounter::Count(const std::string& itemID) {
    const ProfileAssistant* assistant = ProfileAssistant::main.get();
    if (!assistant || !assistant->local_profile) return 0;
    return assistant->local_profile->GetItem(itemID);
}

void ItemCounter::Awake() {
    if (!label) label = gameObject().GetComponent<engine::UILabel>();
    // The callback captures a handle and tests it, so a broadcast that finds the counter gone does
    // nothing.
    const engine::Handle<ItemCounter> self(this);
    subscription_ = refresh->Add([self] {
        if (self) self->Refresh();
    });
}

// A counter on a page built after the last item change would show its authored text.
void ItemCounter::Start() {
    Refresh();
}

void ItemCounter::OnDestroy() {
    refresh->Remove(subscription_);
}

void ItemCounter::Refresh() {
    if (engine::UILabel* text = label.get()) text->text = std::to_string(Count(itemID));
}
