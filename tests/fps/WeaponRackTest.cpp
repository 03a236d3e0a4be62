// The rack: which weapon is drawn, how the weapon-change value and the number keys move it, and
// the scene mistakes it refuses.
#include "platform/fps/WeaponRack.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/fps/WeaponRange.h"

using fps::WeaponUnit;
using testing_support::WeaponRange;

namespace {

class WeaponRackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WeaponUnit::hooks().drawn = [this](WeaponUnit& unit) { drawn.push_back(unit.weaponNumber); };
    range.Frames(1);
  }
  // Only the drawn weapon's object is active.
  void ExpectDrawn(int position) {
    EXPECT_EQ(range.rack->currentWeapon(), position);
    for (int i = 0; i < range.rack->count(); ++i) {
      EXPECT_EQ(range.Unit(i).gameObject().activeSelf(), i == position) << "weapon " << i;
    }
  }

  WeaponRange range;
  std::vector<int> drawn;
};

}  // namespace

TEST_F(WeaponRackTest, DrawsTheFirstWeaponAtTheStartAndEndsEachInitialisationAtTheDrawnSlot) {
  ExpectDrawn(WeaponRange::pistol);
  EXPECT_EQ(drawn, std::vector<int>{WeaponRange::pistol});
  EXPECT_EQ(range.Unit(WeaponRange::grenades).weaponNumber, WeaponRange::grenades) << "slot numbers are positions";
}

TEST_F(WeaponRackTest, TheWeaponChangeValueStepsOncePerChangeToTheNextOrPreviousOwnedWeapon) {
  // Held above 0 for a second (as the game holds it after the last grenade): one step, past the
  // rifle that is not owned.
  range.input->mouseWheel = 1.0f;
  range.RunFor(1.0f);
  ExpectDrawn(WeaponRange::grenades);

  // Back to 0 and up again: the next step wraps round to the knife.
  range.input->mouseWheel = 0.0f;
  range.Frames(1);
  range.input->mouseWheel = 1.0f;
  range.Frames(1);
  ExpectDrawn(WeaponRange::knife);

  // Changes during the switch delay wait for it, and of several only the last one is taken:
  // one step back.
  for (const float wheel : {-1.0f, 1.0f, -1.0f}) {
    range.input->mouseWheel = wheel;
    range.Frames(1);
  }
  ExpectDrawn(WeaponRange::knife);
  range.input->mouseWheel = 0.0f;
  range.RunFor(0.5f);
  ExpectDrawn(WeaponRange::grenades);

  EXPECT_EQ(drawn, (std::vector<int>{WeaponRange::pistol, WeaponRange::grenades, WeaponRange::knife,
                                     WeaponRange::grenades}));
}

TEST_F(WeaponRackTest, NumberKeysSelectOwnedWeaponsOnlyAndPickupsAddWeapons) {
  struct Press {
    bool fps::InputRecord::*key;
    int drawnAfter;
  };
  const Press presses[] = {
      {&fps::InputRecord::selectWeap2Press, WeaponRange::pistol},  // the rifle is not owned
      {&fps::InputRecord::selectWeap0Press, WeaponRange::knife},
      {&fps::InputRecord::selectGrenPress, WeaponRange::grenades},
      {&fps::InputRecord::selectWeap9Press, WeaponRange::grenades},  // no such position
      {&fps::InputRecord::selectWeap1Press, WeaponRange::pistol},
  };
  for (const Press& press : presses) {
    range.input->*press.key = true;
    range.Frames(1);
    range.input->*press.key = false;
    range.RunFor(0.5f);
    ExpectDrawn(press.drawnAfter);
  }

  // A weapon pickup: owned from now on, its rounds in the reserve, drawn at once.
  range.rack->GiveWeapon(WeaponRange::rifle, 30);
  ExpectDrawn(WeaponRange::rifle);
  EXPECT_EQ(range.Unit(WeaponRange::rifle).ammo, 120);
  // More of a weapon already owned only adds rounds.
  range.rack->GiveWeapon(WeaponRange::pistol, 12);
  ExpectDrawn(WeaponRange::rifle);
  EXPECT_EQ(range.Unit(WeaponRange::pistol).ammo, 36);
}

TEST(WeaponRackLoad, ASceneWithANegativeMagazineOrNoGrenadeSlotIsRefusedNamingFileObjectAndField) {
  struct Case {
    const char* what;
    const char* pistol;
    const char* grenades;
    const char* rack;
    const char* expected;
  };
  const Case cases[] = {
      {"negative magazine", R"("bulletsPerClip": -5)", "", "", R"(object "Weapons/Pistol" (id "pistol"), component WeaponUnit, field "bulletsPerClip": must be 0 or more)"},
      {"negative rounds", R"("bulletsLeft": -1, "bulletsPerClip": 12)", "", "", R"(field "bulletsLeft": must be 0 or more)"},
      {"more rounds than the magazine holds", R"("bulletsLeft": 40, "bulletsPerClip": 30)", "", "", R"(field "bulletsLeft": holds 40, more than the magazine (30))"},
      {"grenade slot not last", "", "", R"(, "grenadeWeapon": 0)", R"(component WeaponRack, field "grenadeWeapon": must be the grenade slot, the last entry)"},
      {"last entry reloads", "", R"("doReload": true)", "", R"(field "grenadeWeapon": entry 1 ("Grenades") is no grenade slot)"},
      {"no weapons at all", "", "", R"(, "weaponOrder": [])", R"(field "weaponOrder": lists no weapons)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string scene = std::string(R"({"objects": [{"id": "rack", "name": "Weapons",
        "components": [{"type": "WeaponRack", "weaponOrder": ["pistol", "grenades"], "grenadeWeapon": 1)") +
                              c.rack + R"(}],
        "children": [
          {"id": "pistol", "name": "Pistol", "components": [{"type": "WeaponUnit")" +
                              (std::string(c.pistol).empty() ? "" : ", ") + c.pistol + R"(}]},
          {"id": "grenades", "name": "Grenades", "components": [{"type": "WeaponUnit", "doReload": false)" +
                              (std::string(c.grenades).empty() ? "" : ", ") + c.grenades + R"(}]}]}]})";
    try {
      engine::BuildScene(engine::Json::parse(scene), "scenes/TestRange.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::SceneLoadError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("scenes/TestRange.json: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

TEST_F(WeaponRackTest, TheGrenadeKeyThrowsOneAtOnceAndGoesBackToTheWeaponInHand) {
  range.RunFor(0.5f);
  range.input->grenadeHold = true;
  range.Frames(1);
  ExpectDrawn(WeaponRange::grenades);
  range.RunFor(0.5f);
  EXPECT_EQ(range.Unit(WeaponRange::grenades).ammo, 1) << "thrown once the grenade is drawn";
  EXPECT_NE(range.Find("Grenade(Clone)"), nullptr);
  range.RunFor(1.0f);
  ExpectDrawn(WeaponRange::pistol);
  // Held down, it throws no more; pressed again, once more.
  range.RunFor(1.0f);
  EXPECT_EQ(range.Unit(WeaponRange::grenades).ammo, 1);
  range.input->grenadeHold = false;
  range.Frames(1);
  range.input->grenadeHold = true;
  range.RunFor(2.0f);
  EXPECT_EQ(range.Unit(WeaponRange::grenades).ammo, 0);
  ExpectDrawn(WeaponRange::pistol);
  EXPECT_EQ(drawn, (std::vector<int>{WeaponRange::pistol, WeaponRange::grenades, WeaponRange::pistol,
                                     WeaponRange::grenades, WeaponRange::pistol}));
}
