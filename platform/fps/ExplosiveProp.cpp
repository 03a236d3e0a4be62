/*
 * Takes damage for a prop and turns its end into a single blast that hurts, pushes and sets off
 * what it reaches. ApplyDamage leads to Detonate, which fixes the blast point, plays the effect,
 * runs Blast and swaps the models. Blast goes through the colliders in range from the nearest
 * outwards, asks Reaches whether something shields them, and passes the rest to Push and Strike.
 * Those two share `struck`, which keeps a body, character or prop with several colliders from
 * being affected more than once. Neighbouring props take their share later, through a sequence.
 */
#include "platform/fps/ExplosiveProp.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fps/BodyPart.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosionEffect.h"
#include "platform/fps/Noise.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace fps {
namespace {

using engine::Vector3;

void CheckAtLeast(float value, float lowest, bool above, const char* field, const char* unit,
                  engine::CheckReport& report) {
  // The finiteness test is needed for infinity, which would pass either comparison.
  const bool usable = std::isfinite(value) && (above ? value > lowest : value >= lowest);
  if (!usable) {
    report.Problem(field, std::string("must be ") + (above ? "above " : "") + std::to_string(lowest) +
                              (above ? " " : " or more ") + unit + ", found " + std::to_string(value));
  }
}

const engine::Registration<ExplosiveProp> registration("ExplosiveProp", [](engine::TypeBuilder<ExplosiveProp>& type) {
  type.Field("hitPoints", &ExplosiveProp::hitPoints)
      .Field("blastRadius", &ExplosiveProp::blastRadius)
      .Field("blastDamage", &ExplosiveProp::blastDamage)
      .Field("blastForce", &ExplosiveProp::blastForce)
      .Field("blastCenter", &ExplosiveProp::blastCenter)
      .Field("chainDelay", &ExplosiveProp::chainDelay)
      .Field("effectScale", &ExplosiveProp::effectScale)
      .Field("explosionSound", &ExplosiveProp::explosionSound)
      .Field("wreck", &ExplosiveProp::wreck)
      .Field("intact", &ExplosiveProp::intact)
      .Method("Detonate", &ExplosiveProp::Detonate)
      .Check([](const ExplosiveProp& prop, engine::CheckReport& report) {
        CheckAtLeast(prop.hitPoints, 0.0f, false, "hitPoints", "hit points", report);
        // Strictly above 0, since Blast divides by the radius.
        CheckAtLeast(prop.blastRadius, 0.0f, true, "blastRadius", "metres", report);
        CheckAtLeast(prop.blastDamage, 0.0f, false, "blastDamage", "hit points", report);
        CheckAtLeast(prop.blastForce, 0.0f, false, "blastForce", "newton-seconds", report);
        CheckAtLeast(prop.chainDelay, 0.0f, false, "chainDelay", "seconds", report);
        CheckAtLeast(prop.effectScale, 0.0f, true, "effectScale", "", report);
        // Tests for a wreck first, so that leaving both unset is not reported.
        if (prop.wreck && prop.wreck == prop.intact) {
          report.Problem("wreck", "the wreck and the intact model are the same object");
        }
      });
});

constexpr Vector3 up{0.0f, 1.0f, 0.0f};
// How fast the fire front travels to the props around a blast, in metres a second: slow
// enough that a chain reads as a ripple.
constexpr float fireFrontSpeed = 25.0f;
// A collider whose nearest point lies this close to the centre is reached at once.
constexpr float touching = 1e-3f;

// Gives zero for a vector too short to have a direction, where a division could yield NaN. This
// happens when the blast point lies inside a collider's box.
Vector3 Direction(const Vector3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : Vector3(0.0f);
}

// Whether the two colliders move together or belong to one character.
bool OneThing(const engine::Collider& a, const engine::Collider& b) {
  if (&a == &b) return true;
  // Both having no body must not count as a match, or all static colliders would pass as one
  // thing; the owner below is tested for the same reason.
  if (a.attachedRigidbody() && a.attachedRigidbody() == b.attachedRigidbody()) return true;
  const CharacterHealth* owner = a.gameObject().GetComponentInParent<CharacterHealth>();
  return owner && owner == b.gameObject().GetComponentInParent<CharacterHealth>();
}

// Worth a ray: something the blast can damage or move, or that the game's slot may want.
bool Affected(const engine::Collider& collider) {
  const engine::GameObject& object = collider.gameObject();
  if (object.layer == ExplosiveProp::npcLayer) return true;
  // A kinematic body does not qualify by itself, but its object still can through the components
  // below.
  if (const physics::Rigidbody* body = collider.attachedRigidbody(); body && !body->isKinematic) return true;
  return object.GetComponent<CharacterHealth>() || object.GetComponent<BodyPart>() ||
         object.GetComponentInParent<ExplosiveProp>() || object.GetComponentInParent<PlayerVitals>();
}

}  // namespace

