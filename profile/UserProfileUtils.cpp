/*
 * Turns the player's record into store values and back. Writing stamps the save time, makes text
 * of the dates and lists, and flushes the store once at the end. Reading parses each value
 * separately and falls back to a default or skips an entry when the text does not fit, with a log
 * line for damage. The short overloads fill in the current store and the clock or reward hour, and
 * the longer ones do the work on whatever store they are given.
 */
#include "profile/UserProfileUtils.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Untrusted.h"
#include "profile/Clock.h"
#include "services/ProjectParameters.h"

namespace {

constexpr std::string_view kLogCategory = "Profile";
constexpr std::string_view kLogName = "UserProfileUtils";

void Complain(std::string_view storeKey, const std::string& what) {
    engine::Log::Warning(kLogCategory, kLogName, std::string(storeKey) + ": " + what);
}

// The two overloads let JoinList serve item names and level numbers with one template.
std::string KeyText(const std::string& key) {
    return key;
}
std::string KeyText(int key) {
    return std::to_string(key);
}

// Entries come out in the order of the list: seed with 120 followed by life with 3 gives
// "seed:120;life:3".
template <class Key>
std::string JoinList(const OrderedCounts<Key>& counts, std::string_view storeKey) {
    std::string text;
    for (const auto& [key, count] : counts) {
        const std::string keyText = KeyText(key);
        // SetItem refuses such keys, but the inventory is a public field and can be filled without
        // it. Written out, the key would break its entry apart on the next read.
        if (keyText.find_first_of(":;") != std::string::npos) {
            Complain(storeKey, "key \"" + keyText + "\" holds a separator; not written");
            continue;
        }
        // Tests the text and not the position in the list, so a skipped first entry leaves no ";"
        // at the front.
        if (!text.empty()) text += ';';
        text += keyText;
        text += ':';
        text += std::to_string(count);
    }
    return text;
}

// No item key of the game is longer.
constexpr size_t kMaxItemKeyLength = 64;

std::optional<std::string> ReadKey(std::string_view part) {
    // The length is checked before the copy, so an overlong piece of a damaged save is never
    // copied as a key.
    if (part.size() > kMaxItemKeyLength) return std::nullopt;
    return std::string(part);
}
std::optional<int> ReadLevel(std::string_view part) {
    return ParseInt32(part);
}

// Each entry is tested for shape, key, count, repetition and room, in that order, and the first
// test that fails decides what happens to it. "seed:5;x;seed:9;b:-2" gives seed 5 and b 0, with
// three log lines: x has no colon, the second seed is a repeat, and -2 is read as 0.
template <class Key, class KeyReader>
OrderedCounts<Key> SplitList(std::string_view text, std::string_view storeKey, KeyReader readKey,
                             size_t maxEntries) {
    OrderedCounts<Key> counts;
    // Without this return the loop would see one empty entry and log it as damaged, although an
    // empty list is written as empty text.
    if (text.empty()) return counts;
    // A damaged save may hold any number of bad entries: the first few are named, the
    // rest only counted, so the log stays readable.
    constexpr int kNamed = 10;
    int complaints = 0, unnamed = 0;
    auto complain = [&](std::string_view entry, const char* what) {
        if (++complaints > kNamed) {
            ++unnamed;
            return;
        }
        Complain(storeKey, "entry \"" + engine::Excerpt(entry) + "\" " + what);
    };
    // Holds the same keys as counts, so a repeat is found without scanning the list for each
    // entry.
    std::unordered_set<Key> seen;
    size_t dropped = 0;
    size_t start = 0;
    for (;;) {
        // The last entry has no ";" after it; min turns the "not found" result into the end of the
        // text. After a trailing ";", start equals the size, which substr allows, and the empty
        // rest is logged as a bad entry.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos ||
            entry.find(':', colon + 1) != std::string_view::npos) {
            complain(entry, "is not key:count; skipped");
        } else if (const std::optional<Key> key = readKey(entry.substr(0, colon)); !key) {
            complain(entry, std::is_same_v<Key, int> ? "has no level number; skipped"
                                                     : "has a key too long for an item; skipped");
        } else if (const std::optional<int> count = ParseInt32(entry.substr(colon + 1)); !count) {
            complain(entry, "has no whole number as count; skipped");
        } else if (seen.count(*key)) {
            complain(entry, "repeats a key; the first one is kept");
        } else if (counts.size() >= static_cast<int>(maxEntries)) {
            // Counted apart from the complaints, so a list that is too long gets one summary line
            // and does not use up the named ones. Repeats are tested earlier and are not counted
            // here.
            ++dropped;
        } else {
            if (*count < 0) complain(entry, "is negative; read as 0");
            if (*count > UserProfile::kMaxCount)
                complain(entry, "is more than the game can hold; read as the most it can");
            // Append does not search for the key, so the seen test above is what keeps the keys in
            // counts unique.
            seen.insert(*key);
            counts.Append(*key, std::clamp(*count, 0, UserProfile::kMaxCount));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    if (unnamed > 0) Complain(storeKey, std::to_string(unnamed) + " more bad entries skipped");
    if (dropped > 0)
        Complain(storeKey, std::to_string(dropped) + " entries past the first " +
                               std::to_string(maxEntries) + " dropped; no record holds that many");
    return counts;
}

// Empty text keeps `fresh` silently; text that is no date keeps it with a log line.
DateTime ReadDateTime(const engine::SettingsStore& store, const char* key, DateTime fresh) {
    const std::string text = store.GetString(key, "");
    if (text.empty()) return fresh;
    if (const std::optional<DateTime> value = UserProfileUtils::ParseDateTimeText(text))
        return *value;
    Complain(key, "\"" + text + "\" is not a date-time; the fresh value is kept");
    return fresh;
}

}  // namespace

bool UserProfileUtils::WriteProfileOnDevice(UserProfile& profile) {
    return WriteProfileOnDevice(profile, engine::SettingsStore::Current(),
                                Clock::Current().UtcNow());
}

// The profile is not const because its lastSave is changed here, so the live record carries the
// same save time as the store.
bool UserProfileUtils::WriteProfileOnDevice(UserProfile& profile, engine::SettingsStore& store,
                                            DateTime utcNow) {
    store.SetString(kNameKey, profile.name);
    store.SetInt(kCurrentLevelKey, profile.current_level);
    // Rebuilt from the ticks so that the stored value is marked as UTC, whatever kind the argument
    // has.
    profile.lastSave = DateTime(utcNow.Ticks(), DateTimeKind::Utc);
    store.SetString(kLastSaveKey, DateTimeText(profile.lastSave));
    store.SetString(kNextLifeTimeKey, DateTimeText(profile.next_life_time));
    store.SetString(kDailyRewardKey, DateTimeText(profile.daily_raward));
    store.SetString(kInventoryKey, ListText(profile.inventory));
    store.SetString(kScoreKey, ListText(profile.score));
    store.SetString(kScoreTotalKey, ListText(profile.scoreTotal));
    return store.Save();
}

UserProfile UserProfileUtils::ReadProfileFromDevice() {
    return ReadProfileFromDevice(engine::SettingsStore::Current(),
                                 ProjectParameters::Values().dailyreward_hour);
}

UserProfile UserProfileUtils::ReadProfileFromDevice(const engine::SettingsStore& store,
                                                    int dailyRewardHour) {
    UserProfile profile;
    profile.name = store.GetString(kNameKey, "");
    // A level beyond every level the game can register would be counted up to.
    const int level = store.GetInt(kCurrentLevelKey, 0);
    // A missing key reads as 0 and becomes level 1, as do negative values, without a log line.
    // Only a level above the maximum is reported.
    profile.current_level = std::clamp(level, 1, UserProfile::kMaxLevel);
    if (level > UserProfile::kMaxLevel)
        Complain(kCurrentLevelKey, std::to_string(level) +
                                       " is past the last level there can be; read as " +
                                       std::to_string(UserProfile::kMaxLevel));
    profile.lastSave = ReadDateTime(store, kLastSaveKey, profile.lastSave);
    profile.next_life_time = ReadDateTime(store, kNextLifeTimeKey, profile.next_life_time);
    // The clamp keeps the hour valid for FromCalendar, whose result is dereferenced below without
    // a test.
    const int hour = std::clamp(dailyRewardHour, 0, 23);
    profile.daily_raward =
        ReadDateTime(store, kDailyRewardKey, *DateTime::FromCalendar(1971, 1, 1, hour));
    profile.inventory = ParseItemList(store.GetString(kInventoryKey, ""), kInventoryKey);
    profile.score = ParseLevelList(store.GetString(kScoreKey, ""), kScoreKey);
    profile.scoreTotal = ParseLevelList(store.GetString(kScoreTotalKey, ""), kScoreTotalKey);
    return profile;
}

std::string UserProfileUtils::DateTimeText(DateTime value) {
    return std::to_string(value.ToBinary());
}

// Undoes DateTimeText: first the number, then the date from its binary form. On nullopt
// ReadDateTime logs the text and keeps the fresh value.
std::optional<DateTime> UserProfileUtils::ParseDateTimeText(std::string_view text) {
    const std::optional<int64_t> data = ParseInt64(text);
    if (!data) return std::nullopt;
    return DateTime::FromBinary(*data);
}

std::string UserProfileUtils::ListText(const OrderedCounts<std::string>& counts) {
    return JoinList(counts, kInventoryKey);
}

// Serves both the best scores and the totals. The store key is used only in JoinList's complaint,
// which cannot arise here: a level number written as text holds no separator.
std::string UserProfileUtils::ListText(const OrderedCounts<int>& counts) {
    return JoinList(counts, kScoreKey);
}

OrderedCounts<std::string> UserProfileUtils::ParseItemList(std::string_view text,
                                                           std::string_view storeKey) {
    return SplitList<std::string>(text, storeKey, ReadKey, UserProfile::kMaxItemKinds);
}

OrderedCounts<int> UserProfileUtils::ParseLevelList(std::string_view text,
                                                    std::string_view storeKey) {
    // The limit comes to 10000 entries, as many as there are levels from 0 to 9999.
    return SplitList<int>(text, storeKey, ReadLevel, UserProfile::kMaxLevel + 1);
}
