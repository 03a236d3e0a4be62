/*
 * Builds the objects the damage tests work on: a floor, soldiers, a ragdoll template and a barrel.
 * The constructor lays the floor with its top at y = 0, and each builder then assembles one object
 * from simple colliders and returns the part a test works with. The ragdoll template is not given
 * to a soldier here; a test assigns it to the soldier's health itself.
 */
#include "tests/fps/DamageFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/ConeTwistJoint.h"

namespace damage_testing {

using engine::Vector3;

DamageTest::DamageTest() { Box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(60.0f, 1.0f, 60.0f)); }

fps::CharacterHealth* DamageTest::Soldier(const std::string& name, const Vector3& position, int layer,
                                          bool head) {
  engine::GameObject* soldier = Object(name, position);
  soldier->layer = layer;
  auto* body = soldier->AddComponent<physics::BoxCollider>();
  body->size = Vector3(0.5f, 1.5f, 0.3f);
  // Half of 1.5, so the box stands on the soldier's origin. The head sphere spans 1.55 to 1.85,
  // which leaves 0.05 m between the two colliders.
  body->center = Vector3(0.0f, 0.75f, 0.0f);
  auto* health = soldier->AddComponent<fps::CharacterHealth>();
  if (!head) return health;
  engine::GameObject* headObject = Object("Head", Vector3(0.0f, 1.7f, 0.0f), soldier);
  headObject->tag = "Head";
  headObject->layer = layer;
  headObject->AddComponent<physics::SphereCollider>()->radius = 0.15f;
  headObject->AddComponent<fps::BodyPart>()->damageMultiplier = 3.0f;
  return health;
}

engine::GameObject* DamageTest::RagdollTemplate() {
  engine::GameObject* ragdoll = Object("Ragdoll", Vector3(0.0f));
  const auto part = [&](const char* name, Vector3 center, Vector3 size, float mass) {
    engine::GameObject* object = Object(name, center, ragdoll);
    object->layer = 10;
    object->AddComponent<physics::BoxCollider>()->size = size;
    object->AddComponent<physics::Rigidbody>()->mass = mass;
    return object;
  };
  engine::GameObject* chest = part("Chest", Vector3(0.0f, 1.2f, 0.0f), Vector3(0.45f, 0.6f, 0.25f), 20.0f);
  const auto joint = [&](engine::GameObject* limb, Vector3 anchor, Vector3 axis) {
    auto* link = limb->AddComponent<physics::ConeTwistJoint>();
    // The chest and its body have to exist before a limb is joined, as each joint links straight
    // to them.
    link->connectedBody = chest->GetComponent<physics::Rigidbody>();
    link->anchor = anchor;
    link->axis = axis;
  };
  joint(part("Head", Vector3(0.0f, 1.7f, 0.0f), Vector3(0.25f), 5.0f), Vector3(0.0f, -0.15f, 0.0f),
        Vector3(0.0f, 1.0f, 0.0f));
  for (float side : {-0.12f, 0.12f}) {
    engine::GameObject* thigh = part(side < 0 ? "LeftThigh" : "RightThigh", Vector3(side, 0.55f, 0.0f),
                                     Vector3(0.16f, 0.7f, 0.16f), 8.0f);
    // 0.55 + 0.35 = 0.9 puts the hip exactly at the lower edge of the chest, 1.2 - 0.3.
    joint(thigh, Vector3(0.0f, 0.35f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
  }
  // Switched off last, once the parts are complete; the scene loader refuses a template that is
  // active.
  ragdoll->SetActive(false);
  return ragdoll;
}

fps::ExplosiveProp* DamageTest::Barrel(const std::string& name, const Vector3& position) {
  engine::GameObject* barrel = Object(name, position);
  engine::GameObject* intact = Object("Intact", Vector3(0.0f), barrel);
  auto* box = intact->AddComponent<physics::BoxCollider>();
  box->size = Vector3(0.6f, 1.2f, 0.6f);
  box->center = Vector3(0.0f, 0.6f, 0.0f);
  engine::GameObject* wreck = Object("Wreck", Vector3(0.0f), barrel);
  // The wreck starts inactive and gets no collider here, so at first only the intact box can be
  // hit.
  wreck->SetActive(false);
  auto* prop = barrel->AddComponent<fps::ExplosiveProp>();
  prop->intact = intact;
  prop->wreck = wreck;
  prop->blastRadius = 4.0f;
  return prop;
}

}  // namespace damage_testing
