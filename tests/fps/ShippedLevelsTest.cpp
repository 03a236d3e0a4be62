// The campaign scenes as shipped, with the framework's player in them: where the player starts,
// what it can walk through, and a long walk about on the stick and the look pad.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/storage/Constants.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/support/TestEngine.h"

using engine::Vector3;

namespace {

// Runs every test once for each scene name given at the end of the file. Load may be called again
// within a test; it replaces the player, the motor and the edge, so values taken from them earlier
// belong to the former level.
class ShippedLevelsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { Load(0); }

  // The scene playing level `level` of its campaign.
  void Load(int level) {
    // Mode and level are set before the scene is loaded, so that it comes up as the wanted level.
    // All the level fields get the same number, so the campaign's own field and the general one
    // agree.
    Constants::SetMode(std::string(GetParam()) == "Map1" ? "Desert" : "City");
    Constants::levelSelected = Constants::desertLevelSelected = Constants::cityLevelSelected = level;
    engine->scenes().LoadSceneNow(GetParam(), engine.world());
    engine.Frames(1);
    const auto players = engine.world().FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u);
    player = players.front();
    motor = player->GetComponent<fps::CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    // The level's edge: the inner faces of its walls.
    const engine::GameObject* east = engine.world().FindByPath("LevelBounds/East");
    ASSERT_NE(east, nullptr);
    // Half of a wall 1 m thick is taken off its centre to reach the inner face. Only the east wall
    // is read: the level is treated as a square about the origin.
    edge = east->transform.position().x - 0.5f;
  }

  // A solid collider other than the player's own touches the ball.
  bool InsideSomething(const Vector3& centre, float radius) const {
    // Triggers can be walked through, and layer 8 is the player's own, which would otherwise be
    // found in every check made at his position.
    for (const engine::Collider* collider : physics::Physics::OverlapSphere(centre, radius)) {
      if (collider->isTrigger || collider->gameObject().layer == 8) continue;
      return true;
    }
    return false;
  }
  // Height is not looked at, and the same edge serves both axes; a point exactly on the edge
  // counts as outside.
  bool InBounds(const Vector3& point) const { return std::fabs(point.x) < edge && std::fabs(point.z) < edge; }

  testing_support::TestEngine engine;
  engine::GameObject* player = nullptr;
  fps::CharacterMotor* motor = nullptr;
  float edge = 0.0f;
};

}  // namespace

TEST_P(ShippedLevelsTest, ThePlayerStartsClearOnTheGroundSeeingFromItsViewPivotAtEyeHeight) {
  EXPECT_EQ(player->layer, 8);
  EXPECT_EQ(player->GetComponents<engine::Component>().front(), InputControl::instance) << "the input record first";
  engine::Camera* camera = engine::Camera::Main(engine.world());
  ASSERT_NE(camera, nullptr);
  const auto* control = camera->gameObject().GetComponent<fps::CameraControl>();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->playerObj.Get(), player);
  EXPECT_EQ(control->viewPivot.Get(), &SmoothMouseLook::instance->gameObject());
  EXPECT_EQ(SmoothMouseLook::instance->gameObject().parent(), player);
  // Gives the body time to settle onto the ground and the camera time to follow before their
  // heights are compared.
  engine.Frames(30);
  EXPECT_TRUE(motor->grounded());
  EXPECT_NEAR(camera->transform().position().y - player->transform.position().y, 1.6f, 0.06f) << "bob aside";

  const Vector3 feet = player->transform.position();
  EXPECT_TRUE(InBounds(feet));
  // The ray starts 0.3 m above the feet, so that it begins outside the ground's collider, and ends
  // 0.7 m below them.
  const auto ground = physics::Physics::Raycast(feet + Vector3(0, 0.3f, 0), Vector3(0, -1, 0), 1.0f);
  ASSERT_TRUE(ground.has_value()) << "nothing under the player's feet";
  EXPECT_NEAR(ground->point.y, feet.y, 0.05f);
  EXPECT_FALSE(InsideSomething(feet + Vector3(0, 1.0f, 0), motor->radius));
}

