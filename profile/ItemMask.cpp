/*
 * Ties the visibility of an object's direct children to an item count. Start subscribes to
 * ItemCounter's broadcast and sets the first state; each later broadcast compares again until
 * OnDestroy unsubscribes.
 */
#include "profile/ItemMask.h"

#include "engine/Object.h"
#include "profile/ItemCounter.h"

bool ItemMask::Compare(int count, ComparisonOperator op, int value) {
    switch (op) {
        case ComparisonOperator::Less:
            return count < value;
        case ComparisonOperator::Greater:
            return count > value;
        case ComparisonOperator::Equal:
            return count == value;
        case ComparisonOperator::EqualLess:
            return count <= value;
        case ComparisonOperator::EqualGreater:
            return count >= value;
    }
    return false;
}

void ItemMask::Start() {
    const engine::Handle<ItemMask> self(this);
    subscription_ = ItemCounter::refresh->Add([self] {
        if (self) self->Refresh();
    });
    // Otherwise the group would show the authored state until the next item change.
    Refresh();
}

void ItemMask::OnDestroy() {
    ItemCounter::refresh->Remove(subscription_);
}

void ItemMask::Refresh() {
    // With the default Less and 1, a count of 0 shows the children, and a count of 1 or more hides
    // them.
    SetVisible(Compare(ItemCounter::Count(itemID), mustBe, value));
}

void ItemMask::SetVisible(bool visible) {
    engine::GameObject& object = gameObject();
    for (int i = 0; i < object.childCount(); ++i) object.GetChild(i)->SetActive(visible);
}
