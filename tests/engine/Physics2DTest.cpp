/*
 * Places box and circle colliders in a small scene and asks the static physics queries what lies
 * at a point, along a ray or inside an area. The fixture owns the game and builds the shapes; the
 * queries take no game as an argument. Expected hits follow from the shapes' world transforms,
 * their layers and whether they are enabled, active or being removed. Point queries list the
 * newest collider first, while area queries list the oldest first.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

struct PhysicsFixture : ::testing::Test {
    Runtime runtime;
    // The size is the full width and height, so a box of 2 by 1 reaches 1 and 0.5 from its centre.
    BoxCollider2D* Box(const char* name, Vec3 at, Vec2 size) {
        GameObject* o = runtime.CreateObject(name);
        o->localPosition = at;
        auto* b = o->AddComponent<BoxCollider2D>();
        b->size = size;
        return b;
    }
    CircleCollider2D* Circle(const char* name, Vec3 at, float r) {
        GameObject* o = runtime.CreateObject(name);
        o->localPosition = at;
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = r;
        return c;
    }
};

TEST_F(PhysicsFixture, OverlapPointFollowsTheWorldTransform) {
    BoxCollider2D* box = Box("Box", {0, 0}, {2, 1});
    GameObject& o = box->gameObject();
    o.localRotation = 90;  // now 1 wide, 2 tall
    EXPECT_TRUE(box->OverlapPoint({0, 0.9f}));
    EXPECT_FALSE(box->OverlapPoint({0.9f, 0}));
    // A scaled parent scales the child's box too.
    GameObject* parent = runtime.CreateObject("Parent");
    parent->localScale = {3, 3, 1};
    // The child keeps its local values under the new parent: its width of 2 becomes 6, reaching 3
    // to either side.
    o.SetParent(parent);
    o.localRotation = 0;
    EXPECT_TRUE(box->OverlapPoint({2.9f, 0}));
    EXPECT_FALSE(box->OverlapPoint({3.1f, 0}));
    CircleCollider2D* circle = Circle("Circle", {5, 5}, 1);
    // The centre moves to (6, 5), so the circle covers x from 5 to 7; without the offset 4.5 would
    // be inside.
    circle->offset = {1, 0};
    EXPECT_TRUE(circle->OverlapPoint({6.9f, 5}));
    EXPECT_FALSE(circle->OverlapPoint({4.5f, 5}));
}

TEST_F(PhysicsFixture, QueriesSkipInactiveDisabledMaskedAndRemovedColliders) {
    BoxCollider2D* a = Box("A", {0, 0}, {1, 1});
    BoxCollider2D* b = Box("B", {0, 0}, {1, 1});
    CircleCollider2D* c = Circle("C", {0, 0}, 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c) << "the newest collider is on top";
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{c, b, a}));
    c->SetEnabled(false);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
    // The layer is a bit number in the mask: layer 5 answers to 1 << 5 and is left out by its
    // complement.
    a->gameObject().layer = 5;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ~(1 << 5)), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), a);
    a->gameObject().Destroy();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr)
        << "a collider being removed no longer counts";
    runtime.Step(1.0f / 60);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
}

TEST_F(PhysicsFixture, RaycastFindsTheNearestShapeAndItsNormal) {
    Box("Far", {0, 10}, {2, 2});
    Box("Near", {0, 5}, {2, 2});
    Circle("Round", {5, 0}, 1);
    // The direction has length 2 on purpose: the distance must still come out in world units, 4 to
    // the near box's lower face at y = 5 - 1.
    RaycastHit2D up = Physics2D::Raycast({0, 0}, {0, 2});
    ASSERT_TRUE(up);
    EXPECT_EQ(up.collider->gameObject().name, "Near");
    EXPECT_NEAR(up.distance, 4, 1e-4f);
    EXPECT_NEAR(up.normal.y, -1, 1e-4f);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}).size(), 2u);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 3.5f)) << "beyond the distance";
    RaycastHit2D right = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(right);
    EXPECT_EQ(right.collider->gameObject().name, "Round");
    EXPECT_NEAR(right.distance, 4, 1e-4f);
    EXPECT_NEAR(right.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0})) << "behind the origin";
    // The ray starts at the centre of the near box, which counts as a hit at distance 0.
    RaycastHit2D inside = Physics2D::Raycast({0, 5}, {1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(PhysicsFixture, RaycastMeetsATurnedBoxOnItsCorner) {
    BoxCollider2D* box = Box("Diamond", {0, 0}, {2, 2});
    box->gameObject().localRotation = 45;
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // The corner of a box with half size 1 lies the square root of 2 from its centre, so the ray
    // travels about 3.586.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-3f);
}

}  // namespace

namespace {

TEST_F(PhysicsFixture, OverlapAreaFindsWhatASweptAreaMeetsOldestFirst) {
    BoxCollider2D* low = Box("Low", {0, 0}, {1, 1});
    CircleCollider2D* high = Circle("High", {0, 3}, 0.5f);
    BoxCollider2D* aside = Box("Aside", {3, 1.5f}, {1, 1});
    BoxCollider2D* masked = Box("Masked", {0, 1.5f}, {1, 1});
    masked->gameObject().layer = 5;
    runtime.Step(1.0f / 60);
    // A column from below the low box to the top of the high circle.
    const Rect column{-0.2f, -1, 0.4f, 4.5f};
    // The column spans x from -0.2 to 0.2 and y from -1 to 3.5. The box on the side starts at x =
    // 2.5 and stays out; the masked one is in the way but on the excluded layer.
    EXPECT_EQ(Physics2D::OverlapAreaAll(column, ~(1 << 5)), (std::vector<Collider2D*>{low, high}));
    EXPECT_EQ(Physics2D::OverlapAreaAll(column).size(), 3u);
    // Touching edges count; an area that stops short does not.
    EXPECT_EQ(Physics2D::OverlapAreaAll({2.5f - 0.5f, 1.5f, 0, 0}), (std::vector<Collider2D*>{}));
    EXPECT_EQ(Physics2D::OverlapAreaAll({2.5f, 1.5f, 0.1f, 0.1f}),
              (std::vector<Collider2D*>{aside}));
}

}  // namespace