TEST_P(ShippedLevelsTest, EveryLevelStartsThePlayerClearOnTheGroundInsideTheBounds) {
  for (int level = 0; level < 8; ++level) {
    // Fetches the player and motor anew for each level; the pointers from the previous round
    // belong to the scene just replaced.
    Load(level);
    engine.Frames(10);
    const Vector3 feet = player->transform.position();
    EXPECT_TRUE(motor->grounded()) << "level " << level;
    EXPECT_TRUE(InBounds(feet)) << "level " << level;
    EXPECT_FALSE(InsideSomething(feet + Vector3(0, 1.0f, 0), motor->radius)) << "level " << level;
  }
}

TEST_P(ShippedLevelsTest, EverySolidLookingModelInReachHasACollider) {
  // Compared with the whole mesh name, so a new solid model is only checked once its exact name is
  // added here.
  const std::set<std::string> solid = {"building", "truck", "crate", "rock", "palm", "tree", "barrel", "computer"};
  int checked = 0;
  for (const engine::MeshRenderer* renderer : engine.world().FindObjectsOfType<engine::MeshRenderer>()) {
    if (!renderer->mesh || !solid.contains(renderer->mesh->name)) continue;
    const engine::GameObject& object = renderer->gameObject();
    // Scenery beyond the walls cannot be reached and may do without a collider.
    if (!InBounds(object.transform.position())) continue;
    ++checked;
    EXPECT_NE(object.GetComponentInParent<engine::Collider>(), nullptr) << object.Path() << " can be walked through";
  }
  // Without this a scene whose mesh names no longer match the set would pass with nothing checked.
  EXPECT_GT(checked, 10);
}

TEST_P(ShippedLevelsTest, AWalkAboutTheLevelNeverEntersASolidNorLeavesTheBounds) {
  // Forward at full speed while the view sweeps to and fro: a meandering path across the
  // level, into walls, along them and away again.
  auto& controls = touch::OnScreenControls::current();
  // The stick is set once and stays forward for the whole walk; only the look axis is set again in
  // each frame.
  controls.HoldAxis("Vertical", 1.0f);
  const Vector3 start = player->transform.position();
  float farthest = 0.0f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const float t = static_cast<float>(frame);
    // Two swings of about 940 and 295 frames, together never more than 9 units either way. Their
    // periods do not line up, so the path keeps changing, yet it is the same on every run.
    controls.HoldAxis("Mouse X", 6.0f * std::sin(t / 150.0f) + 3.0f * std::sin(t / 47.0f));
    engine.Frames(1);
    // The ball tested below has its centre at step height plus the motor's radius and is 0.05 m
    // smaller, so its underside is 0.05 m above step height: a ledge the player may step onto does
    // not count as a wall.
    const Vector3 feet = player->transform.position();
    ASSERT_TRUE(InBounds(feet)) << "frame " << frame;
    // A slightly thinner body than the motor's own: contact is allowed, entry is not.
    ASSERT_FALSE(InsideSomething(feet + Vector3(0, motor->stepHeight + motor->radius, 0), motor->radius - 0.05f))
        << "frame " << frame << " at (" << feet.x << ", " << feet.y << ", " << feet.z << ")";
    // The greatest straight distance from the start, not the length of the path, so pacing to and
    // fro on one spot does not add up to a walk.
    farthest = std::max(farthest, glm::distance(feet, start));
  }
  EXPECT_GT(farthest, 20.0f) << "the walk went nowhere";
}

// The values are scene names, which Load also uses to pick the mode; the last argument puts them
// in the test names in place of an index.
INSTANTIATE_TEST_SUITE_P(Scenes, ShippedLevelsTest, ::testing::Values("Map1", "Map2"),
                         [](const auto& info) { return std::string(info.param); });
