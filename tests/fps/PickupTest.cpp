// Pickups: walked into through the player's collector, or sent "PickUpItem" directly, each gives
// its content once with its sound and the HUD's flash; the player's rack (knife, pistol drawn,
// rifle not owned, grenades) takes ammunition and weapons.
#include "platform/fps/Pickup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps/PickupFlash.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/fps/FpsScene.h"
#include "tests/support/EmptyHooks.h"

using fps::Pickup;
using fps::PlayerVitals;

namespace {

// `fields` follows a comma already in the text, so it must hold at least one field and not begin
// with a comma itself. The entry as a whole is comma-led and goes after the other objects of
// Scene().
std::string PickupAt(const std::string& name, float z, const std::string& fields) {
  // The tagged collider on a child: the message goes up to the pickup on its parent.
  return R"(, {"name": ")" + name + R"(", "transform": {"position": [0, 0, )" + std::to_string(z) +
         R"(]}, "components": [{"type": "Pickup", )" + fields + R"(}],
            "children": [{"name": "Box", "tag": "Usable", "layer": 2,
                          "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0]}]}]})";
}

// A player with 40 of 100 hit points at the origin facing +Z, and pickups ahead of him.
std::string Scene(const std::string& pickups) {
  // Weapon numbers in the tests are places in `weaponOrder`: 0 knife, 1 pistol, 2 rifle, 3
  // grenades. The pistol is the first weapon, with 24 rounds in reserve; the rifle has a full clip
  // but no `haveWeapon`, which makes it the one to be given. The pickups are appended last in the
  // object list.
  return R"({"objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
    {"id": "player", "name": "Player", "layer": 8, "components": [
       {"type": "EngineInputSource"}, {"type": "CharacterMotor"},
       {"type": "PlayerVitals", "hitPoints": 40, "maximumHitPoints": 100},
       {"type": "PickupCollector"}, {"type": "AudioSource", "playOnAwake": false},
       {"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}],
     "children": [{"id": "pivot", "name": "ViewPivot", "transform": {"position": [0, 1.6, 0]}, "components": [{"type": "FrameworkLook"}]}]},
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraControl", "playerObj": "player", "viewPivot": "pivot"}],
     "children": [{"name": "Weapons", "components": [{"type": "WeaponRack", "weaponOrder": ["knife", "pistol", "rifle", "grenades"], "grenadeWeapon": 3, "firstWeapon": 1}],
       "children": [
         {"id": "knife", "name": "Knife", "components": [{"type": "WeaponUnit", "haveWeapon": true, "meleeSwingDelay": 0.1, "doReload": false}]},
         {"id": "pistol", "name": "Pistol", "components": [{"type": "WeaponUnit", "haveWeapon": true, "bulletsLeft": 12, "bulletsPerClip": 12, "ammo": 24}]},
         {"id": "rifle", "name": "Rifle", "components": [{"type": "WeaponUnit", "bulletsLeft": 30, "bulletsPerClip": 30}]},
         {"id": "grenades", "name": "Grenades", "components": [{"type": "WeaponUnit", "haveWeapon": true, "ammo": 2, "doReload": false}]}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Flash", "components": [{"type": "PickupFlash", "label": "label"}], "children": [
        {"id": "label", "name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})" +
         pickups + "]}";
}

// Records heal and damage reports as text, with the hit points left after the change cut to a
// whole number. The reports belong to the fixture and not to a scene, so a test that builds
// several scenes must clear them in between.
class PickupTest : public ::testing::Test {
 protected:
  PickupTest() {
    // Members are built before this body runs, so the two slots are filled after the EmptyHooks
    // members exist; the other way round, emptying the slots would lose them.
    PlayerVitals::hooks().healed = [this](PlayerVitals& v) { reports.push_back("heal " + std::to_string(int(v.hitPoints))); };
    PlayerVitals::hooks().damaged = [this](PlayerVitals& v) { reports.push_back("damage " + std::to_string(int(v.hitPoints))); };
  }

  testing_support::EmptyHooks<PlayerVitals> none;
  testing_support::EmptyHooks<fps::WeaponUnit> noWeaponRules;
  std::vector<std::string> reports;
};

}  // namespace

TEST_F(PickupTest, WalkingIntoOneGivesItOnceWithItsSoundAndFlash) {
  // From 40 hit points, 25 more give the "heal 65" expected below.
  fps_testing::FpsScene scene(Scene(PickupAt("Medkit", 3, R"("kind": "health", "amount": 25, "pickupSound": "pickup_health")")));
  scene.engine.Frames(1);
  engine::GameObject* medkit = scene.Find("Medkit");
  touch::OnScreenControls::current().HoldAxis("Vertical", 0.6f);
  // Stops on the frame the pickup goes inactive, so the flash is still close to full strength when
  // it is checked. The limit of 120 frames turns a pickup that is never reached into a failure
  // instead of an endless loop.
  for (int frame = 0; frame < 120 && medkit->activeSelf(); ++frame) scene.engine.Frames(1);
  EXPECT_FALSE(medkit->activeSelf()) << "gone from the level";
  EXPECT_EQ(reports, std::vector<std::string>{"heal 65"});
  // The collider's child loses its "Usable" tag as well as being switched off with its parent.
  EXPECT_EQ(medkit->Find("Box")->tag, "Untagged");
  EXPECT_EQ(scene.Get<engine::AudioSource>("Player")->oneShots().size(), 1u);
  EXPECT_EQ(scene.Get<engine::Text>("Canvas/Flash/Label")->text, "+25 HEALTH");
  EXPECT_GT(scene.Get<fps::PickupFlash>("Canvas/Flash")->strength(), 0.9f);
  scene.engine.RunFor(2.0f);
  EXPECT_EQ(scene.Get<fps::PickupFlash>("Canvas/Flash")->strength(), 0.0f) << "faded";

  // Sent again (another volume, a second message upwards from the collider): nothing more.
  medkit->Find("Box")->SendMessageUpwards("PickUpItem");
  // Called directly, without relying on a message being delivered, so it is the pickup itself that
  // must refuse a second use.
  medkit->GetComponent<Pickup>()->PickUpItem();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PickupTest, EachKindGivesWhatItHolds) {
  // The player starts each case at 40. Health of 80 would make 120 and stops at the maximum of
  // 100, yet the line still shows the full "+80". Food of -10 leaves 30 with no report of damage.
  // A `label` replaces the whole line, amount included: "WATER", not "+15 WATER". Ammunition and
  // weapons leave the hit points alone, and a weapon's line shows no amount.
  const struct {
    const char* fields;
    std::vector<std::string> reports;
    float hitPoints;
    const char* line;
  } cases[] = {
      {R"("kind": "health", "amount": 80)", {"heal 100"}, 100, "+80 HEALTH"},
      {R"("kind": "food", "amount": 10)", {"heal 50"}, 50, "+10 FOOD"},
      {R"("kind": "drink", "amount": 15, "label": "WATER")", {"heal 55"}, 55, "WATER"},
      {R"("kind": "food", "amount": -10)", {}, 30, "-10 FOOD"},
      {R"("kind": "ammo", "amount": 30)", {}, 40, "+30 AMMO"},
      {R"("kind": "weapon", "amount": 60, "weaponNumber": 2)", {}, 40, "RIFLE"},
  };
  for (const auto& c : cases) {
    // The scene is new for each case but the reports are the fixture's, so the last case's would
    // otherwise be compared again.
    reports.clear();
    fps_testing::FpsScene scene(Scene(PickupAt("Item", 10, c.fields)));
    scene.engine.Frames(1);
    // The item lies 10 m off and nobody walks, so this call is the only thing that can give it.
    scene.Get<Pickup>("Item")->PickUpItem();
    EXPECT_EQ(reports, c.reports) << c.fields;
    EXPECT_FLOAT_EQ(scene.Get<PlayerVitals>("Player")->hitPoints, c.hitPoints) << c.fields;
    EXPECT_EQ(scene.Get<engine::Text>("Canvas/Flash/Label")->text, c.line) << c.fields;
  }
}

TEST_F(PickupTest, AmmunitionGoesToAWeaponsReserveAndAWeaponIsOwnedAndDrawn) {
  // "Rounds" names no weapon and goes to the one in hand, so it has to be taken before the rifle,
  // which changes what is in hand. "Grenade" names number 3 and reaches it while the pistol is
  // drawn.
  fps_testing::FpsScene scene(Scene(PickupAt("Rounds", 10, R"("kind": "ammo", "amount": 30)") +
                                    PickupAt("Grenade", 11, R"("kind": "ammo", "amount": 1, "weaponNumber": 3)") +
                                    PickupAt("Rifle", 12, R"("kind": "weapon", "amount": 60, "weaponNumber": 2)")));
  scene.engine.Frames(1);
  auto* rack = scene.Get<fps::WeaponRack>("Main Camera/Weapons");
  scene.Get<Pickup>("Rounds")->PickUpItem();
  // 24 in reserve and 30 more; the 12 in the clip are not part of `ammo`.
  EXPECT_EQ(rack->UnitAt(1)->ammo, 54) << "the pistol, drawn";
  scene.Get<Pickup>("Grenade")->PickUpItem();
  EXPECT_EQ(rack->UnitAt(3)->ammo, 3);
  scene.Get<Pickup>("Rifle")->PickUpItem();
  // Time for the change of weapon to finish before the rack is asked which one is current.
  scene.engine.RunFor(0.5f);
  EXPECT_TRUE(rack->UnitAt(2)->haveWeapon);
  EXPECT_EQ(rack->UnitAt(2)->ammo, 60);
  EXPECT_EQ(rack->currentWeapon(), 2) << "a new weapon is drawn";
  scene.Get<Pickup>("Rifle")->PickUpItem();
  EXPECT_EQ(rack->UnitAt(2)->ammo, 60) << "once";
}

// A plain TEST: the load is refused, so it needs neither a player nor the recorded reports.
TEST(PickupLoad, AnUnknownKindIsRefusedNamingTheFileObjectAndField) {
  testing_support::TestEngine engine;
  try {
    // The file name is handed in beside the parsed JSON; no file is read, and the name serves to
    // be quoted in the error.
    engine::BuildScene(engine::Json::parse(R"({"objects": [{"name": "Crate", "components": [{"type": "Pickup", "kind": "armour"}]}]})"),
                       "range.json");
    // Reached only if the load did not throw; without it a kind that was quietly accepted would
    // pass the test.
    FAIL() << "loaded";
  } catch (const engine::SceneLoadError& error) {
    const std::string& problem = error.problems().front();
    // The first problem alone must hold every part: where the fault is, the value refused, and at
    // least one kind that would be accepted.
    for (const char* part : {"range.json", "Crate", "kind", "\"armour\" is not a kind of pickup", "\"health\""}) {
      EXPECT_NE(problem.find(part), std::string::npos) << problem;
    }
  }
}
