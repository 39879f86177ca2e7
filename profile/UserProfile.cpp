/*
 * Applies the record's limits when counts are written: an item count is replaced and clamped,
 * while scores and challenge totals can only rise. The fields are public, so these rules hold only
 * for changes made through the setters or through profile[key].
 */
#include "profile/UserProfile.h"

#include <algorithm>

#include "engine/Log.h"

namespace {

// A stored 500 stays 500 when 400 is given. An absent key is added first with 0, so a negative
// value leaves it in the list at 0.
void KeepLarger(OrderedCounts<int>& counts, int key, int value) {
    if (!counts.Contains(key)) counts.Set(key, 0);
    counts.Set(key, std::clamp(std::max(counts.Get(key), value), 0, UserProfile::kMaxCount));
}

}  // namespace

void UserProfile::SetItem(const std::string& key, int value) {
    if (key.find_first_of(":;") != std::string::npos) {
        engine::Log::Error("Profile", "UserProfile",
                           "item key \"" + key + "\" holds \":\" or \";\"; not stored");
        return;
    }
    inventory.Set(key, std::clamp(value, 0, kMaxCount));
}

void UserProfile::SetScore(int level_number, int value) {
    KeepLarger(score, level_number, value);
}

void UserProfile::SetScoreTotal(int level_number, int value) {
    KeepLarger(scoreTotal, level_number, value);
}

// An item listed with a count of 0 does not count as owned.
bool UserProfile::IsEmpty() const {
    if (current_level > 1) return false;
    for (const auto& [key, count] : inventory)
        if (count > 0) return false;
    return true;
}

std::string UserProfile::ToString() const {
    return "Name: " + name + ", Current level: " + std::to_string(current_level) +
           ", Score count: " + std::to_string(score.size()) +
           ", Last save: " + lastSave.ToString() +
           ", Next life time: " + next_life_time.ToShortDateString() +
           ", Daily reward: " + daily_raward.ToShortDateString();
}