void ExplosiveProp::ApplyDamage(float amount) {
  // Rejects negative amounts and NaN but lets 0 through, which sets off a prop whose hit points
  // are already 0.
  if (Removed() || !(amount >= 0.0f)) return;
  hitPoints -= amount;
  if (hitPoints <= 0.0f && !exploded) Detonate();
  // Called after Detonate, so the hook sees the prop already exploded. It is also called for
  // damage to a prop that blew up earlier, as long as that is not removed.
  if (hooks().damaged) hooks().damaged(*this, amount);
}

void ExplosiveProp::Detonate() {
  if (exploded || Removed()) return;
  // Set before anything else happens, so that damage coming back to this prop during its own blast
  // cannot start a second one.
  exploded = true;
  // A direct call with 50 hit points left brings them to 0; a prop already at -20 keeps that
  // value.
  hitPoints = std::min(hitPoints, 0.0f);
  blastPoint = transform().TransformPoint(blastCenter);
  ExplosionEffect::Play(blastPoint, effectScale, explosionSound);
  Blast();
  // The models change after Blast, so a wreck that was inactive until now is not caught in the
  // blast that creates it.
  if (engine::GameObject* model = intact.Get()) model->SetActive(false);
  if (engine::GameObject* model = wreck.Get()) model->SetActive(true);
  // Eight blast radii, but at least 60: a radius of 5 gives 60, one of 10 gives 80.
  Noise::Emit(Noise::Event{Noise::Kind::Explosion, blastPoint, std::max(60.0f, blastRadius * 8.0f), this});
}

void ExplosiveProp::Blast() {
  struck.clear();
  std::vector<std::pair<float, engine::Collider*>> inRadius;
  for (engine::Collider* collider : physics::Physics::OverlapSphere(blastPoint, blastRadius)) {
    const physics::Bounds bounds = collider->bounds();
    // Clamping the blast point to the box gives the box's nearest point, so the distance is 0 when
    // the blast lies inside it.
    inRadius.emplace_back(glm::distance(glm::clamp(blastPoint, bounds.min, bounds.max), blastPoint), collider);
  }
  // Nearest first: a character met through several colliders takes the share of its nearest.
  std::stable_sort(inRadius.begin(), inRadius.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, collider] : inRadius) {
    engine::Log("COLLIDERS: " + Describe(*collider));
    // These tests come before Reaches because that one may cast a ray.
    if (Own(collider->gameObject()) || !Affected(*collider)) continue;
    physics::RaycastHit ray;
    if (!Reaches(*collider, ray)) continue;
    // Falls off evenly from 1 at the centre to 0 at the radius: at 2 metres of 5 it is 0.6, so a
    // blastDamage of 100 deals 60. The ray may meet the shape slightly beyond its box's nearest
    // point, so the result can drop to 0 or below at the rim.
    const float nearness = 1.0f - ray.distance / blastRadius;
    if (nearness <= 0.0f) continue;
    Push(*collider, ray, nearness);
    const float share = blastDamage * nearness;
    // A share under one hit point still pushes but does no damage.
    if (share >= 1.0f) Strike(*collider, ray, share);
  }
}

// Aims at the nearest point of the collider's box and lets the first hit that is not the prop's
// own decide. The loop therefore depends on the hits coming nearest first.
bool ExplosiveProp::Reaches(engine::Collider& collider, physics::RaycastHit& ray) const {
  const physics::Bounds bounds = collider.bounds();
  const Vector3 nearest = glm::clamp(blastPoint, bounds.min, bounds.max);
  const Vector3 path = nearest - blastPoint;
  const float length = glm::length(path);
  // A stand-by hit made from the box, which the caller gets whenever the ray does not supply a
  // real one.
  ray = physics::RaycastHit{&collider, &collider.gameObject(), collider.attachedRigidbody(), nearest,
                            -Direction(path), length};
  if (length <= touching) return true;
  // The small extra length lets the ray touch a surface that lies exactly on the box's face.
  for (const physics::RaycastHit& hit : physics::Physics::RaycastAll(blastPoint, path, length + 0.05f)) {
    if (Own(*hit.gameObject)) continue;
    // Another part of the same body or character does not shield the target; its hit is then used
    // for the distance and point.
    if (!OneThing(*hit.collider, collider)) return false;
    ray = hit;
    return true;
  }
  // Nothing on the way, nor the shape itself: its box's nearest corner lies off the shape.
  return true;
}

