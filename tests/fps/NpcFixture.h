#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "tests/nav/NavFixture.h"

namespace npc_testing {

// Object entries (comma-led) for the soldiers' scenes, on the ground of a nav_testing::NavScene.

// The player, tagged "Player" on layer 8: a capsule moved by a kinematic body, and its
// PlayerVitals with 1000 hit points.
std::string Player(const engine::Vector3& at);
// A soldier on layer 13 facing `yaw`: a capsule on a kinematic body, CharacterHealth (100), an
// Animator, NavAgent, NpcGun (muzzle at the rifle's tip) and NpcBrain, with extra fields (comma-led) for
// the brain and the gun.
std::string Soldier(const std::string& name, const engine::Vector3& at, float yaw, const std::string& brain = "",
                    const std::string& gun = "");

}  // namespace npc_testing
