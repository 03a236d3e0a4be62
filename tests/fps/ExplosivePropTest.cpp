/*
 * Barrels are set off beside soldiers, a player, crates, walls and other barrels, and the damage,
 * push, noise and model swap are checked. Most of a blast happens inside the Detonate call, so
 * results are read straight after it; only a chain to other barrels needs the engine to run on.
 * The damage share is 200 * (1 - distance / 4), measured to the nearest point of a collider, so it
 * reaches zero at 4 m. ExplosiveProp's hook slots and the noise listeners are shared by all props
 * rather than owned by one barrel, so a test that adds a listener removes it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fps/Noise.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/fps/DamageFixture.h"

namespace damage_testing {
namespace {

using engine::Vector3;

// One hit on a fresh barrel of 50 hit points, with the state the damaged slot must find while it
// runs.
struct DamageCase {
  const char* name;
  float amount;
  float hitPointsSeen;  // by the slot
  bool detonatedSeen;
};

class DamagedSlotTest : public DamageTest, public ::testing::WithParamInterface<DamageCase> {};

// The slot copies the prop's state during the call, because reading it after ApplyDamage would not
// show the order of the steps. Comparing the whole vector also proves that the slot ran exactly
// once.
TEST_P(DamagedSlotTest, TheDamagedSlotComesLastAfterTheHitPointsAndTheDetonationStart) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  std::vector<float> seen;
  bool detonated = false;
  fps::ExplosiveProp::hooks().damaged = [&](fps::ExplosiveProp& prop, float amount) {
    seen.push_back(amount);
    seen.push_back(prop.hitPoints);
    detonated = prop.detonated();
  };
  barrel->ApplyDamage(GetParam().amount);
  EXPECT_EQ(seen, (std::vector<float>{GetParam().amount, GetParam().hitPointsSeen}));
  EXPECT_EQ(detonated, GetParam().detonatedSeen);
}

// Reaching exactly zero already detonates, and hit points are not held at zero: 50 - 80 leaves
// -30. A hit of 0 still calls the slot. The names become test name suffixes, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ExplosiveProp, DamagedSlotTest,
                         ::testing::Values(DamageCase{"Wounded", 20.0f, 30.0f, false},
                                           DamageCase{"ExactlyToZero", 50.0f, 0.0f, true},
                                           DamageCase{"PastZero", 80.0f, -30.0f, true},
                                           DamageCase{"NoDamage", 0.0f, 50.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageTest, APropDetonatesOnceAndLeavesItsWreckWhateverDamageFollows) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  int blasts = 0;
  const int listening = fps::Noise::Listen([&](const fps::Noise::Event& event) {
    if (event.kind == fps::Noise::Kind::Explosion) ++blasts;
  });
  int damaged = 0;
  fps::ExplosiveProp::hooks().damaged = [&](fps::ExplosiveProp&, float) { ++damaged; };
  // The first 60 exceeds the barrel's 50 hit points and sets it off; the second hit and the direct
  // call must add no blast. Only the two hits count in `damaged`, as Detonate does not go through
  // that slot.
  barrel->ApplyDamage(60.0f);
  barrel->ApplyDamage(60.0f);
  barrel->Detonate();
  // The listener holds a reference to the local `blasts`, so it must be removed before the test
  // returns.
  fps::Noise::StopListening(listening);
  EXPECT_EQ(blasts, 1);
  EXPECT_EQ(damaged, 2) << "every damage reaches the slot";
  EXPECT_FALSE(barrel->intact->activeSelf());
  EXPECT_TRUE(barrel->wreck->activeSelf());
}

// The barrel's own collider is listed first and the floor comes before the soldier, whose box
// starts 1.75 m away. The wall, 9.9 m off, is outside the 4 m radius and must not appear.
TEST_F(DamageTest, ABlastLogsEveryColliderInItsRadiusNearestFirst) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  Soldier("Soldier", Vector3(2.0f, 0.0f, 0.0f));
  Box("FarWall", Vector3(10.0f, 1.0f, 0.0f), Vector3(0.2f, 2.0f, 4.0f));
  engine::LogCapture log;
  barrel->Detonate();
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines()) {
    if (line.starts_with("COLLIDERS: ")) lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"COLLIDERS: Barrel/Intact (BoxCollider)", "COLLIDERS: Floor (BoxCollider)",
                                             "COLLIDERS: Soldier (BoxCollider)",
                                             "COLLIDERS: Soldier/Head (SphereCollider)"}));
}

TEST_F(DamageTest, DamageFallsWithDistanceAndACharacterIsStruckOncePerBlast) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  fps::CharacterHealth* near = Soldier("Near", Vector3(1.25f, 0.0f, 0.0f));
  // With the usual 100 hit points the 150 share would take the soldier below zero; 1000 leaves
  // room to read it. The tolerance of 1 would expose a second strike through the head's collider.
  near->hitPoints = 1000.0f;
  fps::CharacterHealth* far = Soldier("Far", Vector3(0.0f, 0.0f, -3.15f));
  far->hitPoints = 1000.0f;
  // The box's near side is 4.25 m away, just past the 4 m reach, so the hit points stay at 100.
  fps::CharacterHealth* beyond = Soldier("Beyond", Vector3(4.5f, 0.0f, 0.0f));
  barrel->Detonate();
  // The nearest point of each body box is 1 m and 3 m from the centre: shares of 150 and 50.
  EXPECT_NEAR(near->hitPoints, 850.0f, 1.0f);
  EXPECT_NEAR(far->hitPoints, 950.0f, 1.0f);
  EXPECT_FLOAT_EQ(beyond->hitPoints, 100.0f);
  EXPECT_TRUE(near->lastHit().explosion);
}

TEST_F(DamageTest, TheBlastHurtsThePlayerOnce) {
  testing_support::EmptyHooks<fps::PlayerVitals> noPlayerHooks;
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  engine::GameObject* player = Object("Player", Vector3(0.0f, 1.0f, 2.4f));
  player->layer = 8;
  player->AddComponent<physics::CapsuleCollider>();
  // A second collider on the player, there so that damage dealt per collider instead of per player
  // would show as a larger loss.
  Object("Eyes", Vector3(0.0f, 0.6f, 0.0f), player)->AddComponent<physics::SphereCollider>()->radius = 0.2f;
  auto* vitals = player->AddComponent<fps::PlayerVitals>();
  engine.Frames(1);
  barrel->Detonate();
  // The capsule (radius 0.5) comes within 1.9 m of the centre: a share of 105.
  EXPECT_NEAR(vitals->hitPoints, 100.0f - 105.0f, 1.0f);
}

// The two soldiers stand 2 m either side of the barrel, so the wall is the only difference between
// them. It spans z from -1.5 to 1.5, and the line to the crate at (2, 1) crosses it near z = 0.5,
// so the crate is covered too.
TEST_F(DamageTest, AWallShieldsWhatIsBehindItFromTheBlast) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  fps::CharacterHealth* open = Soldier("Open", Vector3(-2.0f, 0.0f, 0.0f), 0);
  fps::CharacterHealth* sheltered = Soldier("Sheltered", Vector3(2.0f, 0.0f, 0.0f), 0);
  Box("Wall", Vector3(1.0f, 1.5f, 0.0f), Vector3(0.2f, 3.0f, 3.0f));
  physics::Rigidbody* crate = Body(&Box("Crate", Vector3(2.0f, 0.25f, 1.0f), Vector3(0.5f))->gameObject());
  FixedSteps(1);
  barrel->Detonate();
  EXPECT_LT(open->hitPoints, 100.0f);
  EXPECT_FLOAT_EQ(sheltered->hitPoints, 100.0f);
  EXPECT_NEAR(glm::length(crate->velocity()), 0.0f, 0.01f) << "not pushed through the wall";
}

// Velocity is read with no step after the blast, so the push must act at once. It has an upward
// part even though the crate rests on the floor.
TEST_F(DamageTest, ABlastPushesTheBodiesItReachesAwayFromIt) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  physics::Rigidbody* crate = Body(&Box("Crate", Vector3(2.0f, 0.25f, 0.0f), Vector3(0.5f))->gameObject());
  FixedSteps(1);
  barrel->Detonate();
  EXPECT_GT(crate->velocity().x, 1.0f);
  EXPECT_GT(crate->velocity().y, 0.0f);
}

// Both soldiers are built without heads, so each offers one collider and the slot must be called
// exactly once, for the one on layer 13. At 1.75 m the share is 200 * (1 - 1.75 / 4) = 112.5.
TEST_F(DamageTest, TheNpcBlastSlotReplacesCharacterDamageOnlyOnTheNonPlayerCharacterLayer) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  fps::CharacterHealth* npc = Soldier("Npc", Vector3(2.0f, 0.0f, 0.0f), 13, false);
  fps::CharacterHealth* target = Soldier("Target", Vector3(-2.0f, 0.0f, 0.0f), 0, false);
  std::vector<std::string> slotCalls;
  fps::ExplosiveProp::hooks().npcBlast = [&](fps::ExplosiveProp& prop, engine::Collider& collider,
                                             const physics::RaycastHit& reached, float amount) {
    EXPECT_EQ(&prop, barrel);
    EXPECT_EQ(reached.collider, &collider);
    EXPECT_NEAR(amount, 200.0f * (1.0f - reached.distance / 4.0f), 0.01f);
    slotCalls.push_back(collider.gameObject().name);
  };
  barrel->Detonate();
  EXPECT_EQ(slotCalls, std::vector<std::string>{"Npc"});
  EXPECT_FLOAT_EQ(npc->hitPoints, 100.0f) << "the slot stood in for the framework's damage";
  EXPECT_LT(target->hitPoints, 100.0f) << "other layers keep the framework's damage";
}

TEST_F(DamageTest, TheNpcBlastSlotCanStillAskForTheFrameworksDamage) {
  fps::ExplosiveProp* barrel = Barrel("Barrel", Vector3(0.0f));
  fps::CharacterHealth* npc = Soldier("Npc", Vector3(1.25f, 0.0f, 0.0f));
  fps::ExplosiveProp::hooks().npcBlast = [](fps::ExplosiveProp& prop, engine::Collider& collider,
                                            const physics::RaycastHit&, float amount) {
    // Handing the share back through DamageCharacter keeps the once-per-blast rule: 100 - 150
    // leaves -50, with nothing more taken for the head.
    prop.DamageCharacter(collider, amount);
  };
  barrel->Detonate();
  // Body and head both in reach: struck once, by the nearer share.
  EXPECT_NEAR(npc->hitPoints, 100.0f - 150.0f * 1.0f, 1.0f);
}

// The third barrel's near side is 2.7 m from the first, within the 4 m reach, yet it must wait its
// turn behind the second. Gaps below 0.3 s put the last blast before 0.9 s, so running 1.5 s
// covers the chain.
TEST_F(DamageTest, ABarrelChainGoesOffAsARipple) {
  std::vector<fps::ExplosiveProp*> barrels;
  for (int i = 0; i < 4; ++i) barrels.push_back(Barrel("Barrel" + std::to_string(i), Vector3(1.5f * i, 0.0f, 0.0f)));
  std::vector<std::string> order;
  std::vector<double> times;
  const int listening = fps::Noise::Listen([&](const fps::Noise::Event& event) {
    // The cast is made without looking at the event's kind, which holds only while barrels are the
    // sole source of noise in this scene.
    const auto* prop = static_cast<const fps::ExplosiveProp*>(event.source);
    order.push_back(prop->gameObject().name);
    times.push_back(engine::Time::timeAsDouble());
  });
  barrels[0]->Detonate();
  EXPECT_EQ(order.size(), 1u) << "its neighbours wait for the fire to reach them";
  engine.RunFor(1.5f);
  fps::Noise::StopListening(listening);
  EXPECT_EQ(order, (std::vector<std::string>{"Barrel0", "Barrel1", "Barrel2", "Barrel3"}));
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 0.1) << "one after the other, " << order[i];
    EXPECT_LT(times[i] - times[i - 1], 0.3) << order[i];
  }
  for (fps::ExplosiveProp* barrel : barrels) EXPECT_TRUE(barrel->wreck->activeSelf());
}

TEST_F(DamageTest, ARemovedPropNoLongerDetonatesNorTakesAChainOnItsWay) {
  fps::ExplosiveProp* first = Barrel("First", Vector3(0.0f));
  fps::ExplosiveProp* defused = Barrel("Mine", Vector3(1.5f, 0.0f, 0.0f));
  // The model and the object are taken now because `defused` must not be used once it is
  // destroyed. Only the component goes; the object and its intact model stay, and a model still
  // active shows that no detonation happened.
  engine::Handle<engine::GameObject> mineModel = defused->intact.Get();
  engine::GameObject& mine = defused->gameObject();
  first->Detonate();  // the chain is on its way to the mine...
  engine::Destroy(defused);  // ...when the mine loses its ExplosiveProp, at the end of the frame
  FixedSteps(1);
  EXPECT_EQ(mine.GetComponent<fps::ExplosiveProp>(), nullptr);
  engine.RunFor(1.0f);
  EXPECT_TRUE(mineModel->activeSelf()) << "still intact";

  // Later blasts find nothing to set off there either.
  fps::ExplosiveProp* second = Barrel("Second", Vector3(3.0f, 0.0f, 0.0f));
  // The second barrel is also 1.5 m from the mine, the spacing at which a live barrel joins a
  // chain within 0.3 s, so a second of running is long enough to show that nothing follows.
  second->Detonate();
  engine.RunFor(1.0f);
  EXPECT_TRUE(mineModel->activeSelf());
}

}  // namespace
}  // namespace damage_testing