// Walks up the parents, so colliders on the prop's children count as its own: they are neither hit
// nor act as cover.
bool ExplosiveProp::Own(const engine::GameObject& object) const {
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    if (o == &gameObject()) return true;
  }
  return false;
}

void ExplosiveProp::Push(engine::Collider& collider, const physics::RaycastHit& ray, float nearness) {
  physics::Rigidbody* body = collider.attachedRigidbody();
  if (!body || body->isKinematic || std::find(struck.begin(), struck.end(), body) != struck.end()) return;
  struck.push_back(body);
  // Half a unit of lift throws things up as well as away: a level push (1, 0, 0) becomes about
  // (0.89, 0.45, 0). With the blast point inside the box the first part is zero and the push goes
  // straight up.
  const Vector3 away = Direction(Direction(ray.point - blastPoint) + up * 0.5f);
  body->AddForce(away * blastForce * nearness, physics::ForceMode::Impulse);
}

void ExplosiveProp::Strike(engine::Collider& collider, const physics::RaycastHit& ray, float share) {
  engine::GameObject& object = collider.gameObject();
  // With the hook set, it replaces DamageCharacter for this layer; the lookups below run either
  // way.
  if (object.layer == npcLayer && hooks().npcBlast) {
    hooks().npcBlast(*this, collider, ray, share);
  } else {
    DamageCharacter(collider, share);
  }
  if (BodyPart* part = object.GetComponent<BodyPart>()) {
    CharacterHealth* owner = part->owner();
    // DamageCharacter enters the same health in `struck`, so a character hit through its own
    // collider is not hit again through a body part.
    if (owner && std::find(struck.begin(), struck.end(), owner) == struck.end()) {
      struck.push_back(owner);
      part->ApplyDamage(share, Direction(ray.point - blastPoint), blastPoint, &transform(), false, true);
    }
  }
  if (PlayerVitals* player = object.GetComponentInParent<PlayerVitals>();
      player && std::find(struck.begin(), struck.end(), player) == struck.end()) {
    struck.push_back(player);
    player->ApplyDamage(share, &transform(), false);
  }
  ExplosiveProp* other = object.GetComponentInParent<ExplosiveProp>();
  if (other && other != this && !other->Removed() && std::find(struck.begin(), struck.end(), other) == struck.end()) {
    struck.push_back(other);
    // The sequence runs on the other prop. With a chainDelay of 0.1 and 5 metres between them, the
    // damage lands after 0.1 + 5 / 25 = 0.3 seconds.
    other->StartSequence(other->TakeAfter(share, chainDelay + ray.distance / fireFrontSpeed));
  }
}

void ExplosiveProp::DamageCharacter(engine::Collider& collider, float amount) {
  CharacterHealth* health = collider.gameObject().GetComponent<CharacterHealth>();
  if (!health || std::find(struck.begin(), struck.end(), health) != struck.end()) return;
  struck.push_back(health);
  // Measured to the object's origin rather than to the point the ray met.
  const Vector3 toward = collider.transform().position() - blastPoint;
  health->ApplyDamage(amount, Direction(toward), blastPoint, &transform(), false, true);
}

// The parameters are values because the coroutine outlives the call that starts it. ApplyDamage
// checks Removed again after the wait, so a prop destroyed or disabled meanwhile takes nothing.
engine::Sequence ExplosiveProp::TakeAfter(float amount, float delay) {
  co_await engine::Seconds{delay};
  ApplyDamage(amount);
}

bool ExplosiveProp::Removed() const {
  // A requested destruction counts at once, even while the object still exists.
  return IsDestroyRequested() || gameObject().IsDestroyRequested() || !isActiveAndEnabled();
}

std::string ExplosiveProp::Describe(const engine::Collider& collider) {
  return collider.gameObject().Path() + " (" + collider.Type().name + ")";
}

}  // namespace fps
