// A weapon's fire and reload operations and the points where the game's rules enter them: the
// firing slot first in every fire operation, the reloading slot first in every reload, the
// slot of a weapon that does not reload after its throw, the aim-ray slot late in every frame.
#include "platform/fps/WeaponUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/LookState.h"
#include "platform/fps/WeaponRack.h"
#include "tests/fps/WeaponRange.h"
#include "tests/support/Probe.h"

using fps::WeaponUnit;
using testing_support::Probe;
using testing_support::WeaponRange;

namespace {

class WeaponUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WeaponUnit::hooks().firing = [this](WeaponUnit& unit) {
      log.push_back("firing " + unit.gameObject().name + " " + std::to_string(unit.bulletsLeft));
    };
    WeaponUnit::hooks().reloading = [this](WeaponUnit& unit) {
      log.push_back(std::string("reloading ") + (unit.reloading() ? "during a reload" : "first"));
    };
  }
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  WeaponUnit& Pistol() { return range.Unit(WeaponRange::pistol); }
  // Draws a weapon and waits until it is ready.
  WeaponUnit& Ready(int position) {
    range.Frames(1);
    range.rack->SelectWeapon(position);
    range.WaitUntilReady();
    log.clear();
    return range.Unit(position);
  }
  bool Played(const WeaponUnit& unit, const std::string& clip) {
    for (const auto& shot : unit.gameObject().GetComponent<engine::AudioSource>()->oneShots()) {
      if (shot.clip->name() == clip) return true;
    }
    return false;
  }

  WeaponRange range{R"(, {"name": "Late", "components": [{"type": "Probe", "label": "late"}]})"};
  std::vector<std::string> log;
};

}  // namespace

TEST_F(WeaponUnitTest, AShotGoesOffWithTheFiringSlotFirstThenKicksTheView) {
  WeaponUnit& pistol = Ready(WeaponRange::pistol);
  pistol.Fire();
  EXPECT_EQ(log, std::vector<std::string>{"firing Pistol 12"}) << "the slot runs before the round is spent";
  EXPECT_EQ(pistol.bulletsLeft, 11);
  EXPECT_TRUE(Played(pistol, "gunshot_0"));
  // The kick climbs the view as pending recoil, then most of it settles back.
  range.Frames(3);
  const float kicked = range.look->recoilY;
  EXPECT_GT(kicked, 0.5f * pistol.kickUp);
  range.RunFor(1.0f);
  EXPECT_NEAR(range.look->recoilY, 0.2f * pistol.kickUp, 0.02f) << "what stays is the player's to pull down";
}

