// The soldiers' rifle on its own: spread as the aim is held and the target moves, bursts at the
// fire rate, damage to the player, walls that stop rounds, and what a shot shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/fps/NpcGun.h"
#include "platform/fps/Particles.h"
#include "platform/fps/PlayerVitals.h"
#include "tests/fps/NpcFixture.h"
#include "tests/support/EmptyHooks.h"

namespace {

using engine::Vector3;
using nav_testing::Box;
using nav_testing::NavScene;
using npc_testing::Player;

// A gun on a post (no soldier's mind) at the origin, its muzzle 1.45 m up, facing the player
// 10 m along +Z, with `fields` (comma-led) and `objects` between them.
std::string Range(const std::string& fields, const std::string& objects = "") {
  return objects + Player({0, 0, 10}) + R"(, {"name": "Post", "layer": 13, "components": [
      {"type": "NpcGun", "muzzle": "muzzle", "muzzleFlash": "flash")" +
         fields + R"(}],
     "children": [{"id": "muzzle", "name": "Muzzle", "transform": {"position": [0, 1.45, 0]}},
                  {"id": "flash", "name": "Flash", "active": false}]})";
}

const Vector3 chest(0, 1.25f, 10);

TEST(NpcGun, TheSpreadTightensAsTheAimIsHeldAndWidensWhileTheTargetMoves) {
  struct Case {
    const char* name;
    std::string fields;
    float heldSeconds;
    float targetSpeed;  // metres a second across the aim
    float spread;
  };
  const std::vector<Case> cases = {
      {"a fresh aim", "", 0.05f, 0.0f, 7.0f},
      {"half the aim time", "", 1.25f, 0.0f, 4.75f},
      {"held long", "", 4.0f, 0.0f, 2.5f},
      {"a target running across", "", 4.0f, 3.0f, 2.5f + 3.0f * 0.8f},
      {"twice as accurate", R"(, "accuracy": 2)", 4.0f, 0.0f, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavScene scene(Range(c.fields));
    auto* gun = scene.Get<fps::NpcGun>("Post");
    scene.engine.Frames(1);
    const int frames = static_cast<int>(c.heldSeconds * 60.0f);
    for (int frame = 0; frame <= frames; ++frame) {
      gun->Aim(chest + Vector3(c.targetSpeed * static_cast<float>(frame) / 60.0f, 0, 0));
      scene.engine.Frames(1);
    }
    EXPECT_NEAR(gun->Spread(), c.spread, 0.1f);
    gun->Lower();
    EXPECT_FALSE(gun->aiming());
    gun->Aim(chest);
    EXPECT_NEAR(gun->Spread(), gun->wideSpread / gun->accuracy, 1e-4f) << "lowered, the aim starts wide again";
  }
}

TEST(NpcGun, FiresBurstsAtItsRateDamagingThePlayerUnlessAWallStopsTheRounds) {
  testing_support::EmptyHooks<fps::PlayerVitals> none;
  const std::string exact = R"(, "wideSpread": 0, "tightSpread": 0, "fireRate": 10, "burstMin": 3, "burstMax": 3,
                                "burstPause": 1, "damage": 7)";
  struct Case {
    const char* name;
    std::string objects;
    float damagePerRound;
  };
  const std::vector<Case> cases = {
      {"in the open", "", 7.0f},
      {"behind a wall", Box("Wall", {0, 1.5f, 5}, {4, 3, 0.3f}), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavScene scene(Range(exact, c.objects));
    auto* gun = scene.Get<fps::NpcGun>("Post");
    auto* player = scene.Get<fps::PlayerVitals>("Player");
    scene.engine.Frames(1);
    std::vector<double> rounds;
    bool flashShown = false;
    for (int frame = 0; frame < 120; ++frame) {
      gun->Aim(chest);
      if (gun->Fire()) rounds.push_back(engine::Time::timeAsDouble());
      flashShown = flashShown || scene.Find("Post/Flash")->activeSelf();
      scene.engine.Frames(1);
    }
    // Three rounds 0.1 s apart, then a pause of 0.7 to 1.3 s before the next three.
    ASSERT_GE(rounds.size(), 4u);
    EXPECT_LE(rounds.size(), 6u);
    EXPECT_NEAR(rounds[1] - rounds[0], 0.1, 0.02);
    EXPECT_NEAR(rounds[2] - rounds[1], 0.1, 0.02);
    EXPECT_GE(rounds[3] - rounds[2], 0.1 + 0.7 - 0.02);
    EXPECT_LE(rounds[3] - rounds[2], 0.1 + 1.3 + 0.02);
    EXPECT_FLOAT_EQ(player->hitPoints, 1000.0f - c.damagePerRound * static_cast<float>(rounds.size()));
    EXPECT_TRUE(flashShown);
    EXPECT_FALSE(scene.Find("Post/Flash")->activeSelf()) << "the flash is gone between shots";
  }
}

TEST(NpcGun, HoldsFireWithoutAnAimOrBeyondItsRange) {
  NavScene scene(Range(R"(, "range": 8)"));
  auto* gun = scene.Get<fps::NpcGun>("Post");
  scene.engine.Frames(1);
  EXPECT_FALSE(gun->Fire()) << "never aimed";
  gun->Aim(chest);
  EXPECT_FALSE(gun->Fire()) << "the player is 10 m off, the gun reaches 8";
  gun->Aim({0, 1.25f, 6});
  EXPECT_TRUE(gun->Fire());
  EXPECT_GT(fps::Particles::LiveCount(), 0) << "a flash and a tracer";
}

}  // namespace
