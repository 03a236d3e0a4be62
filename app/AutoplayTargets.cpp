#include "app/AutoplayTargets.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <string>
#include <string_view>

#include "app/AutoplayGeometry.h"
#include "game/controls/CombatHooks.h"
#include "game/missions/CameraHandler.h"
#include "game/missions/ChargeAtPlayer.h"
#include "game/missions/EnemyAi.h"
#include "game/missions/TruckHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/Layers.h"
#include "platform/fps/Pickup.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = AutoplayTargets::Kind;

// What the eye sees through: what a shot goes through, everything but the player's own
// colliders and trigger volumes.
constexpr std::uint32_t sightLayers = fps::shotLayers;
// Health below this sends the bot to a first-aid kit when there is one.
constexpr float lowHealth = 60.0f;
// Cash this close is picked up on the way, when nothing is shooting; ammunition this close once
// the rounds are down to a magazine.
constexpr float cashDetour = 12.0f;
constexpr float ammoDetour = 40.0f;
// Within this distance a hold zone's stand point counts as reached.
constexpr float holdReach = 0.45f;
// Stand this far from a mine to defuse it: inside its defuse zone, clear of its blast zone.
constexpr float defuseDistance = 1.5f;
// How far shots are taken from: the gun's range, but not further than the eye picks out a head.
constexpr float longestShot = 45.0f;
// A suicide bomber this close is backed away from while he is shot.
constexpr float bomberTooClose = 9.0f;
// A grenade goes to three or more enemies standing within this radius, between these distances.
constexpr int groupSize = 3;
constexpr float groupRadius = 4.5f;
constexpr float closestThrow = 9.0f;
constexpr float furthestThrow = 19.0f;
// Places to see a target from are looked for in this many directions round it, at eye height.
constexpr int vantageDirections = 12;
constexpr float eyeHeight = 1.6f;
// A car prop is shot from further than its blast reaches.
constexpr float carBlastClearance = 11.0f;

// The centre of the first collider tagged `tag` on `object` or below it.
std::optional<Vector3> TaggedCentre(const GameObject& object, std::string_view tag) {
  if (object.CompareTag(tag)) {
    if (const auto* collider = object.GetComponent<engine::Collider>(); collider && collider->enabled()) {
      return collider->bounds().center();
    }
  }
  for (const GameObject* child : object.children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto centre = TaggedCentre(*child, tag)) return centre;
  }
  return std::nullopt;
}

Vector3 ColliderCentre(const GameObject& object) {
  if (const auto* collider = object.GetComponentInChildren<engine::Collider>()) return collider->bounds().center();
  return object.transform.position() + Vector3(0.0f, 1.0f, 0.0f);
}

bool IsWithin(const GameObject* part, const GameObject& whole) {
  for (const GameObject* o = part; o; o = o->parent()) {
    if (o == &whole) return true;
  }
  return false;
}

// A soldier is shot in the head when it shows, else in the body.
Vector3 SoldierAimPoint(const GameObject& soldier) {
  if (auto head = TaggedCentre(soldier, "Head")) return *head;
  if (auto body = TaggedCentre(soldier, "Flesh")) return *body;
  return soldier.transform.position() + Vector3(0.0f, 1.4f, 0.0f);
}

// Not yet dealt with: still shown, still tagged for its rule, its soldier still standing.
bool StillThere(const AutoplayTargets::Target& target) {
  const GameObject* object = target.object.Get();
  if (!object || !object->activeInHierarchy()) return false;
  if (!target.tag.empty() && !object->CompareTag(target.tag)) return false;
  const engine::Component* source = target.source.Get();
  if (const auto* health = dynamic_cast<const fps::CharacterHealth*>(source)) return !health->dead();
  if (const auto* walker = dynamic_cast<const EnemyAi*>(source)) return !walker->isDead() && walker->enabled();
  if (const auto* pickup = dynamic_cast<const fps::Pickup*>(source)) return !pickup->taken();
  return true;
}

// The flat direction from `point` to the feet; (0, 0, -1) when they stand on it.
Vector3 AwayFrom(const Vector3& point, const Vector3& feet) {
  const Vector3 away = Flat(feet - point);
  return glm::length(away) > 1e-3f ? glm::normalize(away) : Vector3(0, 0, -1);
}

}  // namespace

void AutoplayTargets::Survey(engine::World& world, const Player& player) {
  found.clear();
  blastZoneObjects.clear();
  AddSoldiers(world);
  AddMissionObjects(world);
  AddPickups(world);
  Refresh(player);
}

