/*
 * Turns a started level into a scene where mission rules can be tried, and gives tests short ways
 * to add objects, move the player and step time. BuildMission comes first: it hangs the trigger
 * prefab under the player, which Trigger, Bar and BarShown reach through, and adds the component
 * Vitals returns. MovePlayer only sets the transform; tests call Steps afterwards so that trigger
 * volumes report the new place.
 */
#include "tests/missions/MissionFixture.h"

#include "game/missions/TriggerHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/Paths.h"

namespace mission_test {

void MissionTest::BuildMission(const std::string& campaign, int level) {
  Build(campaign, level);
  // The weapons' start clears them in a level; the rack's weapons here never start.
  Constants::headShotDetect = false;
  Constants::fired = false;
  engine::GameObject& player = Object("Player");
  auto* body = player.AddComponent<physics::Rigidbody>();
  // Kinematic and without gravity, the body stays exactly where MovePlayer puts it.
  body->isKinematic = true;
  body->useGravity = false;
  player.AddComponent<fps::PlayerVitals>();
  player.AddComponent<fps::WeaponEffects>();
  engine::Json trigger = engine::Json::parse(R"({"objects": [{"prefab": "player_trigger", "id": "trigger"}]})");
  engine::BuiltScene built = engine::BuildScene(trigger, "mission test", {}, ContentDir() / "prefabs");
  engine.world().Adopt(std::move(built.objects), built.roots, &player);
  MovePlayer({0.0f, 0.0f, 0.0f});
  Steps(1);
}

engine::GameObject& MissionTest::Add(const std::string& objects) {
  engine::World& world = engine.world();
  // Resolves ids the scene text does not define itself, as paths in the running world; an id that
  // is not a string gives null.
  const auto outside = [&world](const engine::Json& id) -> engine::GameObject* {
    return id.is_string() ? world.FindByPath(id.get<std::string>()) : nullptr;
  };
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse("{\"objects\": [" + objects + "]}", nullptr, true, true),
                                                "mission test", outside, ContentDir() / "prefabs");
  // The list must hold at least one object, as front() on an empty one is undefined.
  engine::GameObject& first = *built.roots.front();
  world.Adopt(std::move(built.objects), built.roots);
  return first;
}

void MissionTest::MovePlayer(const engine::Vector3& feet) { Object("Player").transform.SetPosition(feet); }

void MissionTest::Steps(int count) { engine.Frames(count, 0.02f); }

TriggerHandler& MissionTest::Trigger() { return Get<TriggerHandler>("Player/MissionTrigger"); }

engine::Slider& MissionTest::Bar() { return *Trigger().slider; }

fps::PlayerVitals& MissionTest::Vitals() { return Get<fps::PlayerVitals>("Player"); }

bool MissionTest::BarShown() { return Bar().gameObject().activeInHierarchy(); }

}  // namespace mission_test
