/*
 * Carries a start-up booster from a button to the board through one shared list, the bag of
 * equipped item keys. Buttons add and remove their key, the locker takes it out below the
 * unlocking level, and Generate creates one object for each key it knows. That object removes its
 * key, spends one item and saves the profile before any release. Pacing then calls the subclass's
 * Release step by step as the level's resource falls.
 */
#include "specials/SUBoosterButton.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "profile/ItemCounter.h"
#include "profile/ItemViews.h"
#include "profile/ProfileAssistant.h"
#include "services/LocalizationAssistant.h"
#include "services/Pages.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"
#include "specials/BoosterButton.h"

engine::PerGame<std::vector<std::string>> SUBoosterButton::bag;

namespace {

// Without a session the board counts as not calm, so releases hold back.
bool Calm() {
    const SessionAssistant* session = SessionAssistant::main.get();
    return session && session->CanIWait();
}

}  // namespace

bool SUBoosterButton::InBag(const std::string& item) {
    return std::find(bag->begin(), bag->end(), item) != bag->end();
}

// Keeps the flag, the two marks and the bag in step. An unchanged value returns early and leaves
// the bag alone, so callers that alter the bag directly rely on OnEnable to bring the flag back in
// line.
void SUBoosterButton::SetEquiped(bool value) {
    if (value == _equiped) return;
    _equiped = value;
    if (engine::GameObject* o = selected.get()) o->SetActive(value);
    if (engine::GameObject* o = unselected.get()) o->SetActive(!value);
    if (value && !InBag(boosterItemId)) bag->push_back(boosterItemId);
    if (!value) std::erase(*bag, boosterItemId);
}

void SUBoosterButton::Awake() {
    if (!button) button = gameObject().GetComponent<engine::UIButton>();
    ShowItemViews(gameObject(), boosterItemId);
    if (engine::UIButton* b = button.get()) {
        // The click handler holds a handle rather than a bare this, so a click after the button is
        // gone does nothing.
        const engine::Handle<SUBoosterButton> self(this);
        b->onClick.Add([self] {
            if (self) self->OnClick();
        });
    }
    // The flag begins as true, so this call gets past the no-change check, sets both marks and
    // drops any key left in the bag.
    SetEquiped(false);
}

void SUBoosterButton::OnEnable() {
    SetEquiped(InBag(boosterItemId));
}

// With an item in stock a click just toggles. With none it leads to a purchase, and the button
// stays unequipped until onBuy succeeds.
void SUBoosterButton::OnClick() {
    if (ItemCounter::Count(boosterItemId) > 0) {
        SetEquiped(!_equiped);
        return;
    }
    BoosterButton::boosterSelectedId = boosterItemId;
    // The price is paid in the item "seed": at a price of 30, a player with 29 gets the page and
    // one with 30 gets the dialog.
    if (ItemCounter::Count("seed") < seedsCount) {
        Pages::Show("NotEnoughCoin");
        return;
    }
    if (!*StartBoosterStore::showDialogBuy) return;
    const engine::Handle<SUBoosterButton> self(this);
    (*StartBoosterStore::showDialogBuy)("\"" + LocalizationAssistant::Text(boosterItemName) + "\"",
                                        std::to_string(seedsCount), [self] {
                                            if (self) self->onBuy();
                                        });
}

void SUBoosterButton::onBuy() {
    // Equipped only once it is bought: the coins may have gone meanwhile.
    if (*StartBoosterStore::purchase &&
        (*StartBoosterStore::purchase)(seedsCount, boosterItemId, 1))
        SetEquiped(true);
}

void SUBoosterButton::Generate(engine::GameObject* parent) {
    if (!parent) return;
    // A copy, because each start-up object erases its own key from the bag when it starts, and the
    // loop must not walk a list that shrinks.
    const std::vector<std::string> equipped = *bag;
    for (const std::string& item : equipped) {
        // A key outside these three gives nullptr and is passed over.
        const char* name = item == "bombs"      ? "SUBoosterBombs"
                           : item == "rainbow"  ? "SUBoosterRainbow"
                           : item == "ladybird" ? "SUBoosterLadybird"
                                                : nullptr;
        if (name) parent->runtime().Instantiate(name, parent);
    }
}

// --- the lock

void SUBoosterLocker::Start() {
    if (engine::GameObject* o = gameObject().FindChild("Icon")) {
        icon = o->GetComponent<engine::UIImage>();
        if (engine::UIImage* i = icon.get()) unlockedIcon = i->sprite;
    }
    button = gameObject().GetComponent<engine::UIButton>();
    sub = gameObject().GetComponent<SUBoosterButton>();
    if (engine::GameObject* o = gameObject().FindChild("Selected")) selected = o;
    if (engine::GameObject* o = gameObject().FindChild("Unselected")) unselected = o;
    Refresh();
}