void AutoplayTargets::Refresh(const Player& player) {
  std::erase_if(found, [](const Target& target) { return !StillThere(target); });
  for (Target& target : found) {
    Track(target);
    // A ray each: the others' sight lines matter only for the one chosen.
    if (ShotOnSight(target.kind)) Sight(target, player);
  }
  std::erase_if(blastZoneObjects, [](const engine::Handle<GameObject>& zone) { return !zone || !zone->activeInHierarchy(); });
  blastZones.clear();
  for (const auto& zone : blastZoneObjects) blastZones.push_back(ColliderCentre(*zone));
}

void AutoplayTargets::Track(Target& target) {
  const GameObject* object = target.object.Get();
  if (!object || (target.kind != Kind::Enemy && target.kind != Kind::Bomber)) return;
  target.aimPoint = SoldierAimPoint(*object);
  target.standPoint = object->transform.position();
}

void AutoplayTargets::AddSoldiers(engine::World& world) {
  // Their aim and stand points are Track's, in the Refresh that ends the survey.
  for (fps::CharacterHealth* health : world.FindObjectsOfType<fps::CharacterHealth>()) {
    if (health->dead()) continue;
    GameObject& soldier = health->gameObject();
    const bool bomber = soldier.GetComponent<ChargeAtPlayer>() != nullptr;
    found.push_back({bomber ? Kind::Bomber : Kind::Enemy, &soldier, health, ""});
  }
  for (EnemyAi* walker : world.FindObjectsOfType<EnemyAi>()) {
    if (walker->isDead()) continue;
    found.push_back({Kind::Enemy, &walker->gameObject(), walker, ""});
  }
}

void AutoplayTargets::AddMissionObjects(engine::World& world) {
  for (CameraHandler* camera : world.FindObjectsOfType<CameraHandler>()) {
    GameObject& object = camera->gameObject();
    if (!object.CompareTag("Camera")) continue;  // wrecked already
    const Vector3 lens = ColliderCentre(object);
    found.push_back({Kind::Camera, &object, camera, "Camera", lens, Vector3(lens.x, 0.0f, lens.z)});
  }
  for (TruckHandler* truck : world.FindObjectsOfType<TruckHandler>()) {
    GameObject& object = truck->gameObject();
    if (!object.CompareTag("Car")) continue;
    found.push_back({Kind::Truck, &object, truck, "Car", ColliderCentre(object), object.transform.position()});
  }
  for (fps::ExplosiveProp* prop : world.FindObjectsOfType<fps::ExplosiveProp>()) {
    GameObject& object = prop->gameObject();
    if (!object.CompareTag("Car") || object.GetComponent<TruckHandler>()) continue;
    found.push_back({Kind::CarProp, &object, prop, "Car", ColliderCentre(object), object.transform.position()});
  }
  // The objects known by their tags alone, found in one walk down the live hierarchy.
  for (GameObject* root : world.Roots()) {
    if (root->activeInHierarchy()) AddTagged(*root);
  }
}

void AutoplayTargets::AddTagged(GameObject& object) {
  // Most objects carry no tag of these (a view compares lengths first, so "Untagged" costs
  // little), and the hold zones' colliders are looked at only for theirs.
  const std::string_view tag = object.tag;
  const auto zoneOf = [&object] { return object.GetComponent<engine::Collider>(); };
  const auto reachOf = [](const engine::Collider* zone) {
    return zone ? std::min(zone->bounds().size().x, zone->bounds().size().z) * 0.5f : 0.0f;
  };
  if (tag == "Prisoner") {
    found.push_back({Kind::Prisoner, &object, nullptr, std::string(tag), ColliderCentre(object),
                     object.transform.position(), reachOf(zoneOf())});
  } else if (tag == "Computer") {
    const auto* zone = zoneOf();
    const Vector3 centre = ColliderCentre(object);
    const float floor = zone ? zone->bounds().min.y : object.transform.position().y;
    found.push_back({Kind::Computer, &object, nullptr, std::string(tag), centre, Vector3(centre.x, floor, centre.z),
                     reachOf(zone)});
  } else if (tag == "MineBlast") {
    blastZoneObjects.push_back(&object);
  } else if (tag == "DeactivateMine" && defuseMines) {
    const Vector3 mine = object.transform.position();
    found.push_back({Kind::Mine, &object, nullptr, std::string(tag), mine, mine});
  } else if (tag == "Cash") {
    found.push_back(
        {Kind::Cash, &object, nullptr, std::string(tag), ColliderCentre(object), object.transform.position()});
  }
  for (GameObject* child : object.children()) {
    if (child->activeSelf()) AddTagged(*child);
  }
}

