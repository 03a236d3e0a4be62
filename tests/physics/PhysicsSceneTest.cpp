/*
 * Loads a scene from JSON and checks that physics components receive their fields and then behave
 * in the simulation. SceneWith produces the scene with a ball collider chosen by the test,
 * BuildScene turns it into objects, and Adopt hands these to the world. One test follows that path
 * through to a landed ball, the other stops at BuildScene with a field of the wrong type.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_testing {
namespace {

using engine::Vector3;

// The ball's collider is inserted as JSON text ahead of its Rigidbody, so a test can supply a
// valid or a faulty one while the rest of the scene stays the same.
engine::Json SceneWith(const engine::Json& ballComponent) {
  return engine::Json::parse(R"({"objects": [
    {"name": "Floor", "layer": 3, "transform": {"position": [0, -1, 0]},
     "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, 0.5, 0]}]},
    {"name": "Ramp", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                                     "triangles": [0, 1, 2]}]},
    {"name": "Pillar", "transform": {"position": [8, 0, 0]},
     "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 2.5, "isTrigger": true}]},
    {"name": "Ball", "transform": {"position": [0, 4, 0]}, "components": [)" +
                             ballComponent.dump() + R"(, {"type": "Rigidbody", "mass": 2.5, "useGravity": true}]}
  ]})");
}

void Adopt(engine::World& world, const engine::Json& scene) {
  engine::BuiltScene built = engine::BuildScene(scene, "test scene");
  // The built objects are moved into the world, so `built` must not be used for them afterwards.
  world.Adopt(std::move(built.objects), built.roots);
}

TEST_F(PhysicsTest, ASceneFileSetsUpCollidersAndBodies) {
  Adopt(engine.world(), SceneWith({{"type", "SphereCollider"}, {"radius", 0.25}}));
  auto* floor = engine.world().FindByPath("Floor")->GetComponent<physics::BoxCollider>();
  EXPECT_EQ(floor->size, Vector3(20.0f, 1.0f, 20.0f));
  EXPECT_EQ(floor->center, Vector3(0.0f, 0.5f, 0.0f));
  auto* ramp = engine.world().FindByPath("Ramp")->GetComponent<physics::MeshCollider>();
  EXPECT_EQ(ramp->vertices.size(), 3u);
  EXPECT_EQ(ramp->triangles, (std::vector<int>{0, 1, 2}));
  auto* pillar = engine.world().FindByPath("Pillar")->GetComponent<physics::CapsuleCollider>();
  EXPECT_TRUE(pillar->isTrigger);
  EXPECT_FLOAT_EQ(pillar->radius, 0.3f);
  EXPECT_FLOAT_EQ(pillar->height, 2.5f);
  engine::GameObject* ball = engine.world().FindByPath("Ball");
  auto* body = ball->GetComponent<physics::Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass, 2.5f);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FLOAT_EQ(ball->GetComponent<physics::SphereCollider>()->radius, 0.25f);

  // 150 steps of 0.02 s are 3 s. The ball's centre drops from 4 to 0.25, which takes about 0.9 s,
  // and the rest lets it settle.
  FixedSteps(150);
  EXPECT_NEAR(ball->transform.position().y, 0.25f, 0.02f) << "landed on the floor's top face at y = 0";
  // At x = z = 0.2 the ramp's triangle lies at the same height as the floor's top, so the mask for
  // layer 3 is what makes Floor the only answer.
  const auto hit = physics().Raycast(Vector3(0.2f, 1.0f, 0.2f), Vector3(0.0f, -1.0f, 0.0f), 10.0f, 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "Floor");
}

TEST_F(PhysicsTest, ASceneFileWithAWrongPhysicsFieldNamesIt) {
  try {
    engine::BuildScene(SceneWith({{"type", "SphereCollider"}, {"radius", "big"}}), "test scene");
    FAIL() << "expected a SceneLoadError";
  } catch (const engine::SceneLoadError& error) {
    // Exactly one problem also shows that the valid components raise none. The assertion stops the
    // test before an empty list is indexed.
    ASSERT_EQ(error.problems().size(), 1u);
    EXPECT_NE(
        error.problems()[0].find("object \"Ball\", component SphereCollider, field \"radius\": expected a number"),
        std::string::npos)
        << error.problems()[0];
  }
}

}  // namespace
}  // namespace physics_testing
