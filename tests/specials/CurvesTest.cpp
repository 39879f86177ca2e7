/*
 * Checks the arithmetic of flight paths and lightning bolts with plain numbers, without a board. A
 * flight takes its normal from FlightNormal and hands it to FlightPosition for each moment from 0
 * to 1; a bolt is a list of points shifted by offsets.
 */
#include <gtest/gtest.h>

#include "specials/Curves.h"

namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Curves, FlightBulgesSidewaysAndLandsOnTheTarget) {
    const Vec3 start(0, 0), target(4, 0);
    const Vec3 normal = Curves::FlightNormal(start, target, 0.25f, false);
    ExpectNear(normal, Vec3(0, 1, 0));  // a quarter turn counter-clockwise, 1/4 of 4 long
    ExpectNear(Curves::FlightNormal(start, target, 0.25f, true), Vec3(0, -1, 0));

    ExpectNear(Curves::FlightPosition(start, target, normal, 0), start);
    ExpectNear(Curves::FlightPosition(start, target, normal, 1), target);
    // Halfway along the way the bulge is at its widest: half of the way to target + normal.
    ExpectNear(Curves::FlightPosition(start, target, normal, 0.5f), Vec3(2, 0.5f, 0));
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(Curves::FlightPosition(start, target, normal, i / 10.0f).y, 0);
}

TEST(Curves, BoltPassesThroughItsEndsAndSpacesItsKinksEvenly) {
    const Vec3 a(0, 0), b(3, 0);
    const auto straight = Curves::BoltPoints(a, b, {});
    ASSERT_EQ(straight.size(), 2u);
    ExpectNear(straight[0], a);
    ExpectNear(straight[1], b);

    // Two offsets cut the way into three equal parts: the kinks stand at x = 1 and x = 2, each
    // moved by its own offset, and the ends stay put.
    const auto kinked = Curves::BoltPoints(a, b, {Vec3(0, 0.1f), Vec3(0, -0.2f)});
    ASSERT_EQ(kinked.size(), 4u);
    ExpectNear(kinked[1], Vec3(1, 0.1f));
    ExpectNear(kinked[2], Vec3(2, -0.2f));
    ExpectNear(kinked[3], b);
}

TEST(Curves, KinksStayWithinATenthOfTheLength) {
    // A length of 5 allows 0.5 either way: a draw of 0 gives -0.5, a draw of 1 gives 0.5 and a
    // draw of 0.5 gives none.
    ExpectNear(Curves::KinkOffset(5, 0, 1), Vec3(-0.5f, 0.5f, 0));
    ExpectNear(Curves::KinkOffset(5, 0.5f, 0.5f), Vec3(0, 0, 0));
}

}  // namespace
