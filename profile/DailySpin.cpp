/*
 * Works out the next free spin from the hour of the previous due time and stores it in the
 * profile.
 */
#include "profile/DailySpin.h"

#include <algorithm>

void DailySpin::Renew(UserProfile& profile, DateTime now, int rewardHour) {
    DateTime day = now;
    if (now.Hour() >= profile.daily_raward.Hour()) day = day.AddDays(1);
    // Without the clamp an hour such as 24 would make FromCalendar fail, and the maximum date
    // would be stored as the due time.
    const int hour = std::clamp(rewardHour, 0, 23);
    profile.daily_raward = DateTime::FromCalendar(day.Year(), day.Month(), day.Day(), hour)
                               .value_or(DateTime::MaxValue());
}
