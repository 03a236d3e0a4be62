// The weapons as they ship (content/prefabs): the rack of eight, each gun's shot, sound and
// reload, the shotgun's pellets and the sniper rifle's scope.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/Particles.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/fps/WeaponViewModel.h"
#include "tests/support/EmptyHooks.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using fps::WeaponUnit;

// The player's weapons as a level places them, every gun owned, a soldier 6 m ahead.
class ShippedWeaponsTest : public ::testing::Test {
 protected:
  // Builds a content folder of its own: the shipped prefabs and models by link, so the tests see
  // the real weapons, and a small scene written beside them that refers to those prefabs by name.
  void SetUp() override {
    std::filesystem::create_directories(content.path() / "scenes");
    std::filesystem::create_directory_symlink(ContentDir() / "prefabs", content.path() / "prefabs");
    std::filesystem::create_directory_symlink(ContentDir() / "models", content.path() / "models");
    const std::filesystem::path file = content.path() / "scenes" / "Range.json";
    // Each entry begins with a comma because the text is appended after the grenades' entry in the
    // prefab's overrides.
    std::string owned;
    for (const char* gun : {"pistol", "smg", "assaultRifle", "battleRifle", "shotgun"}) {
      owned += std::string(R"(, ")") + gun + R"(": {"WeaponUnit": {"haveWeapon": true}})";
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk when it is loaded just below.
    std::ofstream(file) << R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"id": "player", "name": "Player", "layer": 8, "components": [{"type": "InputRecord"}],
       "children": [{"name": "ViewPivot", "transform": {"position": [0, 1.6, 0]}, "components": [{"type": "LookState"}]}]},
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
       "components": [{"type": "Camera", "fieldOfView": 60}],
       "children": [{"prefab": "player_weapons", "id": "weapons", "overrides": {
         "sniperRifle": {"WeaponUnit": {"haveWeapon": true, "scopeOverlay": "scope"}},
         "grenades": {"WeaponUnit": {"haveWeapon": true, "ammo": 2}})" +
                                 owned + R"(}}]},
      {"prefab": "target_soldier", "id": "soldier", "transform": {"position": [0, 0, 6], "rotation": [0, 180, 0]}},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"prefab": "scope_overlay", "id": "scope"}]}]})";
    engine::BuiltScene built = engine::LoadSceneFile(file);
    // The objects are moved into the world, so from here they are reached through the world and
    // not through the built scene.
    engine.world().Adopt(std::move(built.objects), built.roots);
    rack = engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>();
    engine.Frames(1);
  }

  // Takes a rack position, counted from the knife at 0, and runs frames until the unit is no
  // longer busy, so the caller can fire at once.
  WeaponUnit& Draw(int position) {
    rack->SelectWeapon(position);
    while (rack->CurrentUnit()->busy()) engine.Frames(1);
    return *rack->CurrentUnit();
  }

  // The order of these members matters: the folder must exist before the engine is given its path,
  // and the engine is destroyed before the folder is.
  testing_support::EmptyHooks<WeaponUnit> noHooks;
  testing_support::TempFolder content;
  testing_support::TestEngine engine{content.path()};
  fps::WeaponRack* rack = nullptr;
};

}  // namespace

TEST_F(ShippedWeaponsTest, TheRackHoldsTheKnifeTheSixGunsInTheArmorysOrderAndTheGrenadesLast) {
  const char* names[] = {"Knife", "Pistol", "SMG", "AssaultRifle", "BattleRifle", "Shotgun", "SniperRifle", "Grenades"};
  ASSERT_EQ(rack->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rack->UnitAt(i)->gameObject().name, names[i]);
  EXPECT_EQ(rack->grenadeWeapon, 7);
  EXPECT_GT(rack->UnitAt(0)->meleeSwingDelay, 0.0f) << "the knife is a melee weapon";
  // The knife at position 0 is passed over at the start although it comes first in the rack.
  EXPECT_EQ(rack->currentWeapon(), 1) << "the pistol is drawn first";
}