TEST_F(WeaponUnitTest, ARefusedFireOperationStillRunsTheFiringSlot) {
  struct Case {
    const char* what;
    std::function<void(WeaponUnit&)> before;
    int bulletsAfter;
    const char* sound;  // expected to play, or null
  };
  const Case cases[] = {
      {"empty magazine and reserve", [](WeaponUnit& p) { p.bulletsLeft = 0; p.ammo = 0; }, 0, "dry_fire_0"},
      {"busy between shots", [](WeaponUnit& p) { p.Fire(); }, 11, nullptr},
      {"reloading", [](WeaponUnit& p) { p.bulletsLeft = 5; p.Reload(); }, 5, nullptr},
      {"time stopped", [](WeaponUnit&) { engine::Time::SetTimeScale(0.0f); }, 12, nullptr},
      {"not owned", [](WeaponUnit& p) { p.haveWeapon = false; }, 12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponUnit& pistol = Ready(WeaponRange::pistol);
    pistol.bulletsLeft = 12;
    pistol.ammo = 24;
    c.before(pistol);
    log.clear();
    pistol.Fire();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(pistol.bulletsLeft, c.bulletsAfter);
    if (c.sound) {
      EXPECT_TRUE(Played(pistol, c.sound));
    }
    // Back to a pistol in hand, at rest.
    engine::Time::SetTimeScale(1.0f);
    pistol.haveWeapon = true;
    range.RunFor(pistol.reloadTime + 0.1f);
  }
  // Just drawn: refused until the draw is over.
  WeaponUnit& rifle = range.Unit(WeaponRange::rifle);
  rifle.haveWeapon = true;
  range.Frames(1);
  range.rack->SelectWeapon(WeaponRange::rifle);
  log.clear();
  rifle.Fire();
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(rifle.bulletsLeft, 30);
}

TEST_F(WeaponUnitTest, AnEmptyMagazineReloadsFromTheReserveOnTheNextPull) {
  WeaponUnit& pistol = Ready(WeaponRange::pistol);
  pistol.bulletsLeft = 0;
  pistol.Fire();
  EXPECT_EQ(log, (std::vector<std::string>{"firing Pistol 0", "reloading first"}));
  EXPECT_TRUE(pistol.reloading());
  range.RunFor(pistol.reloadTime + 0.05f);
  EXPECT_FALSE(pistol.reloading());
  EXPECT_EQ(pistol.bulletsLeft, 12);
  EXPECT_EQ(pistol.ammo, 12);
}

TEST_F(WeaponUnitTest, AReloadRunsTheReloadingSlotFirstEvenWhenItIsRefused) {
  struct Case {
    const char* what;
    std::function<void(WeaponUnit&)> before;
    bool goesAhead;
  };
  const Case cases[] = {
      {"full magazine", [](WeaponUnit&) {}, false},
      {"no reserve", [](WeaponUnit& p) { p.bulletsLeft = 3; p.ammo = 0; }, false},
      {"time stopped", [](WeaponUnit& p) { p.bulletsLeft = 3; engine::Time::SetTimeScale(0.0f); }, false},
      {"half a magazine", [](WeaponUnit& p) { p.bulletsLeft = 6; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponUnit& pistol = Ready(WeaponRange::pistol);
    pistol.bulletsLeft = 12;
    pistol.ammo = 24;
    c.before(pistol);
    const int before = pistol.bulletsLeft;
    pistol.Reload();
    EXPECT_EQ(log, std::vector<std::string>{"reloading first"});
    EXPECT_EQ(pistol.reloading(), c.goesAhead);
    engine::Time::SetTimeScale(1.0f);
    if (!c.goesAhead) {
      EXPECT_EQ(pistol.bulletsLeft, before);
      continue;
    }
    // A second request during the reload: the slot again, and nothing else.
    log.clear();
    pistol.Reload();
    EXPECT_EQ(log, std::vector<std::string>{"reloading during a reload"});
    range.RunFor(pistol.reloadTime + 0.05f);
    EXPECT_EQ(pistol.bulletsLeft, 12);
    EXPECT_EQ(pistol.ammo, 18);
    EXPECT_TRUE(Played(pistol, "reload_0"));
  }
}

TEST_F(WeaponUnitTest, TheAimRaySlotRunsAfterEveryUpdateAlsoWhileTimeIsStoppedAndTheAmmoSlotOnlyWhileItRuns) {
  int aimed = 0;
  int shown = 0;
  WeaponUnit::hooks().aiming = [&](WeaponUnit& unit) {
    ++aimed;
    EXPECT_EQ(&unit, &Pistol()) << "the drawn weapon only";
    // This frame's Update of an object after the weapon's has run; its LateUpdate has not.
    const auto calls = Probe::CallsOf("late");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Update");
  };
  WeaponUnit::hooks().ammoShown = [&](WeaponUnit& unit) {
    ++shown;
    EXPECT_EQ(unit.bulletsLeft, 12);
  };
  Ready(WeaponRange::pistol);
  aimed = shown = 0;
  range.Frames(5);
  EXPECT_EQ(aimed, 5);
  EXPECT_EQ(shown, 5);

  engine::Time::SetTimeScale(0.0f);
  range.Frames(5);
  EXPECT_EQ(aimed, 10) << "the aim ray runs on while time is stopped";
  EXPECT_EQ(shown, 5) << "the ammunition display waits";

  // Knife: no ammunition to show.
  engine::Time::SetTimeScale(1.0f);
  WeaponUnit::hooks().aiming = nullptr;
  Ready(WeaponRange::knife);
  shown = 0;
  range.Frames(5);
  EXPECT_EQ(shown, 0);
}

TEST_F(WeaponUnitTest, HeldFireRepeatsAtTheFireRateOnlyForAutomaticWeapons) {
  WeaponUnit& pistol = Ready(WeaponRange::pistol);
  range.input->fireHold = true;
  range.RunFor(1.0f);
  EXPECT_EQ(pistol.bulletsLeft, 11) << "semi-automatic: one shot per press";
  // A press a moment before the pistol is ready again still fires, once it is.
  range.input->fireHold = false;
  range.Frames(1);
  pistol.Fire();
  range.RunFor(pistol.fireRate * 0.5f);
  range.input->fireHold = true;
  range.Frames(1);
  EXPECT_EQ(pistol.bulletsLeft, 10);
  range.RunFor(pistol.fireRate * 0.5f);
  EXPECT_EQ(pistol.bulletsLeft, 9);

  range.input->fireHold = false;
  range.Unit(WeaponRange::rifle).haveWeapon = true;
  WeaponUnit& rifle = Ready(WeaponRange::rifle);
  range.input->fireHold = true;
  range.RunFor(1.0f);
  EXPECT_NEAR(rifle.bulletsLeft, 20, 1) << "ten shots a second";
}

TEST_F(WeaponUnitTest, TheLastGrenadeIsThrownAndKickedBeforeTheSlotOfAWeaponThatDoesNotReload) {
  std::vector<std::string> order;
  WeaponUnit::hooks().shotWithoutReload = [&](WeaponUnit& unit) {
    order.push_back("grenades left " + std::to_string(unit.ammo));
    EXPECT_NE(range.Find("Grenade(Clone)"), nullptr) << "thrown before the slot";
    EXPECT_GT(range.look->recoilY, 0.0f) << "kicked before the slot";
  };
  WeaponUnit& grenades = Ready(WeaponRange::grenades);
  grenades.ammo = 1;
  grenades.Fire();
  EXPECT_EQ(order, std::vector<std::string>{"grenades left 0"});
  EXPECT_EQ(log, std::vector<std::string>{"firing Grenades 0"});

  // Nothing left: the fire operation is refused (its slot still runs), nothing more is thrown.
  range.RunFor(grenades.fireRate + 0.1f);
  grenades.Fire();
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(log.size(), 2u);

  // A gun's shot never reaches that slot.
  Ready(WeaponRange::pistol).Fire();
  EXPECT_EQ(order.size(), 1u);
}

TEST(WeaponSpread, TheCrosshairOpensWithTheConeAsTheScreenShowsItAlsoWithTheSightsUp) {
  WeaponRange range(R"(, {"name": "Crosshair", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Reticle", "baseSize": 0, "pixelsPerRadian": 1000}]})");
  range.Frames(1);
  WeaponUnit& pistol = range.Unit(WeaponRange::pistol);
  pistol.zoomFieldOfView = 30.0f;
  range.WaitUntilReady();
  const auto size = [&] { return range.Find("Crosshair")->GetComponent<engine::RectTransform>()->sizeDelta.x; };
  range.Frames(2);
  EXPECT_NEAR(size(), pistol.CurrentSpread() * 1000.0f, 0.5f) << "from the hip";
  range.input->zoomHold = true;
  range.RunFor(0.5f);
  ASSERT_FLOAT_EQ(engine::Camera::Main(range.engine.world())->fieldOfView, 30.0f);
  const float zoom = std::tan(glm::radians(30.0f)) / std::tan(glm::radians(15.0f));  // base view 60 degrees
  EXPECT_NEAR(size(), pistol.CurrentSpread() * 1000.0f * zoom, 0.5f) << "the narrowed view magnifies the cone";
}

