// World placement down a chain of parents that each turn and scale unevenly: points go to the
// world and back as the chain's matrices take them.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST(Transform, PointsFollowTheWholeChainOfTurnedAndUnevenlyScaledParents) {
  testing_support::TestEngine engine;
  engine::GameObject* root = engine.world().CreateObject("Root");
  engine::GameObject* middle = engine.world().CreateObject("Middle", root);
  engine::GameObject* leaf = engine.world().CreateObject("Leaf", middle);
  root->transform.localPosition = {3, -1, 2};
  root->transform.localRotation = engine::EulerDegrees({10, 40, 0});
  root->transform.localScale = {2, 1, 0.5f};
  // Turned inside an uneven scale: the leaf's space is sheared in the world.
  middle->transform.localPosition = {0, 2, 1};
  middle->transform.localRotation = engine::EulerDegrees({0, 30, 60});
  middle->transform.localScale = {1, 3, 1};
  leaf->transform.localPosition = {1, 0, -2};
  leaf->transform.localRotation = engine::EulerDegrees({-20, 0, 15});
  leaf->transform.localScale = {0.5f, 0.5f, 2};

  const engine::Transform& t = leaf->transform;
  for (const Vector3& point : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-4, 0.5f, 7)}) {
    const Vector3 world(t.LocalToWorldMatrix() * glm::vec4(point, 1.0f));
    ExpectNear(t.TransformPoint(point), world);
    ExpectNear(t.InverseTransformPoint(world), point);
  }
  ExpectNear(t.position(), Vector3(middle->transform.LocalToWorldMatrix() * glm::vec4(t.localPosition, 1.0f)));

  leaf->transform.SetPosition({5, 5, 5});
  ExpectNear(leaf->transform.position(), {5, 5, 5});
}
