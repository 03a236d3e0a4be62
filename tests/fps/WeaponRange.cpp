/*
 * Writes the firing range as JSON text, lets the engine build it and gives tests direct access to
 * the parts they drive. The constructor joins the fixed scene with the caller's fragments, parses
 * the text, hands the objects to the world and only then looks up rack, input and look state by
 * path. Names and ids in the text are therefore a contract with those lookups, and the weapon
 * order must match the Position enum. Fragments are pasted in as they are, so a misplaced comma or
 * an unescaped quote breaks the whole scene.
 */
#include "tests/fps/WeaponRange.h"

#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/LookState.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

namespace testing_support {
namespace {

// std::to_string writes six decimals, so 0.05 becomes 0.050000 and anything much smaller turns
// into zero.
std::string Triple(const engine::Vector3& v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// `fields` follows a comma and so must be non-empty without one of its own at the front.
// `children` fills an array and may be empty.
std::string Weapon(const std::string& id, const std::string& name, const std::string& fields,
                   const std::string& children = "") {
  return R"({"id": ")" + id + R"(", "name": ")" + name +
         R"(", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "WeaponUnit", )" + fields +
         "}], \"children\": [" + children + "]}";
}

std::string Scene(const std::string& extra, const std::string& weaponFields) {
  // MODEL stands in for an id that must differ for each weapon, since all four models share one
  // scene. The flash's id and the reference to it change together.
  const std::string model = R"({"id": "MODEL", "name": "Model", "transform": {"position": [0.15, -0.15, 0.35]},
      "components": [{"type": "WeaponViewModel", "muzzleFlash": "MODEL-flash"}],
      "children": [{"id": "MODEL-flash", "name": "Flash", "transform": {"position": [0, 0.05, 0.3]}}]})";
  const auto modelFor = [&](const std::string& id) {
    std::string text = model;
    // The search resumes where the id was just inserted, so an id containing MODEL in capitals
    // would never let the loop end.
    for (size_t at = text.find("MODEL"); at != std::string::npos; at = text.find("MODEL", at)) text.replace(at, 5, id);
    return text;
  };
  // Tests repeat many of these numbers as literals, such as the barrel's 30 left after the
  // pistol's 20, so a change here must be carried over to them. `weaponFields` lands after the
  // last field of each weapon, hence its leading comma.
  const std::string weapons =
      Weapon("knife", "Knife",
             R"("haveWeapon": true, "damage": 50, "range": 2, "meleeSwingDelay": 0.15, "fireRate": 0.5,
                "doReload": false, "semiAuto": true, "penetration": 0, "drawTime": 0.2)" +
                 weaponFields,
             modelFor("knifeModel")) +
      ", " +
      Weapon("pistol", "Pistol",
             R"("haveWeapon": true, "damage": 20, "range": 40, "bulletsLeft": 12, "bulletsPerClip": 12,
                "ammo": 24, "fireRate": 0.2, "reloadTime": 1, "semiAuto": true, "shotSpread": 0,
                "penetration": 0.1, "drawTime": 0.3, "shotSound": "gunshot_0", "reloadSound": "reload_0",
                "emptySound": "dry_fire_0")" +
                 weaponFields,
             modelFor("pistolModel")) +
      ", " +
      Weapon("rifle", "Rifle",
             R"("haveWeapon": false, "damage": 30, "range": 60, "bulletsLeft": 30, "bulletsPerClip": 30,
                "ammo": 90, "fireRate": 0.1, "reloadTime": 2, "shotSpread": 0, "penetration": 0.3,
                "drawTime": 0.3)" +
                 weaponFields,
             modelFor("rifleModel")) +
      ", " +
      Weapon("grenades", "Grenades",
             R"("haveWeapon": true, "ammo": 2, "doReload": false, "fireRate": 1, "semiAuto": true,
                "throwSpeed": 12, "drawTime": 0.3, "grenadeTemplate": "grenadeTemplate")" +
                 weaponFields,
             modelFor("grenadeModel") + R"(, {"id": "grenadeTemplate", "name": "Grenade", "active": false,
                 "components": [{"type": "ThrownGrenade"},
                   {"type": "ExplosiveProp", "blastRadius": 5, "blastDamage": 150, "blastCenter": [0, 0, 0]}]})");
  // The ground is 1 thick and centred at -0.5, so its top is at height 0. The camera is a root
  // object beside the player, not its child, and `extra` joins the same root array after it.
  return R"({"objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"id": "player", "name": "Player", "tag": "Player", "layer": 8,
     "components": [{"type": "InputRecord"}, {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8}],
     "children": [{"id": "pivot", "name": "ViewPivot", "transform": {"position": [0, 1.6, 0]},
                   "components": [{"type": "LookState"}]}]},
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
     "components": [{"type": "Camera", "nearClipPlane": 0.05}],
     "children": [{"id": "weapons", "name": "Weapons",
       "components": [{"type": "WeaponRack", "weaponOrder": ["knife", "pistol", "rifle", "grenades"],
                       "grenadeWeapon": 3, "firstWeapon": 1}],
       "children": [)" +
         weapons + "]}]}" + extra + "]}";
}

}  // namespace

WeaponRange::WeaponRange(const std::string& extra, const std::string& weaponFields) {
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(Scene(extra, weaponFields)), "weapon range");
  // The world takes over the objects here. The path lookups below need this done first, and their
  // results are dereferenced without a check.
  engine.world().Adopt(std::move(built.objects), built.roots);
  rack = engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>();
  input = engine.world().FindByPath("Player")->GetComponent<fps::InputRecord>();
  look = engine.world().FindByPath("Player/ViewPivot")->GetComponent<fps::LookState>();
}

void WeaponRange::WaitUntilReady() {
  // The cap of 600 frames keeps a weapon that stays busy from hanging the test; the loop then just
  // returns. Without a current weapon it ends at once, so callers run a frame first to have one
  // drawn.
  for (int frame = 0; frame < 600 && rack->CurrentUnit() && rack->CurrentUnit()->busy(); ++frame) engine.Frames(1);
}

fps::WeaponUnit& WeaponRange::Unit(int position) const { return *rack->UnitAt(position); }

// Gives null when nothing has that path, which tests use to assert that an object does not exist.
engine::GameObject* WeaponRange::Find(const std::string& path) { return engine.world().FindByPath(path); }

std::string BoxEntry(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size, int layer,
                     const std::string& components) {
  // The box is centred on the object, so its near face is at the centre's z less half the depth.
  // `components` comes without a leading comma, which is added only when there is something to
  // append.
  return R"(, {"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "transform": {"position": )" +
         Triple(centre) + R"(}, "components": [{"type": "BoxCollider", "size": )" + Triple(size) + "}" +
         (components.empty() ? "" : ", " + components) + "]}";
}

}  // namespace testing_support
