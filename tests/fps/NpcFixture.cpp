/*
 * Splices the arguments into raw JSON text, so a malformed value shows only when a scene parses
 * the result. Both entries begin with a comma and so must follow an earlier object in the list.
 */
#include "tests/fps/NpcFixture.h"

namespace npc_testing {

using nav_testing::Triple;

std::string Player(const engine::Vector3& at) {
  return R"(, {"id": "player", "name": "Player", "tag": "Player", "layer": 8, "transform": {"position": )" +
         Triple(at) + R"(}, "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PlayerVitals", "hitPoints": 1000, "maximumHitPoints": 1000}]})";
}

std::string Soldier(const std::string& name, const engine::Vector3& at, float yaw, const std::string& brain,
                    const std::string& gun) {
  // The muzzle's id is built from the soldier's name ("Guard" gives "GuardMuzzle"), so soldiers in
  // one scene need different names for each gun to refer to its own muzzle.
  const std::string muzzle = name + "Muzzle";
  // The quote that closes the muzzle id goes in before `gun`, which lets the extra fields follow
  // as further members.
  return R"(, {"name": ")" + name + R"(", "layer": 13, "transform": {"position": )" + Triple(at) +
         R"(, "rotation": [0, )" + std::to_string(yaw) + R"(, 0]}, "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
      {"type": "CharacterHealth", "hitPoints": 100},
      {"type": "Animator", "states": ["Idle"]},
      {"type": "NavAgent"},
      {"type": "NpcGun", "muzzle": ")" +
         muzzle + "\"" + gun + R"(},
      {"type": "NpcBrain")" +
         brain + R"(}],
     "children": [{"id": ")" +
         muzzle + R"(", "name": "Muzzle", "layer": 13, "transform": {"position": [0.12, 1.45, 0.7]}}]})";
}

}  // namespace npc_testing
