#pragma once
// Runs a test in a given time zone and puts the old one back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "profile/DateTime.h"

class ZoneGuard {
  public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        Set(zone);
    }
    ~ZoneGuard() {
        if (old_)
            Set(old_->c_str());
        else {
            unsetenv("TZ");
            tzset();
        }
    }
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

// Berlin: one hour east of UTC in winter, two in summer; clocks change on the last
// Sundays of March and October.
struct BerlinTest : ::testing::Test {
    ZoneGuard zone{"Europe/Berlin"};
    void SetUp() override {
        // 2021-01-15 12:00 UTC. Without the zone files the C library silently uses UTC.
        time_t noon = 1610712000;
        struct tm local {};
        localtime_r(&noon, &local);
        ASSERT_EQ(local.tm_hour, 13) << "Europe/Berlin is not known here: install tzdata";
    }
};

// A calendar time, of no zone unless `kind` says.
inline DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0,
                   DateTimeKind kind = DateTimeKind::Unspecified) {
    return DateTime::FromCalendar(y, mo, d, h, mi, s, kind).value();
}
