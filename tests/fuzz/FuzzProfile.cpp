// The player's record as a damaged save may hold it: one line of the input per key of
// the record. Reading never fails, keeps to what the game can hold, and what it read
// writes back and reads again as the same record.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/DateTime.h"
#include "profile/UserProfileUtils.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

const char* const kKeys[] = {UserProfileUtils::kNameKey,        UserProfileUtils::kCurrentLevelKey,
                             UserProfileUtils::kLastSaveKey,    UserProfileUtils::kNextLifeTimeKey,
                             UserProfileUtils::kDailyRewardKey, UserProfileUtils::kInventoryKey,
                             UserProfileUtils::kScoreKey,       UserProfileUtils::kScoreTotalKey};

template <class Key>
void CheckCounts(const OrderedCounts<Key>& counts, size_t most) {
    FUZZ_CHECK(counts.size() <= static_cast<int>(most));
    for (const auto& [key, count] : counts)
        FUZZ_CHECK(count >= 0 && count <= UserProfile::kMaxCount);
}

}  // namespace

FUZZ_TARGET(profile) {
    static const bool quiet = [] {
        // A damaged save logs a line per fault: not worth a terminal line per input.
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto store = engine::SettingsStore::CreateInMemory();
    size_t start = 0;
    for (size_t k = 0; k < std::size(kKeys) && start <= text.size(); ++k) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view value = text.substr(start, end - start);
        if (k == 1) {
            // The level is stored as an int: any int the text names, else its length.
            const auto level = ParseInt32(value);
            store->SetInt(kKeys[k], level ? *level : static_cast<int>(value.size()));
        } else {
            store->SetString(kKeys[k], std::string(value));
        }
        start = end + 1;
    }
    const UserProfile read = UserProfileUtils::ReadProfileFromDevice(*store, 10);
    FUZZ_CHECK(read.current_level >= 1 && read.current_level <= UserProfile::kMaxLevel);
    CheckCounts(read.inventory, UserProfile::kMaxItemKinds);
    CheckCounts(read.score, UserProfile::kMaxLevel + 1);
    CheckCounts(read.scoreTotal, UserProfile::kMaxLevel + 1);

    UserProfile written = read;
    auto again = engine::SettingsStore::CreateInMemory();
    UserProfileUtils::WriteProfileOnDevice(written, *again, DateTime::MinValue());
    const UserProfile back = UserProfileUtils::ReadProfileFromDevice(*again, 10);
    FUZZ_CHECK(back.name == read.name);
    FUZZ_CHECK(back.current_level == read.current_level);
    FUZZ_CHECK(back.inventory == read.inventory);
    FUZZ_CHECK(back.score == read.score);
    FUZZ_CHECK(back.scoreTotal == read.scoreTotal);
    return 0;
}
