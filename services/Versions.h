#pragma once
// The game's release numbers: the one running, and how another compares with it. A
// version is one to four whole numbers joined by dots ("1.2.0"); the publisher's feed
// may name the newest release, and the update prompt asks when that is newer.
#include <string>
#include <string_view>

namespace Versions {

// The settings key that keeps the newest release the publisher's feed has named.
constexpr const char* kNewestKey = "NewestVersion";

// The version of this build ("0.1.0").
const char* Running();
// True for "1", "1.2", "0.10.3.7": numbers of at most six digits, no signs or spaces.
bool IsVersion(std::string_view text);
// True when `offered` is a version above `running`, number by number ("1.10" is above
// "1.9"; a missing number counts as 0, so "1.2" equals "1.2.0"). False when either is
// not a version.
bool IsNewer(std::string_view offered, std::string_view running);

}  // namespace Versions
