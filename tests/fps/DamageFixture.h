#pragma once
#include <string>

#include "platform/fps/BodyPart.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/EmptyHooks.h"

namespace damage_testing {

// Small scenes of soldiers, ragdolls and barrels on a floor whose top is at y = 0, with the
// damage classes' hook slots empty.
class DamageTest : public physics_testing::PhysicsTest {
 protected:
  DamageTest();

  // A standing soldier: a body box with the CharacterHealth at `position` (feet) and, with
  // `head`, a head child tagged "Head" with a BodyPart taking 3 times the damage.
  fps::CharacterHealth* Soldier(const std::string& name, const engine::Vector3& position, int layer = 13,
                                bool head = true);
  // An inactive ragdoll template standing at the origin: "Chest", "Head", "LeftThigh" and
  // "RightThigh", each a body on layer 10, the head and thighs jointed to the chest.
  engine::GameObject* RagdollTemplate();
  // A barrel (a 0.6 × 1.2 × 0.6 box) standing at `position`, with an intact and a wreck model.
  fps::ExplosiveProp* Barrel(const std::string& name, const engine::Vector3& position);

  testing_support::EmptyHooks<fps::CharacterHealth> noHealthHooks;
  testing_support::EmptyHooks<fps::ExplosiveProp> noPropHooks;
};

}  // namespace damage_testing
