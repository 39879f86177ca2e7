#pragma once
// The timed refill of lives: one life per interval while the count is below the limit.
// While lives are full the due time keeps sliding, so the first life after a spend
// comes one whole interval after it; after the app was closed every interval that
// passed since the stored due time gives one life at once, up to the limit.
#include <functional>

#include "profile/DateTime.h"
#include "profile/UserProfile.h"

class LifeRefill {
  public:
    static constexpr const char* kLifeItem = "life";

    // One pass of the refill loop at the local time `now`; `onLifeAdded` runs after each
    // life (the item counters refresh there). Returns how many lives were added.
    static int Pass(UserProfile& profile, DateTime now, int intervalMinutes, int lifesLimit,
                    const std::function<void()>& onLifeAdded = {});
};