void AutoplayTargets::AddPickups(engine::World& world) {
  for (fps::Pickup* pickup : world.FindObjectsOfType<fps::Pickup>()) {
    GameObject& object = pickup->gameObject();
    if (pickup->taken() || !object.CompareTag("Usable")) continue;
    const auto kind = fps::Pickup::KindNamed(pickup->kind);
    if (kind != fps::Pickup::Kind::Health && kind != fps::Pickup::Kind::Ammo) continue;
    found.push_back({*kind == fps::Pickup::Kind::Health ? Kind::Health : Kind::Ammo, &object, pickup, "Usable",
                     ColliderCentre(object), object.transform.position()});
  }
}

bool AutoplayTargets::ShotOnSight(Kind kind) { return kind == Kind::Enemy || kind == Kind::Bomber || kind == Kind::Camera; }

void AutoplayTargets::Sight(Target& target, const Player& player) {
  const Vector3 towards = target.aimPoint - player.eye;
  target.distance = glm::length(towards);
  if (target.distance < 1e-3f) {
    target.visible = true;
    return;
  }
  // Beyond the longest shot there is nothing to see: no ray.
  const auto hit = target.distance <= longestShot ? physics::Physics::Raycast(player.eye, towards / target.distance,
                                                                              target.distance + 0.5f, sightLayers)
                                                  : std::nullopt;
  target.visible = hit && IsWithin(hit->gameObject, *target.object);
  target.autoFireTarget = target.visible && combat_hooks::IsTargetTag(hit->gameObject->tag);
}

std::optional<Vector3> AutoplayTargets::GrenadeGroup(const Player& player) const {
  if (player.grenades <= 0) return std::nullopt;
  for (const Target& seen : found) {
    if (seen.kind != Kind::Enemy || !seen.visible) continue;
    const float distance = FlatDistance(seen.standPoint, player.feet);
    if (distance < closestThrow || distance > furthestThrow) continue;
    Vector3 middle{0.0f};
    int together = 0;
    for (const Target& other : found) {
      if (other.kind != Kind::Enemy || FlatDistance(other.standPoint, seen.standPoint) > groupRadius) continue;
      middle += other.standPoint;
      ++together;
    }
    if (together >= groupSize) return middle / static_cast<float>(together);
  }
  return std::nullopt;
}

int AutoplayTargets::BestGun(const fps::WeaponRack& rack) {
  // Rack positions: 1 pistol, 2 SMG, 3 assault rifle, 4 battle rifle, 5 shotgun, 6 sniper rifle.
  for (const int position : {3, 4, 2, 5, 1, 6}) {
    const fps::WeaponUnit* unit = rack.UnitAt(position);
    if (unit && unit->haveWeapon && position != rack.grenadeWeapon && !unit->melee() && !unit->unarmed &&
        unit->bulletsLeft + unit->ammo > 0) {
      return position;
    }
  }
  // Out of rounds: the knife, when the rack has one.
  for (int position = 0; position < rack.count(); ++position) {
    const fps::WeaponUnit* unit = rack.UnitAt(position);
    if (unit && unit->haveWeapon && unit->melee()) return position;
  }
  return rack.currentWeapon();
}

std::optional<Vector3> AutoplayTargets::VantagePoint(const Target& target, const Vector3& from) {
  nav::NavMesh* mesh = nav::NavWorld::Get().mesh();
  const GameObject* object = target.object.Get();
  if (!mesh || !object) return std::nullopt;
  std::optional<Vector3> best;
  for (const float radius : {6.0f, 12.0f, 18.0f}) {
    for (int step = 0; step < vantageDirections; ++step) {
      const float angle = glm::two_pi<float>() * static_cast<float>(step) / vantageDirections;
      const Vector3 around = target.standPoint + Vector3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
      const auto ground = mesh->NearestPoint(around, Vector3(2.0f, 8.0f, 2.0f));
      if (!ground) continue;
      const Vector3 eye = *ground + Vector3(0.0f, eyeHeight, 0.0f);
      const Vector3 towards = target.aimPoint - eye;
      const float distance = glm::length(towards);
      if (distance < 1e-3f || distance > longestShot) continue;
      const auto hit = physics::Physics::Raycast(eye, towards / distance, distance + 0.5f, sightLayers);
      if (!hit || !IsWithin(hit->gameObject, *object)) continue;
      std::vector<Vector3> way;
      if (mesh->FindPath(from, *ground, way) != nav::PathResult::Complete) continue;
      if (!best || FlatDistance(*ground, from) < FlatDistance(*best, from)) best = *ground;
    }
    if (best) return best;  // the nearest ring that sees it
  }
  return best;
}

void AutoplayTargets::PutAside(const GameObject* object, double until) {
  const double now = engine::Time::timeAsDouble();
  std::erase_if(putAside, [&](const Aside& aside) { return aside.until <= now; });
  putAside.push_back({object, until});
}

