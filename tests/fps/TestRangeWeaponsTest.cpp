// The test range's pieces for the weapons: a board that shots go through into the soldier
// behind it, and a concrete block that stops them.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/World.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/support/EmptyHooks.h"
#include "tests/support/TestEngine.h"

TEST(TestRangeWeapons, TheAssaultRiflesShotGoesThroughTheBoardButNotTheBlock) {
  testing_support::EmptyHooks<fps::WeaponUnit> noWeaponHooks;
  testing_support::EmptyHooks<fps::CharacterHealth> noHealthHooks;
  testing_support::TestEngine engine;
  engine->scenes().LoadSceneNow("TestRange", engine.world());
  engine.RunFor(0.5f);
  fps::WeaponUnit& rifle = *engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>()->UnitAt(3);

  struct Case {
    const char* cover;
    float x, z;          // where the shooter stands, looking north at chest height
    const char* behind;  // the soldier the second ray reaches, or null
  };
  const Case cases[] = {{"Weapons/Board", -8, 8, "SoldierBehindBoard"}, {"Weapons/ConcreteBlock", -12, 16, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cover);
    const engine::Vector3 direction(0, 0, 1);
    const fps::ShotPath path = fps::TraceShot({c.x, 1.2f, c.z}, direction, rifle.range, rifle.penetration);
    ASSERT_TRUE(path.first);
    EXPECT_EQ(path.first->gameObject, engine.world().FindByPath(c.cover));
    if (!c.behind) {
      EXPECT_FALSE(path.second);
      continue;
    }
    ASSERT_TRUE(path.second);
    engine::GameObject* soldier = fps::CharacterOf(*path.second->gameObject);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->name, c.behind);
    rifle.HitObject(*path.second, direction, true);
    EXPECT_NEAR(soldier->GetComponent<fps::CharacterHealth>()->hitPoints, 100.0f - rifle.damage * rifle.penetrationDamage,
                1e-3f)
        << "the torso's multiplier is 1";
  }
}
