// The campaign scenes as shipped, with the walker in them: where the player starts, what it can
// walk through, and a long walk about.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/World.h"
#include "platform/fps/FirstPersonWalker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/support/TestEngine.h"

using engine::Vector3;

namespace {

class ShippedLevelsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    engine->scenes().LoadSceneNow(GetParam(), engine.world());
    engine.Frames(1);
    const auto players = engine.world().FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u);
    player = players.front();
    walker = player->GetComponent<fps::FirstPersonWalker>();
    ASSERT_NE(walker, nullptr);
  }

  // A solid collider other than the player's own touches the ball.
  bool InsideSomething(const Vector3& centre, float radius) const {
    for (const engine::Collider* collider : physics::Physics::OverlapSphere(centre, radius)) {
      if (!collider->gameObject().CompareTag("Player")) return true;
    }
    return false;
  }
  bool InBounds(const Vector3& feet) const {
    return feet.x >= walker->boundsMin.x && feet.x <= walker->boundsMax.x && feet.z >= walker->boundsMin.y &&
           feet.z <= walker->boundsMax.y;
  }

  testing_support::TestEngine engine;
  engine::GameObject* player = nullptr;
  fps::FirstPersonWalker* walker = nullptr;
};

}  // namespace

TEST_P(ShippedLevelsTest, ThePlayerStartsClearOnTheGroundSeeingThroughTheMainCameraAtEyeHeight) {
  engine::Camera* camera = engine::Camera::Main(engine.world());
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->gameObject().CompareTag("MainCamera"));
  EXPECT_EQ(camera->gameObject().parent(), player);
  EXPECT_EQ(walker->cameraPivot.Get(), &camera->gameObject());
  EXPECT_NEAR(camera->transform().position().y - player->transform.position().y, 1.6f, 1e-4f);

  const Vector3 feet = player->transform.position();
  EXPECT_TRUE(InBounds(feet));
  const auto ground = physics::Physics::Raycast(feet + Vector3(0, 0.3f, 0), Vector3(0, -1, 0), 1.0f);
  ASSERT_TRUE(ground.has_value()) << "nothing under the player's feet";
  EXPECT_NEAR(ground->point.y, feet.y, 1e-3f);
  EXPECT_FALSE(InsideSomething(feet + Vector3(0, 1.0f, 0), walker->radius));
}

TEST_P(ShippedLevelsTest, EverySolidLookingModelInReachHasACollider) {
  const std::set<std::string> solid = {"building", "truck", "crate", "rock", "palm", "tree", "barrel", "computer"};
  int checked = 0;
  for (const engine::MeshRenderer* renderer : engine.world().FindObjectsOfType<engine::MeshRenderer>()) {
    if (!renderer->mesh || !solid.contains(renderer->mesh->name)) continue;
    const engine::GameObject& object = renderer->gameObject();
    if (!InBounds(object.transform.position())) continue;
    ++checked;
    EXPECT_NE(object.GetComponentInParent<engine::Collider>(), nullptr) << object.Path() << " can be walked through";
  }
  EXPECT_GT(checked, 10);
}

TEST_P(ShippedLevelsTest, AWalkAboutTheLevelNeverEntersASolidNorLeavesTheBounds) {
  // Forward at full speed while the view sweeps to and fro: a meandering path across the
  // level, into walls, along them and away again.
  auto& controls = touch::OnScreenControls::current();
  controls.HoldAxis("Vertical", 1.0f);
  const Vector3 start = player->transform.position();
  float farthest = 0.0f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const float t = static_cast<float>(frame);
    controls.HoldAxis("Mouse X", 0.9f * std::sin(t / 150.0f) + 0.5f * std::sin(t / 47.0f));
    engine.Frames(1);
    const Vector3 feet = player->transform.position();
    ASSERT_TRUE(InBounds(feet)) << "frame " << frame;
    // A slightly thinner body than the walker's own: contact is allowed, entry is not.
    ASSERT_FALSE(InsideSomething(feet + Vector3(0, walker->stepHeight + walker->radius, 0), walker->radius - 0.05f))
        << "frame " << frame << " at (" << feet.x << ", " << feet.y << ", " << feet.z << ")";
    farthest = std::max(farthest, glm::distance(feet, start));
  }
  EXPECT_GT(farthest, 20.0f) << "the walk went nowhere";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedLevelsTest, ::testing::Values("Map1", "Map2"));