bool AutoplayTargets::IsAside(const Target& target) const {
  const double now = engine::Time::timeAsDouble();
  return std::any_of(putAside.begin(), putAside.end(),
                     [&](const Aside& aside) { return aside.object == target.object.Get() && now < aside.until; });
}

const AutoplayTargets::Target* AutoplayTargets::Nearest(const Player& player, std::initializer_list<Kind> kinds,
                                                        bool visibleOnly, float within) const {
  const Target* best = nullptr;
  for (const Target& target : found) {
    if (std::find(kinds.begin(), kinds.end(), target.kind) == kinds.end()) continue;
    if (visibleOnly && !target.visible) continue;
    if (!visibleOnly && IsAside(target)) continue;
    const float distance = FlatDistance(target.standPoint, player.feet);
    if (distance > within) continue;
    if (!best || distance < FlatDistance(best->standPoint, player.feet)) best = &target;
  }
  return best;
}

AutoplayTargets::Goal AutoplayTargets::Choose(const Player& player) const {
  const float shotRange = std::min(player.weaponRange * 0.85f, longestShot);
  constexpr float anywhere = std::numeric_limits<float>::infinity();
  Goal goal;
  const auto walkTo = [&](const Target& target, float stopWithin) {
    goal.target = target;
    goal.moveTo = target.standPoint;
    goal.move = FlatDistance(target.standPoint, player.feet) > stopWithin;
  };
  const auto shootAt = [&](const Target& target) {
    walkTo(target, 0.0f);
    goal.shoot = true;
    // A clear shot in range: stand and shoot.
    if (target.visible && target.distance <= shotRange) goal.move = false;
  };
  const auto backAwayFrom = [&](const Target& target) {
    goal.moveTo = player.feet + AwayFrom(target.standPoint, player.feet) * 4.0f;
    goal.move = true;
  };

  // What is not shot on sight is looked at once chosen.
  const auto sighted = [&](const Target& target) {
    Target seen = target;
    if (!ShotOnSight(seen.kind)) Sight(seen, player);
    return seen;
  };
  const auto fetch = [&](const Target& pickup) {
    walkTo(sighted(pickup), 0.3f);
    goal.move = true;
    return goal;
  };
  // Threats first: a bomber running in, then whoever can be shot at now; with no rounds left,
  // ammunition before the fight.
  if (player.roundsLeft <= 0) {
    if (const Target* box = Nearest(player, {Kind::Ammo}, false, anywhere)) return fetch(*box);
  }
  if (const Target* bomber = Nearest(player, {Kind::Bomber}, true, shotRange)) {
    shootAt(*bomber);
    if (bomber->distance < bomberTooClose) backAwayFrom(*bomber);
    return goal;
  }
  if (const Target* enemy = Nearest(player, {Kind::Enemy, Kind::Camera}, true, shotRange)) {
    shootAt(*enemy);
    return goal;
  }
  if (player.health < lowHealth) {
    if (const Target* kit = Nearest(player, {Kind::Health}, false, anywhere)) return fetch(*kit);
  }
  if (player.roundsLeft <= player.magazine) {
    if (const Target* box = Nearest(player, {Kind::Ammo}, false, ammoDetour)) return fetch(*box);
  }
  if (const Target* cash = Nearest(player, {Kind::Cash}, false, cashDetour)) return fetch(*cash);

  // Then the mission, nearest thing first.
  const Target* nearest = Nearest(player,
                                  {Kind::Enemy, Kind::Bomber, Kind::Camera, Kind::Truck, Kind::CarProp,
                                   Kind::Prisoner, Kind::Computer, Kind::Mine},
                                  false, anywhere);
  if (!nearest) return goal;
  const Target next = sighted(*nearest);
  switch (next.kind) {
    case Kind::Prisoner:
    case Kind::Computer:
      // Well inside the zone is near enough: its middle may be out of the mesh's reach.
      walkTo(next, std::max(holdReach, next.reach * 0.6f));
      break;
    case Kind::Mine: {
      // Stand on the near side of the mine, in its defuse zone, out of its blast zone.
      goal.target = next;
      goal.moveTo = next.standPoint + AwayFrom(next.standPoint, player.feet) * defuseDistance;
      goal.move = FlatDistance(goal.moveTo, player.feet) > 0.3f;
      break;
    }
    case Kind::CarProp:
      // A car is shot from outside its blast.
      shootAt(next);
      if (next.distance < carBlastClearance) backAwayFrom(next);
      break;
    default:
      shootAt(next);
      break;
  }
  return goal;
}
