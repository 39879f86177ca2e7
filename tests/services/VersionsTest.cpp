// The release numbers the update prompt compares: which texts are versions, and which
// of two is newer, number by number.
#include <gtest/gtest.h>

#include "services/Versions.h"

namespace {

TEST(Versions, WholeNumbersJoinedByDotsAreVersions) {
    for (const char* good : {"1", "0.1.0", "1.10", "0.10.3.7", "999999.0"})
        EXPECT_TRUE(Versions::IsVersion(good)) << good;
    // One to four numbers are allowed, each of up to six digits: 999999 passes and 1234567
    // doesn't. Signs, letters and surrounding spaces are refused.
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "v1.2", "1.2-beta", " 1.2", "1.2 ", "-1",
                            "+1", "1.2.3.4.5", "1234567", "1,2"})
        EXPECT_FALSE(Versions::IsVersion(bad)) << '"' << bad << '"';
    EXPECT_TRUE(Versions::IsVersion(Versions::Running())) << Versions::Running();
}

TEST(Versions, NewerComparesNumberByNumber) {
    struct Case {
        const char *offered, *running;
        bool newer;
    };
    const Case cases[] = {
        {"0.2.0", "0.1.0", true},   {"0.1.0", "0.1.0", false}, {"0.0.9", "0.1.0", false},
        {"1.10", "1.9", true},      {"1.9", "1.10", false},    {"1.2", "1.2.0", false},
        {"1.2.0.1", "1.2", true},   {"2", "1.99.99", true},    {"", "0.1.0", false},
        {"newest", "0.1.0", false}, {"9.0", "garbage", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Versions::IsNewer(c.offered, c.running), c.newer)
            << c.offered << " against " << c.running;
}

}  // namespace
