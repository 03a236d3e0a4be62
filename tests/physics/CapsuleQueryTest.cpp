// Capsule sweeps and overlaps, the queries a character's body moves with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_testing {
namespace {

using engine::Vector3;
using physics::Physics;

// Matches a vector whose distance from `expected` is at most `tolerance`, so one bound covers all
// its components together.
MATCHER_P2(Near, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

// A standing capsule of radius 0.4 from 0.2 m over its feet to 1.8 m (1.8 m tall), feet at `feet`.
struct Standing {
  // The centres of the capsule's two end spheres, not its ends. With the radius of 0.4 added, the
  // body reaches from the feet, 0.4 - 0.4 = 0, up to 1.4 + 0.4 = 1.8 m.
  Vector3 bottom;
  Vector3 top;
  explicit Standing(Vector3 feet) : bottom(feet + Vector3(0, 0.4f, 0)), top(feet + Vector3(0, 1.4f, 0)) {}
};

// A floor whose top is at y = 0 and a wall 1 m thick whose near face is at x = 3.
class CapsuleTest : public PhysicsTest {
 protected:
  // The wall spans x from 3 to 4, y from 0 to 2 and z from -2 to 2; the distances expected below
  // are worked out from these faces.
  CapsuleTest() {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Box("Wall", Vector3(3.5f, 1, 0), Vector3(1, 2, 4));
  }
};

TEST_F(CapsuleTest, ASweepStopsWhereTheCapsuleFirstTouches) {
  // The capsule's side leads its centre by 0.4, so the wall at x = 3 is met after 2.6 m. The
  // slanting direction is not of unit length, yet the distance is expected in metres along the
  // way: 2.6 times the root of 2, about 3.68. It touches at z = 0.6, still within the wall's
  // width.
  const struct {
    const char* name;
    Vector3 feet;
    Vector3 direction;
    const char* hit;
    float distance;
    Vector3 normal;
  } cases[] = {
      {"falling onto the floor", {0, 1, 0}, {0, -1, 0}, "Floor", 1.0f, {0, 1, 0}},
      {"walking into the wall", {0, 0.5f, 0}, {1, 0, 0}, "Wall", 2.6f, {-1, 0, 0}},
      {"a slanting way into the wall", {0, 0.5f, -2}, {1, 0, 1}, "Wall", 2.6f * std::sqrt(2.0f), {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    const Standing body(c.feet);
    const auto hit = Physics::CapsuleCast(body.bottom, body.top, 0.4f, c.direction, 10.0f);
    // A miss ends the test here, because the lines below read through the hit.
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->gameObject->name, c.hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 0.01f) << c.name;
    EXPECT_THAT(hit->normal, Near(c.normal, 0.01f)) << c.name;
  }
}

TEST_F(CapsuleTest, LengthLayersTriggersAndLeavingLetItPass) {
  // The last argument makes this box a trigger. It lies on the side away from the wall, so sweeps
  // towards -x meet it and nothing else.
  Box("Pickup", Vector3(-3, 1, 0), Vector3(1), true);
  const Standing body(Vector3(0, 0.5f, 0));
  EXPECT_FALSE(Physics::CapsuleCast(body.bottom, body.top, 0.4f, {1, 0, 0}, 2.0f)) << "short of the wall";
  // The mask ~1u has every bit set but that of layer 0, where the wall stands.
  EXPECT_FALSE(Physics::CapsuleCast(body.bottom, body.top, 0.4f, {1, 0, 0}, 10.0f, ~1u)) << "layer 0 left out";
  EXPECT_FALSE(Physics::CapsuleCast(body.bottom, body.top, 0.4f, {-1, 0, 0}, 10.0f)) << "triggers are not seen";
  // The same sweep as the one before, now asking for triggers, which shows that the pickup was in
  // the way all along.
  const auto trigger = Physics::CapsuleCast(body.bottom, body.top, 0.4f, {-1, 0, 0}, 10.0f, physics::allLayers, true);
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->gameObject->name, "Pickup");

  // Standing against the wall, stepping back from it.
  const Standing against(Vector3(2.6f, 0.5f, 0));
  // The capsule's side is at 2.6 + 0.4 = 3, exactly on the wall's face. A contact at the start
  // must not count when the sweep leads away from it, or a character could not step back from a
  // wall.
  EXPECT_FALSE(Physics::CapsuleCast(against.bottom, against.top, 0.4f, {-1, 0, 0}, 1.0f));
  // Standing on the floor, walking along it.
  const Standing onFloor(Vector3(0, 0, 0));
  // The feet are level with the floor's top, so the capsule slides along a surface it already
  // touches; a hit here would stop walking altogether.
  EXPECT_FALSE(Physics::CapsuleCast(onFloor.bottom, onFloor.top, 0.4f, {0, 0, 1}, 2.0f));
}

TEST_F(CapsuleTest, APartOfABodyIsNamedAndALyingCapsuleSweepsOnItsSide) {
  engine::GameObject* cart = Object("Cart", Vector3(-4, 0.5f, 0));
  Body(cart, true);
  engine::GameObject* front = Object("Front", Vector3(0, 0, 2), cart);
  front->AddComponent<physics::BoxCollider>();
  engine::GameObject* back = Object("Back", Vector3(0, 0, -2), cart);
  back->AddComponent<physics::BoxCollider>();
  FixedSteps(1);
  const Standing body(Vector3(-4, 0.2f, -5));
  const auto hit = Physics::CapsuleCast(body.bottom, body.top, 0.4f, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  // The hit names the child whose collider was touched, while its rigidbody is the one on the
  // parent cart. Back is centred at z = -2 and its near face is at -2.5, so it is met before
  // Front.
  EXPECT_EQ(hit->gameObject->name, "Back");
  EXPECT_EQ(hit->rigidbody, cart->GetComponent<physics::Rigidbody>());
  EXPECT_NEAR(hit->distance, 5.0f - 2.5f - 0.4f, 0.01f);

  // Lying along X, 0.3 m over the floor: its side comes down.
  const auto lying = Physics::CapsuleCast({-1, 0.7f, 5}, {1, 0.7f, 5}, 0.4f, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(lying);
  EXPECT_NEAR(lying->distance, 0.3f, 0.01f);
}

TEST_F(CapsuleTest, AnOverlapFindsWhatTheCapsuleTouches) {
  // The side reaches x = 3.2, which is 0.2 m into the wall, and the feet are half a metre up, so
  // the floor is not counted.
  const Standing inWall(Vector3(2.8f, 0.5f, 0));
  EXPECT_THAT(Physics::OverlapCapsule(inWall.bottom, inWall.top, 0.4f), ::testing::SizeIs(1));
  const Standing clear(Vector3(0, 0.5f, 0));
  EXPECT_TRUE(Physics::OverlapCapsule(clear.bottom, clear.top, 0.4f).empty());
  // Sunk 5 cm into the floor, so the result does not hang on how an exact touch is rounded.
  const Standing onFloor(Vector3(0, -0.05f, 0));
  const auto floor = Physics::OverlapCapsule(onFloor.bottom, onFloor.top, 0.4f);
  // The size is asserted first because front() on an empty list is undefined.
  ASSERT_THAT(floor, ::testing::SizeIs(1));
  EXPECT_EQ(floor.front()->gameObject().name, "Floor");
}

}  // namespace
}  // namespace physics_testing
