// The shipped test range: it loads in tests and in the program, and the player stands ready in it.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/support/RunFps.h"
#include "tests/support/TestEngine.h"

// Loads the shipped TestRange scene, in the test's own engine or by running the program, and
// checks that it is playable from the first second. The in-process tests find the player through
// CameraControl, let game time pass, and read the state of its components. The program test judges
// only the exit code and the printed output. Between them they cover a pickup reaching the weapon
// rack, a missing scene, and the restart after death.
TEST(TestRange, LoadsWithThePlayerStandingReadyAndItsCrosshairMade) {
  testing_support::TestEngine engine;
  engine->scenes().LoadSceneNow("TestRange", engine.world());
  engine.RunFor(1.0f);
  engine::GameObject* player = fps::CameraControl::Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag, "Player");
  EXPECT_EQ(player->layer, 8);
  EXPECT_TRUE(player->GetComponent<fps::CharacterMotor>()->grounded());
  EXPECT_LT(std::abs(player->transform.position().y), 0.02f);
  EXPECT_FALSE(player->GetComponent<fps::PlayerVitals>()->dead());
  EXPECT_NE(engine.world().FindByPath("Canvas/Crosshair(Clone)"), nullptr);

  // The rack drew the assault rifle; the SMG lying by the start is given once.
  auto* rack = engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>();
  ASSERT_NE(rack->CurrentUnit(), nullptr);
  EXPECT_EQ(rack->CurrentUnit()->gameObject().name, "AssaultRifle");
  // The SMG must not be owned yet, or the pickup below would prove nothing.
  EXPECT_FALSE(rack->UnitAt(2)->haveWeapon);
  // Sends the pickup message by name straight to the object, so the player need not walk there or
  // press a key.
  engine.world().FindByPath("Pickups/SMG")->SendMessageUpwards("PickUpItem");
  // Leaves time for the rack to change over to the new weapon, which is checked as the current
  // one.
  engine.RunFor(0.5f);
  EXPECT_TRUE(rack->UnitAt(2)->haveWeapon);
  EXPECT_EQ(rack->CurrentUnit()->gameObject().name, "SMG");
}

TEST(TestRange, TheProgramStartsInItWhenAsked) {
  std::string output;
  ASSERT_EQ(testing_support::RunFps("--headless --frames 30 --scene TestRange --json", output), 0) << output;
  EXPECT_NE(output.find(R"("scene":"TestRange")"), std::string::npos) << output;
  // A scene that does not exist must end the program with code 1 and name the file it looked for.
  EXPECT_EQ(testing_support::RunFps("--headless --frames 30 --scene NoSuchRange", output), 1);
  EXPECT_NE(output.find("NoSuchRange.json: cannot be read"), std::string::npos) << output;
}

TEST(TestRange, ThePlayerStartsAgainThreeSecondsAfterDying) {
  testing_support::TestEngine engine;
  engine->scenes().LoadSceneNow("TestRange", engine.world());
  engine.Frames(1);
  auto* vitals = fps::CameraControl::Player()->GetComponent<fps::PlayerVitals>();
  vitals->ApplyDamage(10000.0f);
  // Two and a half seconds fall short of the three-second wait and the further second passes it,
  // so the two checks lie on either side of the restart.
  engine.RunFor(2.5f);
  EXPECT_TRUE(vitals->dead()) << "lying there a while";
  engine.RunFor(1.0f);
  // The player is looked up again because vitals belongs to the one that died; that pointer is not
  // used after the restart.
  engine::GameObject* again = fps::CameraControl::Player();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->GetComponent<fps::PlayerVitals>()->dead());
  EXPECT_FALSE(again->GetComponent<fps::PlayerVitals>()->restarting);
}
