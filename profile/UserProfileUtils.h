#pragma once
// Maps the player's record onto the settings store, under the eight "Profile_..."
// keys. Dates are stored as the decimal text of their 64-bit save form (see
// DateTime::ToBinary); lists as "key:count" entries joined with ";" in insertion order.
// Reading never fails: a damaged value loses only itself (logged), the rest loads.
#include <optional>
#include <string>
#include <string_view>

#include "profile/UserProfile.h"

namespace engine {
class SettingsStore;
}

class UserProfileUtils {
  public:
    static constexpr const char* kNameKey = "Profile_name";
    static constexpr const char* kCurrentLevelKey = "Profile_current_level";
    static constexpr const char* kLastSaveKey = "Profile_last_save";
    static constexpr const char* kNextLifeTimeKey = "Profile_next_life_time";
    static constexpr const char* kDailyRewardKey = "Profile_daily_raward";
    static constexpr const char* kInventoryKey = "Profile_inventory";
    static constexpr const char* kScoreKey = "Profile_score";
    static constexpr const char* kScoreTotalKey = "Profile_scoreTotal";

    // Stamps `lastSave` with the current UTC time, stores every key and flushes the
    // store in one transaction: a crash leaves either this record or the one before.
    // False when the store could not reach the disk (the next flush tries again).
    static bool WriteProfileOnDevice(UserProfile& profile);
    static bool WriteProfileOnDevice(UserProfile& profile, engine::SettingsStore& store,
                                     DateTime utcNow);

    // Missing or empty keys keep the fresh values; the free spin of a fresh install is
    // due at once (1971-01-01 at the daily reward hour).
    static UserProfile ReadProfileFromDevice();
    static UserProfile ReadProfileFromDevice(const engine::SettingsStore& store,
                                             int dailyRewardHour);

    static std::string DateTimeText(DateTime value);
    static std::optional<DateTime> ParseDateTimeText(std::string_view text);

    static std::string ListText(const OrderedCounts<std::string>& counts);
    static std::string ListText(const OrderedCounts<int>& counts);
    // Entries that cannot be read (no ":", a key or count that is not a number, a key
    // seen before) are skipped with a log line naming `storeKey`; negative counts read
    // as 0, since the game never stores one.
    static OrderedCounts<std::string> ParseItemList(std::string_view text,
                                                    std::string_view storeKey);
    static OrderedCounts<int> ParseLevelList(std::string_view text, std::string_view storeKey);
};