TEST_F(ShippedWeaponsTest, EveryGunFiresWithItsOwnSoundAndReloadsToAFullMagazine) {
  for (int gun = 0; gun < 6; ++gun) {
    SCOPED_TRACE("gun " + std::to_string(gun));
    // Guns are numbered from 0 and the knife holds rack position 0, so gun 0, the pistol, is at
    // position 1 and its clip ends in 0.
    WeaponUnit& unit = Draw(gun + 1);
    // Noted before the shot, since both the magazine and the reserve are measured against these
    // afterwards.
    const int magazine = unit.bulletsPerClip;
    const int reserve = unit.ammo;
    unit.Fire();
    EXPECT_EQ(unit.bulletsLeft, magazine - 1);
    const auto& shots = unit.gameObject().GetComponent<engine::AudioSource>()->oneShots();
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.back().clip->name(), "gunshot_" + std::to_string(gun));
    // The rate is used as a time in seconds: the wait lets the shot finish before the reload is
    // asked for.
    engine.RunFor(unit.fireRate);
    unit.Reload();
    ASSERT_TRUE(unit.reloading());
    engine.RunFor(unit.reloadTime + 0.1f);  // one round to put back, one shell for the shotgun
    EXPECT_FALSE(unit.reloading());
    EXPECT_EQ(unit.bulletsLeft, magazine);
    // A reload takes from the reserve only what the magazine lacks, here the one round fired, and
    // does not throw away the rest.
    EXPECT_EQ(unit.ammo, reserve - 1);
  }
}

TEST_F(ShippedWeaponsTest, TheShotgunsPelletsShareItsDamageAndTheSniperScopeHidesTheModel) {
  auto* soldier = engine.world().FindByPath("Soldier")->GetComponent<fps::CharacterHealth>();
  // Lowers the eye from 1.6 m to 1.2 m, so that a level shot meets the soldier's torso.
  engine.world().FindByPath("Main Camera")->transform.SetPosition({0, 1.2f, 0});
  WeaponUnit& shotgun = Draw(5);
  shotgun.Fire();
  // At 6 m most of the eight pellets strike the torso, none does all of the shot's damage.
  EXPECT_LT(soldier->hitPoints, 100.0f - shotgun.damage * 0.5f);
  // The two bounds keep the loss between half and one and a half times the shot's damage. If every
  // pellet carried the full damage, eight hits would cost eight times as much.
  EXPECT_GT(soldier->hitPoints, 100.0f - shotgun.damage * 1.5f) << "no pellet strikes twice";

  WeaponUnit& sniper = Draw(6);
  auto* input = engine.world().FindByPath("Player")->GetComponent<fps::InputRecord>();
  input->zoomHold = true;
  // The extra 0.1 s carries the aim past its end, when the overlay and the hidden model have taken
  // over.
  engine.RunFor(sniper.aimTime + 0.1f);
  EXPECT_TRUE(engine.world().FindByPath("Canvas/ScopeOverlay")->activeSelf());
  EXPECT_FALSE(sniper.viewModel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(engine::Camera::Main(engine.world())->fieldOfView, sniper.zoomFieldOfView);
  // A scoped shot into the open sky: the model is put away, so no glow hangs in the lens.
  engine.world().FindByPath("Main Camera")->transform.SetRotation(engine::EulerDegrees({-80.0f, 0.0f, 0.0f}));
  // Counted instead of expected to be zero, because pieces of the shotgun's blast may still be
  // alive. No frame runs between the two counts, so none of them can expire in between.
  const int pieces = fps::Particles::LiveCount();
  sniper.Fire();
  EXPECT_EQ(sniper.bulletsLeft, sniper.bulletsPerClip - 1);
  EXPECT_EQ(fps::Particles::LiveCount(), pieces);
  input->zoomHold = false;
  engine.RunFor(sniper.aimTime + 0.1f);
  EXPECT_FALSE(engine.world().FindByPath("Canvas/ScopeOverlay")->activeSelf());
  // Back to the 60 degrees the scene gives its camera, not just to something wider than the scope.
  EXPECT_FLOAT_EQ(engine::Camera::Main(engine.world())->fieldOfView, 60.0f);
}