void SUBoosterLocker::OnEnable() {
    // Before Start has found the icon there is nothing to refresh; Start does the first one
    // itself.
    if (icon) Refresh();
}

void SUBoosterLocker::Refresh() {
    const LevelProfile* level = LevelProfile::main.get();
    engine::UIImage* picture = icon.get();
    if (!level || !picture) return;
    // With unlockFrom 5, level 4 is locked and level 5 is open.
    const bool locked = level->level < unlockFrom;
    picture->sprite = locked ? lockedIcon : unlockedIcon;
    SUBoosterButton* booster = sub.get();
    const bool inBag = booster && SUBoosterButton::InBag(booster->boosterItemId);
    // Unequipped directly: a click on a button with none of the item would offer to buy.
    if (locked && inBag) booster->SetEquiped(false);
    if (engine::UIButton* b = button.get()) b->interactable = !locked;
    // Looked up again because the key may just have been removed. The marks are set after
    // SetEquiped, which switches one of them on, whereas a locked button shows neither.
    const bool equipped = booster && SUBoosterButton::InBag(booster->boosterItemId);
    if (engine::GameObject* o = selected.get()) o->SetActive(!locked && equipped);
    if (engine::GameObject* o = unselected.get()) o->SetActive(!locked && !equipped);
}

// --- the start-up objects

void SUBooster::Start() {
    const std::string item = Item();
    // The key goes first, even if no item turns out to be left, so the next board does not create
    // this booster again.
    std::erase(*SUBoosterButton::bag, item);
    ProfileAssistant* assistant = ProfileAssistant::main.get();
    UserProfile* profile = assistant ? assistant->local_profile.get() : nullptr;
    // Equipped without one (it was spent elsewhere meanwhile): nothing for free.
    if (!profile || profile->GetItem(item) <= 0) {
        engine::Log::Info("Boosters", item, "equipped but none left");
        gameObject().Destroy();
        return;
    }
    (*profile)[item] -= 1;
    ItemCounter::RefreshAll();
    // The assistant cannot be null here, since a profile was reached through it. Saving before the
    // first release means the item stays spent even if the level is left early.
    assistant->SaveUserInventory();
    StartRoutine(Pacing());
}

// Releases once as soon as the board is calm, then once each time the remaining share drops below
// the next mark. With 4 steps, left is 3 after the first release and the wait lasts while 3 <=
// share * 4, so the later releases come below 0.75, 0.5 and 0.25.
engine::Routine SUBooster::Pacing() {
    const int total = Steps();
    int left = total;
    const auto resourceAtLeast = [&left, total] {
        const SessionAssistant* session = SessionAssistant::main.get();
        // A missing session ends this wait, but the calm check at the top of the loop then holds
        // the next release.
        return session && left <= session->GetResource() * total;
    };
    while (left > 0) {
        co_await Utils::WaitFor(Calm, kCalmSeconds);
        co_await Release();
        --left;
        // Without this exit the condition would be 0 <= share * total, which holds for any share
        // from zero up, and the routine would never end.
        if (left == 0) break;
        co_await engine::While(resourceAtLeast);
    }
}

// Each step gives two chips, the second after another calm spell. The field is looked up again
// because it may have gone during the wait.
engine::Routine SUBoosterBombs::Release() {
    if (FieldAssistant* field = FieldAssistant::main.get()) field->AddPowerup(ChipKind::SimpleBomb);
    co_await Utils::WaitFor(Calm, kCalmSeconds);
    if (FieldAssistant* field = FieldAssistant::main.get()) field->AddPowerup(ChipKind::CrossBomb);
}

engine::Routine SUBoosterRainbow::Release() {
    if (FieldAssistant* field = FieldAssistant::main.get())
        field->AddPowerup(ChipKind::RainbowHeart);
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

engine::Routine SUBoosterLadybird::Release() {
    const FieldAssistant* field = FieldAssistant::main.get();
    if (!field || !field->field) co_return;
    // A random point just above the board.
    const float s = ProjectParameters::Values().slot_offset;
    const float u = engine::Random::Range(-0.5f, 0.5f);
    // Measured from the origin as the board's centre: for a board 8 wide and 9 high, x lies within
    // 4 slot widths either side and y is 6.5 slot widths up.
    const engine::Vec3 at(u * field->field->width * s, (field->field->height * 0.5f + 2) * s, 0);
    const std::string color = Chip::chipTypes[engine::Random::Range(0, 6)];
    engine::GameObject* bird = runtime().Instantiate("Ladybird" + color, at, Slot::folder.get());
    if (!bird) co_return;
    if (SessionAssistant* session = SessionAssistant::main.get()) session->EventCounter();
    // Destroying the new bird at once is what sends it flying to a target; it is given no slot
    // here.
    if (Chip* chip = bird->GetComponent<Chip>()) chip->DestroyChip();
}
