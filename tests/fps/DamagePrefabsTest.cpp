/*
 * Builds a scene out of the real prefabs, so the prefab data is tested together with the damage
 * code. The fixture writes a scene file into a temporary content folder with the prefabs linked
 * beside it, loads it and hands the objects to the engine's world. Each test then finds its
 * objects by path, deals one hit and runs the engine until the bodies or blasts have played out.
 * The hook slots stay empty throughout, so what is checked is the framework's own reaction.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/BodyPart.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EmptyHooks.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;

// The shipped soldier, barrel, vehicle and mine prefabs placed on a floor.
class DamagePrefabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The output stream below creates the file but not its folder, so the folder has to exist
    // first.
    std::filesystem::create_directories(content.path() / "scenes");
    std::filesystem::create_directory_symlink(ContentDir() / "prefabs", content.path() / "prefabs");
    const std::filesystem::path file = content.path() / "scenes" / "Yard.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadSceneFile reads it. The barrels stand 1 m apart with the mine 1.5 m past the
    // second, while the car is 22 m from the nearest barrel.
    std::ofstream(file) << R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"prefab": "target_soldier", "id": "soldier", "transform": {"position": [0, 0, 6], "rotation": [0, 180, 0]}},
      {"prefab": "barrel", "id": "b1", "name": "Barrel1", "transform": {"position": [10, 0, 0]}},
      {"prefab": "barrel", "id": "b2", "name": "Barrel2", "transform": {"position": [11, 0, 0]}},
      {"prefab": "mine", "id": "mine", "transform": {"position": [12.5, 0, 0]}},
      {"prefab": "vehicle", "id": "car", "transform": {"position": [-12, 0, 0]}}]})";
    engine::BuiltScene built = engine::LoadSceneFile(file);
    engine.world().Adopt(std::move(built.objects), built.roots);
  }

  template <class T>
  T* On(const char* path) {
    // The path must name an object, as the result of FindByPath is used unchecked.
    return engine.world().FindByPath(path)->GetComponent<T>();
  }

  // Members are destroyed in reverse order, so the engine goes first, while the hook slots are
  // still empty and the content folder still exists.
  testing_support::EmptyHooks<fps::CharacterHealth> noHealthHooks;
  testing_support::EmptyHooks<fps::ExplosiveProp> noPropHooks;
  testing_support::TempFolder content;
  testing_support::TestEngine engine;
};

TEST_F(DamagePrefabsTest, TheSoldierFallsAsElevenJointedBodiesAndComesToRest) {
  auto* soldier = On<fps::CharacterHealth>("Soldier");
  // A head shot from the front, 40 times the head's 2.5.
  On<fps::BodyPart>("Soldier/Head")->ApplyDamage(40.0f, Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.6f, 0.0f),
                                                   nullptr, true, false);
  // 40 × 2.5 is 100, exactly the soldier's full hit points, so this also checks that reaching zero
  // kills.
  ASSERT_TRUE(soldier->dead());
  engine::Handle<engine::GameObject> ragdoll = soldier->ragdoll();
  std::vector<std::string> names;
  for (auto* body : ragdoll->GetComponentsInChildren<physics::Rigidbody>()) names.push_back(body->gameObject().name);
  // The names are compared in order, so a missing, renamed or reordered body fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"Hips", "Chest", "Head", "LeftUpperArm", "LeftForearm", "LeftThigh",
                                             "LeftShin", "RightUpperArm", "RightForearm", "RightThigh", "RightShin"}));
  engine.Frames(2);  // into the first fixed step
  // Ten joints tie eleven bodies into one tree: each body but the root hangs from another.
  const auto joints = ragdoll->GetComponentsInChildren<physics::ConeTwistJoint>();
  EXPECT_EQ(joints.size(), 10u);
  for (auto* joint : joints) EXPECT_TRUE(joint->joined()) << joint->gameObject().name;

  engine.RunFor(5.0f);
  for (auto* body : ragdoll->GetComponentsInChildren<physics::Rigidbody>()) {
    EXPECT_LT(glm::length(body->velocity()), 0.15f) << body->gameObject().name;
    EXPECT_GT(body->transform().position().y, 0.0f) << body->gameObject().name << " stays above the floor";
  }
  const Vector3 head = ragdoll->Find("Head")->transform.position();
  EXPECT_LT(head.y, 0.5f) << "lying down";
  // The soldier stood at z = 6 and the shot travels along +Z, so falling away from it puts the
  // head at a larger z.
  EXPECT_GT(head.z, 6.3f) << "fallen backwards, away from the shot";
}

TEST_F(DamagePrefabsTest, ABarrelSetsOffItsNeighbourAndTheMineAndLeavesWrecks) {
  On<fps::ExplosiveProp>("Barrel1")->ApplyDamage(35.0f);
  engine.RunFor(1.0f);
  for (const char* prop : {"Barrel1", "Barrel2", "Mine"}) {
    EXPECT_TRUE(On<fps::ExplosiveProp>(prop)->detonated()) << prop;
    EXPECT_FALSE(On<fps::ExplosiveProp>(prop)->intact->activeSelf()) << prop;
    EXPECT_TRUE(On<fps::ExplosiveProp>(prop)->wreck->activeSelf()) << prop;
    // The small negative margin allows a model's origin to lie slightly under the floor's top.
    EXPECT_GT(On<fps::ExplosiveProp>(prop)->wreck->transform.position().y, -0.1f) << prop << " lies on the floor";
  }
  EXPECT_FALSE(On<fps::ExplosiveProp>("Vehicle")->detonated()) << "out of reach";
  EXPECT_FLOAT_EQ(On<fps::CharacterHealth>("Soldier")->hitPoints, 100.0f);
}

}  // namespace
