#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "tests/session/LevelFixture.h"

namespace engine {
class Slider;
}
namespace fps {
class PlayerVitals;
}
class TriggerHandler;

namespace mission_test {

// A level of the session's level scene (level_test::LevelTest) made ready for the mission rules:
// the player's body carries PlayerVitals, WeaponEffects and a kinematic Rigidbody, and the
// shipped player_trigger prefab (the trigger volume with its hold bar). The player stands at
// the origin. Objects are added with Add, from scene text whose prefabs are the shipped ones and
// whose ids may name the level's objects by path ("Player", "GameManager").
class MissionTest : public level_test::LevelTest {
 public:
  // Builds the level and the player; the mission totals stay as the level set them (0 but the
  // enemies, so the other objectives are cleared).
  void BuildMission(const std::string& campaign, int level = 0);
  // Adds the objects of a scene description's list at the root, woken but not stepped; returns
  // the first of them.
  engine::GameObject& Add(const std::string& objects);
  void MovePlayer(const engine::Vector3& feet);
  // Frames of one fixed step each (0.02 s of game time at time scale 1).
  void Steps(int count);

  TriggerHandler& Trigger();
  engine::Slider& Bar();
  fps::PlayerVitals& Vitals();
  bool BarShown();
};

}  // namespace mission_test
