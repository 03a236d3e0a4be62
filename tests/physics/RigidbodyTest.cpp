/*
 * Checks how rigid bodies fall, slide, take forces, carry their colliders and react to fields
 * changed while they are simulated. Each test builds a small scene with the fixture's helpers,
 * advances it with FixedSteps and reads the result back from the transform, the velocity or the
 * collider's bounds. A fixed step is 0.02 s, and the expected numbers follow from that: 50 steps
 * are one second. Impulses, velocity changes and moves are checked at once, whereas forces and
 * changed fields need a step before they show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_testing {
namespace {

using engine::Vector3;

// The tolerance is the straight-line distance between the two vectors, not a limit for each axis.
MATCHER_P2(Near, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

// A floor whose top is at y = 0.
class FloorTest : public PhysicsTest {
 protected:
  // The floor gets no Rigidbody and is therefore static.
  FloorTest() { floor = Box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f)); }
  physics::BoxCollider* floor;
};

TEST_F(FloorTest, ADynamicSphereFallsUnderGravityAndLandsOnAStaticBox) {
  physics::SphereCollider* ball = Sphere("Ball", Vector3(0.0f, 5.0f, 0.0f), 0.5f);
  physics::Rigidbody* body = Body(&ball->gameObject());
  // After 25 steps, or 0.5 s, the speed is 4.905 m/s and the drop about 1.23 m. The position has
  // the wider tolerance because moving in steps strays a few centimetres from the exact formula.
  FixedSteps(25);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 0.01f);
  EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  // The 4.5 m fall takes about 0.96 s, so 150 steps in all leave time to settle with the centre
  // one radius above the floor.
  FixedSteps(125);
  EXPECT_THAT(ball->transform().position(), Near(Vector3(0.0f, 0.5f, 0.0f), 0.02f));
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.01f);
}

struct ForceCase {
  physics::ForceMode mode;
  bool stepFirst;    // whether the change waits for the next step
  Vector3 velocity;  // after 4 along X on a 2 kg body, without gravity
};

// Parameters print as their force mode, not as bytes.
void PrintTo(const ForceCase& c, std::ostream* out) {
  // The array is indexed by the enum's number, so its order must follow that of ForceMode.
  constexpr const char* names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
  *out << names[static_cast<int>(c.mode)];
}

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, AForceChangesVelocityByItsModesRule) {
  physics::Rigidbody* body = Body(&Sphere("Ball", Vector3(0.0f), 0.5f)->gameObject());
  body->mass = 2.0f;
  body->useGravity = false;
  body->AddForce(Vector3(4.0f, 0.0f, 0.0f), GetParam().mode);
  if (GetParam().stepFirst) {
    // A force or an acceleration acts over time, so nothing may change until a step has run.
    EXPECT_EQ(body->velocity(), Vector3(0.0f));
    FixedSteps(1);
  }
  EXPECT_THAT(body->velocity(), Near(GetParam().velocity, 1e-5f));
}

// Impulse divides by the mass, 4 / 2 = 2, and VelocityChange ignores it, giving 4. The other two
// also multiply by the 0.02 s step: Force gives 4 / 2 × 0.02 = 0.04 and Acceleration 4 × 0.02 =
// 0.08.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, ForceTest,
    ::testing::Values(ForceCase{physics::ForceMode::Impulse, false, Vector3(2.0f, 0.0f, 0.0f)},
                      ForceCase{physics::ForceMode::VelocityChange, false, Vector3(4.0f, 0.0f, 0.0f)},
                      ForceCase{physics::ForceMode::Force, true, Vector3(0.04f, 0.0f, 0.0f)},
                      ForceCase{physics::ForceMode::Acceleration, true, Vector3(0.08f, 0.0f, 0.0f)}),
    [](const auto& info) {
      std::ostringstream name;
      PrintTo(info.param, &name);
      return name.str();
    });

TEST_F(PhysicsTest, AnImpulseUsesTheMassSetJustBefore) {
  physics::Rigidbody* body = Body(&Sphere("Ball", Vector3(0.0f), 0.5f)->gameObject());
  body->useGravity = false;
  // This step simulates the body with its earlier mass. The impulse must then use the new one
  // without waiting for another step: 8 / 4 = 2.
  FixedSteps(1);
  body->mass = 4.0f;
  body->AddForce(Vector3(0.0f, 0.0f, 8.0f), physics::ForceMode::Impulse);
  EXPECT_THAT(body->velocity(), Near(Vector3(0.0f, 0.0f, 2.0f), 1e-5f));
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  physics::Rigidbody* pusher = Body(&Box("Pusher", Vector3(-2.0f, 0.0f, 0.0f), Vector3(1.0f))->gameObject(), true);
  physics::Rigidbody* ball = Body(&Sphere("Ball", Vector3(0.0f), 0.5f)->gameObject());
  ball->useGravity = false;
  // Moving 0.1 m in each 0.02 s step makes 5 m/s. The pusher goes from -2 to 0 and meets the ball
  // about halfway, when the centres are 1 m apart.
  for (int step = 0; step < 20; ++step) {
    pusher->transform().Translate(Vector3(0.1f, 0.0f, 0.0f));
    FixedSteps(1);
  }
  EXPECT_THAT(pusher->velocity(), Near(Vector3(5.0f, 0.0f, 0.0f), 1e-3f));
  EXPECT_THAT(pusher->transform().position(), Near(Vector3(0.0f), 1e-4f)) << "only moved by its transform";
  EXPECT_GT(ball->velocity().x, 1.0f);
  EXPECT_GT(ball->transform().position().x, 0.5f);
}

TEST_F(FloorTest, MovingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
  physics::Rigidbody* body = Body(&Sphere("Ball", Vector3(0.0f, 10.0f, 0.0f), 0.5f)->gameObject());
  body->useGravity = false;
  body->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
  FixedSteps(1);
  body->transform().SetPosition(Vector3(5.0f, 10.0f, 5.0f));
  FixedSteps(1);
  // The step after the teleport still adds the kept velocity: 5 + 1 × 0.02 = 5.02.
  EXPECT_THAT(body->transform().position(), Near(Vector3(5.02f, 10.0f, 5.0f), 1e-4f));
  body->MovePosition(Vector3(-5.0f, 10.0f, 0.0f));
  // No step runs between the move and the ray, so queries must see the new place at once. The
  // floor below means the ray hits something in any case; a body left behind would show as a
  // different rigidbody.
  EXPECT_EQ(physics().Raycast(Vector3(-5.0f, 20.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f))->rigidbody, body);
}

TEST_F(FloorTest, ARigidbodyMovesTheCollidersOfItsChildrenAsOneBody) {
  // The body is added after its colliders, on a parent without a collider of its own.
  engine::GameObject* cart = Object("Cart", Vector3(0.0f, 3.0f, 0.0f));
  engine::GameObject* left = Object("Left", Vector3(-1.0f, 0.0f, 0.0f), cart);
  engine::GameObject* right = Object("Right", Vector3(1.0f, 0.0f, 0.0f), cart);
  auto* leftBox = left->AddComponent<physics::BoxCollider>();
  auto* rightBox = right->AddComponent<physics::BoxCollider>();
  // The right box hangs half a metre lower than the left, so the cart cannot land level.
  rightBox->center = Vector3(0.0f, -0.5f, 0.0f);
  physics::Rigidbody* body = Body(cart);
  EXPECT_EQ(leftBox->attachedRigidbody(), body);
  EXPECT_EQ(rightBox->attachedRigidbody(), body);
  FixedSteps(150);
  // It rests tilted on the lower box's corner and the other box: both touch the floor.
  EXPECT_NEAR(leftBox->bounds().min.y, 0.0f, 0.05f);
  EXPECT_NEAR(rightBox->bounds().min.y, 0.0f, 0.05f);
  EXPECT_NEAR(body->transform().position().x, 0.0f, 0.5f);
}

TEST_F(FloorTest, DisablingTheRigidbodyLeavesItsCollidersStatic) {
  physics::BoxCollider* shelf = Box("Shelf", Vector3(0.0f, 2.0f, 0.0f), Vector3(2.0f, 0.2f, 2.0f));
  physics::Rigidbody* shelfBody = Body(&shelf->gameObject(), true);
  FixedSteps(1);
  // The collider stays in the world without its body, so the ball dropped next still lands on the
  // shelf's top at 2 + 0.1 = 2.1.
  shelfBody->SetEnabled(false);
  EXPECT_EQ(shelf->attachedRigidbody(), nullptr);
  physics::Rigidbody* ball = Body(&Sphere("Ball", Vector3(0.0f, 3.0f, 0.0f), 0.25f)->gameObject());
  FixedSteps(100);
  EXPECT_NEAR(ball->transform().position().y, 2.1f + 0.25f, 0.02f);
  // Enabled again, the body takes its collider back from the static ones.
  shelfBody->SetEnabled(true);
  EXPECT_EQ(shelf->attachedRigidbody(), shelfBody);
}

TEST_F(FloorTest, ABodyAtRestFallsWhenWhatHeldItGoes) {
  physics::BoxCollider* shelf = Box("Shelf", Vector3(0.0f, 2.0f, 0.0f), Vector3(2.0f, 0.2f, 2.0f));
  physics::SphereCollider* ball = Sphere("Ball", Vector3(0.0f, 2.35f, 0.0f), 0.25f);
  Body(&ball->gameObject());
  FixedSteps(250);  // long enough for the body to fall asleep
  // A sleeping body is not simulated, so taking the shelf away has to wake the ball. The 2.1 m
  // fall then takes about 0.65 s of the 1 s allowed.
  shelf->SetEnabled(false);
  FixedSteps(50);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(FloorTest, FieldsChangedWhileSimulatedApplyAtTheNextStep) {
  physics::Rigidbody* body = Body(&Sphere("Ball", Vector3(0.0f, 10.0f, 0.0f), 0.5f)->gameObject());
  FixedSteps(10);
  body->isKinematic = true;
  // The field takes effect in this step, so the height to compare with is read only after it.
  FixedSteps(1);
  const float heldAt = body->transform().position().y;
  FixedSteps(10);
  EXPECT_EQ(body->transform().position().y, heldAt);
  body->isKinematic = false;
  body->useGravity = false;
  FixedSteps(10);
  EXPECT_NEAR(body->transform().position().y, heldAt, 1e-4f) << "no gravity, and no velocity left from being held";
  body->useGravity = true;
  FixedSteps(10);
  // Ten steps of free fall drop the body about 0.2 m, well past the 0.1 m asked for.
  EXPECT_LT(body->transform().position().y, heldAt - 0.1f);
}

// Crates pushed along the floor at 4 m/s slide v² / 2µg, µ the product of the two sides'
// frictions (the floor's 0.5); a friction changed while one slides grips from the next step.
TEST_F(FloorTest, ABodysFrictionDecidesHowFarItSlides) {
  struct Case {
    float friction;
    bool setWhileSliding;
    float slides;  // metres; further than the run's 8 m: it never stops
  };
  // With friction 0.5, µ is 0.25 and the slide 16 / (2 × 0.25 × 9.81) = 3.26 m; with 1.0 it is
  // half that. The third crate starts with the default friction and must still stop where the
  // second does.
  const Case cases[] = {{0.5f, false, 3.26f}, {1.0f, false, 1.63f}, {1.0f, true, 1.63f}, {0.0f, false, 100.0f}};
  std::vector<physics::Rigidbody*> crates;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The crates stand 3 m apart and are 1 m wide, so they slide side by side without touching.
    physics::BoxCollider* crate = Box("Crate" + std::to_string(i), Vector3(0.0f, 0.5f, 3.0f * i), Vector3(1.0f));
    crates.push_back(Body(&crate->gameObject()));
    if (!cases[i].setWhileSliding) crates.back()->friction = cases[i].friction;
  }
  FixedSteps(1);
  for (physics::Rigidbody* crate : crates) crate->SetVelocity(Vector3(4.0f, 0.0f, 0.0f));
  FixedSteps(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].setWhileSliding) crates[i]->friction = cases[i].friction;
  }
  // The slide lasts 100 steps, or 2 s. The crate with friction 0.5 stops after about 1.63 s, while
  // the frictionless one covers close to 8 m.
  FixedSteps(99);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float slid = crates[i]->transform().position().x;
    if (cases[i].slides > 8.0f) {
      EXPECT_GT(slid, 7.5f) << "friction " << cases[i].friction;
    } else {
      EXPECT_NEAR(slid, cases[i].slides, cases[i].slides * 0.15f) << "friction " << cases[i].friction;
    }
  }
}

TEST_F(FloorTest, ObjectScaleAppliesToTheShape) {
  auto* capsule = Object("Pillar", Vector3(0.0f, 10.0f, 0.0f))->AddComponent<physics::CapsuleCollider>();
  capsule->transform().localScale = Vector3(2.0f, 3.0f, 1.0f);
  Body(&capsule->gameObject());
  FixedSteps(1);
  // Radius 0.5 × 2, tip to tip 2 × 3.
  const physics::Bounds bounds = capsule->bounds();
  // A capsule stays round, so the larger of the X and Z scales sets its radius: the depth is 2
  // although Z is scaled by 1.
  EXPECT_THAT(bounds.size(), Near(Vector3(2.0f, 6.0f, 2.0f), 0.01f));
}

TEST_F(PhysicsTest, AnUnusableMassIsNamedAndReplaced) {
  engine::LogCapture log;
  physics::Rigidbody* body = Body(&Sphere("Ball", Vector3(0.0f), 0.5f)->gameObject());
  body->mass = 0.0f;
  body->useGravity = false;
  // The impulse equals the replacement mass, so the speed must be 0.001 / 0.001 = 1 m/s; dividing
  // by the zero mass would give no finite speed.
  body->AddForce(Vector3(0.001f, 0.0f, 0.0f), physics::ForceMode::Impulse);
  EXPECT_TRUE(log.Contains("Rigidbody on \"Ball\": mass 0.000000 is not a usable mass; 0.001000 is used"));
  EXPECT_THAT(body->velocity(), Near(Vector3(1.0f, 0.0f, 0.0f), 1e-4f));
}

}  // namespace
}  // namespace physics_testing
