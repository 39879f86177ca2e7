/*
 * Holds the table of level gifts and pays each one out at most once. getBonus looks a gift up, and
 * Grant adds its items to the profile; both test the same per-level mark in the settings store,
 * which Grant sets.
 */
#include "profile/LevelBonus.h"

#include "engine/SettingsStore.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"

engine::PerGamePtr<engine::Handle<LevelBonus>> LevelBonus::instane;

std::map<int, Bonus> LevelBonus::DefaultGifts() {
    std::map<int, Bonus> gifts;
    // Keeps the key and amount lists the same length. A second call for one level would append to
    // its gift, not replace it.
    auto add = [&gifts](int level, std::vector<std::pair<std::string, int>> items) {
        Bonus& b = gifts[level];
        b.level = level;
        for (auto& [key, amount] : items) {
            b.itemid.push_back(key);
            b.number.push_back(amount);
        }
    };
    add(1, {{"seed", 100}, {"finger", 2}, {"xbomb", 2}, {"rocket", 2}, {"xrocket", 2}});
    add(2, {{"rocket", 2}});
    add(3, {{"xbomb", 2}});
    add(5, {{"seed", 30}});
    add(6, {{"spoon", 5}});
    add(10, {{"finger", 2}});
    add(11, {{"xrocket", 2}});
    add(15, {{"rocket", 2}});
    add(20, {{"xrocket", 1}});
    add(30, {{"rocket", 2}});
    add(40, {{"rocket", 2}});
    add(50, {{"xrocket", 1}});
    add(60, {{"xrocket", 1}});
    add(70, {{"rocket", 2}});
    add(80, {{"xrocket", 1}});
    // Twelve levels, 90, 100 and so on up to 200, give one finger each.
    for (int level = 90; level <= 200; level += 10) add(level, {{"finger", 1}});
    return gifts;
}

void LevelBonus::Awake() {
    instane = this;
    if (listBonus.empty()) listBonus = DefaultGifts();
}

void LevelBonus::OnDestroy() {
    // Another LevelBonus may have woken since and taken the slot, so it is cleared only while it
    // still points here.
    if (instane == this) instane = nullptr;
}

std::optional<Bonus> LevelBonus::getBonus(int level) const {
    if (engine::SettingsStore::Current().GetInt(Key(level), 0) == 1) return std::nullopt;
    const auto it = listBonus.find(level);
    if (it == listBonus.end()) return std::nullopt;
    return it->second;
}

bool LevelBonus::Grant(const Bonus& bonus) {
    ProfileAssistant* assistant = ProfileAssistant::main.get();
    if (!assistant || !assistant->local_profile) return false;
    engine::SettingsStore& store = engine::SettingsStore::Current();
    // Tested again because a Bonus is a copy and may still be held after its gift was given.
    if (store.GetInt(Key(bonus.level), 0) == 1) return false;
    UserProfile& profile = *assistant->local_profile;
    // Stops at the shorter list, so a key without an amount is skipped.
    for (size_t i = 0; i < bonus.itemid.size() && i < bonus.number.size(); ++i)
        profile[bonus.itemid[i]] += bonus.number[i];
    store.SetInt(Key(bonus.level), 1);
    // The record's write flushes the mark with it.
    assistant->WriteProfile();
    ItemCounter::RefreshAll();
    return true;
}
