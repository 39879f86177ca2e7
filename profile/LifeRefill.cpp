/*
 * Adds the lives that have fallen due, then restarts the wait if the count is full.
 */
#include "profile/LifeRefill.h"

int LifeRefill::Pass(UserProfile& profile, DateTime now, int intervalMinutes, int lifesLimit,
                     const std::function<void()>& onLifeAdded) {
    int added = 0;
    // With 3 lives of 5, 30 minutes, due 10:00 and now 10:40, lives come for 10:00 and 10:30; the
    // count is full, so the due time becomes 11:10.
    while (profile[kLifeItem] < lifesLimit && profile.next_life_time <= now) {
        profile[kLifeItem] += 1;
        profile.next_life_time = profile.next_life_time.AddMinutes(intervalMinutes);
        ++added;
        if (onLifeAdded) onLifeAdded();
    }
    if (profile[kLifeItem] >= lifesLimit) profile.next_life_time = now.AddMinutes(intervalMinutes);
    return added;
}
