#pragma once
// The free spin of the reward wheel that renews once a day at the reward hour.
#include "profile/DateTime.h"
#include "profile/UserProfile.h"

class DailySpin {
  public:
    // Due once the stored time is earlier than the local time `now`.
    static bool IsDue(const UserProfile& profile, DateTime now) {
        return profile.daily_raward < now;
    }
    // After the free spin was taken at `now`: the next one comes at `rewardHour`:00 of
    // the same day when the spin came before the hour of the stored due time, else of
    // the next day.
    static void Renew(UserProfile& profile, DateTime now, int rewardHour);
};
