#pragma once
// The player's record: the story level reached, best scores, challenge totals, the
// inventory of lives, coins and boosters, and the life and free-spin due times. The
// game keeps one live copy (ProfileAssistant::main->local_profile) and changes it in
// place; UserProfileUtils maps it onto the settings store.
#include <cstddef>
#include <string>
#include <utility>

#include "profile/DateTime.h"
#include "profile/OrderedCounts.h"

class UserProfile {
  public:
    // What the record can hold: 9999 is the level that unlocks every level, and a count
    // stays far enough below the int range that adding a reward never wraps round.
    static constexpr int kMaxLevel = 9999;
    static constexpr int kMaxCount = 999999999;
    // More kinds of items or scored levels than a record can ever have.
    static constexpr size_t kMaxItemKinds = 1000;

    // Reads and writes one inventory count through `profile[key]`: reading an absent
    // key gives 0 and does not add it; writing adds it and stores at least 0.
    class ItemRef {
      public:
        ItemRef(const ItemRef&) = default;
        operator int() const { return profile_.GetItem(key_); }
        ItemRef& operator=(int value) {
            profile_.SetItem(key_, value);
            return *this;
        }
        ItemRef& operator=(const ItemRef& other) { return *this = static_cast<int>(other); }
        ItemRef& operator+=(int delta) { return *this = Sum(*this, delta); }
        ItemRef& operator-=(int delta) {
            return *this = Sum(*this, -static_cast<long long>(delta));
        }
        ItemRef& operator++() { return *this += 1; }
        ItemRef& operator--() { return *this -= 1; }

      private:
        friend class UserProfile;
        static int Sum(int count, long long delta) {
            const long long sum = count + delta;
            return static_cast<int>(sum < 0 ? 0 : sum > kMaxCount ? kMaxCount : sum);
        }
        ItemRef(UserProfile& profile, std::string key) : profile_(profile), key_(std::move(key)) {}
        UserProfile& profile_;
        std::string key_;
    };

    DateTime lastSave;
    std::string name;
    int current_level = 1;
    DateTime next_life_time;
    DateTime daily_raward;
    OrderedCounts<std::string> inventory;
    OrderedCounts<int> score;
    OrderedCounts<int> scoreTotal;

    ItemRef operator[](const std::string& key) { return ItemRef(*this, key); }
    int operator[](const std::string& key) const { return GetItem(key); }
    int GetItem(const std::string& key) const { return inventory.Get(key, 0); }
    // A key holding ":" or ";" could not be read back from the save: it is refused (logged).
    // The count is kept within 0..kMaxCount.
    void SetItem(const std::string& key, int value);

    int GetScore(int level_number) const { return score.Get(level_number, 0); }
    // Keeps the larger of the stored and the given score (at most kMaxCount).
    void SetScore(int level_number, int value);
    int GetScoreTotal(int level_number) const { return scoreTotal.Get(level_number, 0); }
    // Callers pass the old total plus the new score, so the total accumulates.
    void SetScoreTotal(int level_number, int value);

    // No progress and nothing owned; scores do not count.
    bool IsEmpty() const;
    std::string ToString() const;

    friend bool operator==(const UserProfile&, const UserProfile&) = default;
};