// Shots fired one at a time (the spread that quick shots add has died away) at a wall: each
// leaves within the cone of its accuracy round the view, a narrower one with the sights up, a
// wider one on the move, and fills most of it.
TEST(WeaponSpread, ShotsLeaveWithinTheConeOfTheAccuracyNarrowerAimedWiderMoving) {
  struct Case {
    const char* what;
    bool aimed;
    float moving;
    float cone;  // as a share of the gun's accuracy
  };
  constexpr float accuracy = 0.05f;
  for (const Case& c : {Case{"from the hip", false, 0.0f, 1.0f}, Case{"aimed", true, 0.0f, 0.4f},
                        Case{"running", false, 1.0f, 1.6f}}) {
    SCOPED_TRACE(c.what);
    WeaponRange range(testing_support::BoxEntry("Wall", {0.0f, 1.6f, 20.0f}, {60.0f, 60.0f, 1.0f}));
    float widest = 0.0f;
    int shots = 0;
    WeaponUnit::hooks().hitResolved = [&](WeaponUnit&, const physics::RaycastHit&, const engine::Vector3& direction,
                                          bool) {
      const engine::Vector3 view = engine::Camera::Main(range.engine.world())->transform().forward();
      widest = std::max(widest, std::acos(std::clamp(glm::dot(glm::normalize(direction), view), -1.0f, 1.0f)));
      ++shots;
    };
    range.Frames(1);
    WeaponUnit& pistol = range.Unit(WeaponRange::pistol);
    pistol.shotSpread = accuracy;
    pistol.zoomSpreadFactor = 0.4f;
    range.input->zoomHold = c.aimed;
    range.input->moveY = c.moving;
    range.WaitUntilReady();
    range.RunFor(0.5f);
    ASSERT_EQ(pistol.aimAmount(), c.aimed ? 1.0f : 0.0f);
    for (int shot = 0; shot < 40; ++shot) {
      pistol.bulletsLeft = 12;
      pistol.Fire();
      range.RunFor(0.6f);
    }
    EXPECT_EQ(shots, 40);
    EXPECT_LE(widest, accuracy * c.cone * 1.05f);
    EXPECT_GT(widest, accuracy * c.cone * 0.7f) << "the shots fill their cone";
  }
}
