#pragma once
// Runs a test in a given time zone and puts the old one back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

struct BerlinTest : ::testing::Test {
    ZoneGuard zone{"Europe/Berlin"};
};
