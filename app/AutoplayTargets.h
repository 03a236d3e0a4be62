#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace fps {
class WeaponRack;
}

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

// What the autoplay bot sees of a level and what it does next. It looks at the world as a
// player looks at the screen: where the soldiers, mission objects and pickups are, which of them
// it has a clear shot at, its own health and rounds. It finds them by their components and
// tags, never by level, and changes nothing.
class AutoplayTargets {
 public:
  enum class Kind { Enemy, Bomber, Camera, Truck, CarProp, Prisoner, Computer, Mine, Health, Ammo, Cash };

  struct Target {
    Kind kind = Kind::Enemy;
    engine::Handle<engine::GameObject> object;
    // The component that makes it one (a soldier's health, a pickup), and the tag it carries
    // until it is dealt with; either may be empty.
    engine::Handle<engine::Component> source;
    std::string tag;
    engine::Vector3 aimPoint{0.0f};    // where a shot goes: a head, a body, a lens, a bonnet
    engine::Vector3 standPoint{0.0f};  // where the feet go to act on it
    float reach = 0.0f;                // a hold zone's half width: the feet well inside it count
    // Looked at each Refresh for what is shot on sight (soldiers, cameras); for the rest only
    // once chosen, in the goal's copy.
    float distance = 0.0f;             // from the eye, in a straight line
    bool visible = false;              // nothing between the eye and the aim point
    // The sight line meets a collider that automatic fire shoots at (a head, a body, a lens, a
    // tagged wreck to be): else only the fire button shoots it.
    bool autoFireTarget = false;
  };

  // The player as the HUD and the view show it.
  struct Player {
    engine::Vector3 feet{0.0f};
    engine::Vector3 eye{0.0f};
    float health = 0.0f;
    float weaponRange = 0.0f;     // of the gun in hand, metres
    int roundsLeft = 0;           // in the magazine and in reserve
    int magazine = 0;             // rounds a magazine holds
    int grenades = 0;
  };

  // What to do now: walk to `moveTo` when `move`, shoot at `target` when `shoot`; a hold zone
  // fills while the feet stand still in it. No target: look round and wait.
  struct Goal {
    std::optional<Target> target;
    engine::Vector3 moveTo{0.0f};
    bool move = false;
    bool shoot = false;
  };

  // `defuseMines`: the objective asks for the mines to be made safe, so they are goals; else
  // they are only hazards to walk round.
  explicit AutoplayTargets(bool defuseMines) : defuseMines(defuseMines) {}

  // Looks at the level anew: every target and hazard, and whether each can be shot from the eye.
  // A search of the whole world, so not every frame: Refresh follows the ones found between.
  void Survey(engine::World& world, const Player& player);
  // Drops what has been dealt with, follows what moves and looks again for clear shots at what
  // is shot on sight.
  void Refresh(const Player& player);
  Goal Choose(const Player& player) const;

  const std::vector<Target>& targets() const { return found; }
  // Centres of the mine blast zones still armed: the feet keep clear of them.
  const std::vector<engine::Vector3>& hazards() const { return blastZones; }
  // Follows a target that moves (a soldier walking): its aim and stand points now.
  static void Track(Target& target);
  // A place on the navigation mesh, as near `from` as it can be, from which the eye would see
  // the target to shoot it: for one the mesh's way does not reach (up on a roof, behind a
  // wall with no door).
  static std::optional<engine::Vector3> VantagePoint(const Target& target, const engine::Vector3& from);
  // Leaves `object` out of the walks to come until the game time `until` (the bot could not get
  // at it: on a roof, behind a fence the mesh goes round); it is still shot when in sight.
  void PutAside(const engine::GameObject* object, double until);
  // Where a grenade would catch three or more enemies standing together within a throw of the
  // player, one of them in sight; nothing when no group is.
  std::optional<engine::Vector3> GrenadeGroup(const Player& player) const;
  // The rack position of the gun to hold: the best owned gun with rounds left (rifles first,
  // the sniper rifle last: shooting from the hip wastes its scope), else the knife.
  static int BestGun(const fps::WeaponRack& rack);

 private:
  void AddSoldiers(engine::World& world);
  void AddMissionObjects(engine::World& world);
  void AddPickups(engine::World& world);
  void AddTagged(engine::GameObject& object);
  static void Sight(Target& target, const Player& player);
  // Whether a target of this kind is shot as soon as it shows, whatever else is to be done.
  static bool ShotOnSight(Kind kind);
  bool IsAside(const Target& target) const;
  const Target* Nearest(const Player& player, std::initializer_list<Kind> kinds, bool visibleOnly,
                        float within) const;

  bool defuseMines;
  std::vector<Target> found;
  struct Aside {
    const engine::GameObject* object;
    double until;
  };
  std::vector<Aside> putAside;
  std::vector<engine::Handle<engine::GameObject>> blastZoneObjects;
  std::vector<engine::Vector3> blastZones;
};
