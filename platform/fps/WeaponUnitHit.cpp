// The hit operation: what one ray of a shot does to the collider it reached.
#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/fps/BodyPart.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/Layers.h"
#include "platform/fps/Reticle.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/physics/Rigidbody.h"

namespace fps {

float WeaponUnit::DamageAt(float distance) const {
  const float perRay = damage / static_cast<float>(std::max(1, projectileCount));
  if (melee()) return perRay;
  // Full damage over the first half of the range, down to half of it at the range's end.
  const float half = range * 0.5f;
  if (!(distance > half)) return perRay;
  return perRay * (1.0f - 0.5f * std::min(1.0f, (distance - half) / half));
}

void WeaponUnit::HitObject(const physics::RaycastHit& hit, const engine::Vector3& direction, bool secondRay) {
  if (!hit.gameObject) return;
  engine::GameObject& object = *hit.gameObject;
  // Read first: the game's rules may re-tag the collider.
  const Surface surface = SurfaceOf(object);
  const engine::Vector3 heading = glm::dot(direction, direction) > 0.0f ? glm::normalize(direction) : transform().forward();
  const float share = secondRay ? penetrationDamage : 1.0f;

  if (hit.rigidbody && !hit.rigidbody->isKinematic) {
    hit.rigidbody->AddForce(heading * (hitForce * share), physics::ForceMode::Impulse);
  }
  const float amount = DamageAt(hit.distance) * share;
  if (object.layer == npcLayer) {
    if (hooks().npcLayerHit) hooks().npcLayerHit(*this, hit, heading, secondRay);
    DamageTarget(hit, heading, amount);
    if (hooks().npcLayerDamaged) hooks().npcLayerDamaged(*this, hit, heading, secondRay);
  } else {
    DamageTarget(hit, heading, amount);
  }
  if (hooks().hitResolved) hooks().hitResolved(*this, hit, heading, secondRay);

  ShowImpact(hit, heading, surface);
  // The marker confirms a hit on someone still in the fight (or felled by it), not on the dead.
  if (surface == Surface::Flesh && object.layer != ragdollLayer) {
    if (Reticle* crosshair = rack() ? rack()->reticle() : nullptr) {
      const CharacterHealth* character = object.GetComponentInParent<CharacterHealth>();
      crosshair->ShowHit(character && character->dead());
    }
  }
}

void WeaponUnit::DamageTarget(const physics::RaycastHit& hit, const engine::Vector3& direction, float amount) {
  engine::GameObject& object = *hit.gameObject;
  // A player's attack from where the ray started, with this weapon as the attacker.
  const engine::Vector3 from = hit.point - direction * hit.distance;
  if (BodyPart* part = object.GetComponent<BodyPart>()) {
    part->ApplyDamage(amount, direction, from, &transform(), true, false);
  } else if (CharacterHealth* character = object.GetComponentInParent<CharacterHealth>()) {
    character->ApplyDamage(amount, direction, from, &transform(), true, false);
  }
  if (ExplosiveProp* prop = object.GetComponentInParent<ExplosiveProp>()) prop->ApplyDamage(amount);
}

}  // namespace fps
