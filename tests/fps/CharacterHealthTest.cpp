/*
 * Damages soldiers directly, through a body part or by a blast, then checks hit points, the
 * recorded hit and what death leaves behind. A lethal hit runs the dying hook first, then releases
 * stuck arrows, brings out the ragdoll and requests the soldier's destruction, all within the
 * damage call. The soldier itself disappears only when a step is run, so tests read it straight
 * after the hit and hold handles to whatever they check later. Ragdoll tests look at velocities
 * before the first step to see the push alone, and at positions after many steps to see how the
 * body came to rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/fps/Arrow.h"
#include "platform/physics/ConeTwistJoint.h"
#include "tests/fps/DamageFixture.h"

namespace damage_testing {
namespace {

using engine::Vector3;

const Vector3 forward{0.0f, 0.0f, 1.0f};

// One way of hurting a soldier who starts with 100 hit points, and what should be left. The part
// is empty when the damage is given to the character directly rather than through a body part.
struct RelayCase {
  const char* what;
  bool throughHead;
  bool explosion;
  float amount;
  float hitPointsLeft;
  const char* part;
};

class RelayTest : public DamageTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTest, DamageReachesTheCharacterThroughItsPartsWithTheirMultiplier) {
  const RelayCase& c = GetParam();
  fps::CharacterHealth* soldier = Soldier("Soldier", Vector3(0.0f));
  if (c.throughHead) {
    soldier->gameObject().Find("Head")->GetComponent<fps::BodyPart>()->ApplyDamage(c.amount, forward, Vector3(0.0f),
                                                                                   nullptr, true, c.explosion);
  } else {
    soldier->ApplyDamage(c.amount, forward, Vector3(0.0f), nullptr, true, c.explosion);
  }
  // A shot of 20 on the head counts three times, 100 - 60 = 40, while a blast of 20 there counts
  // once and leaves 80.
  EXPECT_FLOAT_EQ(soldier->hitPoints, c.hitPointsLeft);
  EXPECT_EQ(soldier->lastHit().part, c.part);
  EXPECT_EQ(soldier->lastHit().explosion, c.explosion);
}

// The generated names must differ from each other and hold only letters and digits: BodyShot,
// HeadShot and HeadBlast.
INSTANTIATE_TEST_SUITE_P(
    CharacterHealth, RelayTest,
    ::testing::Values(RelayCase{"body", false, false, 30.0f, 70.0f, ""},
                      RelayCase{"head shot, times 3", true, false, 20.0f, 40.0f, "Head"},
                      RelayCase{"blast on the head, as it comes", true, true, 20.0f, 80.0f, "Head"}),
    [](const auto& info) { return std::string(info.param.throughHead ? "Head" : "Body") +
                                  (info.param.explosion ? "Blast" : "Shot"); });

TEST_F(DamageTest, DamageThatIsNoDamageOrComesAfterDeathChangesNothing) {
  fps::CharacterHealth* soldier = Soldier("Soldier", Vector3(0.0f));
  // NaN needs its own case because each ordered comparison with it is false, so a plain "amount <=
  // 0" check would let it through.
  for (float amount : {0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN()}) {
    soldier->ApplyDamage(amount, forward, Vector3(0.0f), nullptr, true, false);
  }
  EXPECT_FLOAT_EQ(soldier->hitPoints, 100.0f);
  // A time below zero means that no hit has been recorded, so ignored damage must not touch the
  // last hit either.
  EXPECT_LT(soldier->lastHit().time, 0.0);

  int deaths = 0;
  fps::CharacterHealth::hooks().dying = [&](fps::CharacterHealth&) { ++deaths; };
  // Exactly 100 brings the hit points to zero, which already counts as death. The further hit and
  // the direct Die must then neither run the hook again nor take the hit points below zero.
  soldier->ApplyDamage(100.0f, forward, Vector3(0.0f), nullptr, true, false);
  soldier->ApplyDamage(50.0f, forward, Vector3(0.0f), nullptr, true, false);
  soldier->Die();
  EXPECT_EQ(deaths, 1);
  EXPECT_FLOAT_EQ(soldier->hitPoints, 0.0f);
}

// A soldier with an arrow stuck in it and a ragdoll to fall as.
class DeathTest : public DamageTest {
 protected:
  DeathTest() {
    soldier = Soldier("Soldier", Vector3(0.0f, 0.0f, 5.0f));
    soldier->deadReplacement = RagdollTemplate();
    engine::GameObject* shaft = Object("Arrow", Vector3(0.0f, 1.2f, 0.0f), &soldier->gameObject());
    // Kinematic and a trigger is how the arrow stays stuck in the body; death has to undo both so
    // that it can fall and collide.
    shaft->AddComponent<physics::Rigidbody>()->isKinematic = true;
    auto* box = shaft->AddComponent<physics::BoxCollider>();
    box->size = Vector3(0.02f, 0.02f, 0.6f);
    box->isTrigger = true;
    arrow = shaft->AddComponent<fps::Arrow>();
  }

  // Call this only after a death that made a ragdoll, since the pointer is followed without a
  // check.
  std::vector<physics::Rigidbody*> Bodies() const {
    return soldier->ragdoll()->GetComponentsInChildren<physics::Rigidbody>();
  }

  fps::CharacterHealth* soldier;
  fps::Arrow* arrow;
};

TEST_F(DeathTest, TheDyingSlotRunsBeforeAnyDeathStep) {
  std::vector<std::string> seen;
  // The hook notes the name, then adds an entry for each death step that has already happened. A
  // list holding just "Soldier" therefore proves both that it ran once and that it ran first.
  fps::CharacterHealth::hooks().dying = [&](fps::CharacterHealth& dying) {
    seen.push_back(dying.gameObject().name);
    if (dying.ragdoll()) seen.push_back("ragdoll already there");
    if (arrow->falling || arrow->gameObject().parent() == nullptr) seen.push_back("arrow already released");
    if (dying.gameObject().IsDestroyRequested()) seen.push_back("already being destroyed");
  };
  soldier->ApplyDamage(150.0f, forward, Vector3(0.0f), nullptr, true, false);
  EXPECT_EQ(seen, std::vector<std::string>{"Soldier"});

  // Then the death steps: the arrow drops as a pickup, the ragdoll stands in, the soldier goes.
  EXPECT_TRUE(arrow->falling);
  EXPECT_EQ(arrow->gameObject().parent(), nullptr);
  EXPECT_EQ(arrow->gameObject().tag, "Usable");
  EXPECT_FALSE(arrow->rigidbody()->isKinematic);
  EXPECT_FALSE(arrow->boxCollider()->isTrigger);
  ASSERT_NE(soldier->ragdoll(), nullptr);
  EXPECT_TRUE(soldier->ragdoll()->activeInHierarchy());
  EXPECT_EQ(soldier->ragdoll()->transform.position(), Vector3(0.0f, 0.0f, 5.0f));
  // The soldier is still there when the damage call returns, so a handle can be taken now; it
  // turns empty once the step has carried out the destruction.
  engine::Handle<engine::GameObject> gone = &soldier->gameObject();
  FixedSteps(1);
  EXPECT_FALSE(gone);
}

TEST_F(DeathTest, TheRagdollsBodiesAreNamedAfterThePartsJointedAndFallWithTheShot) {
  soldier->ApplyDamage(150.0f, forward, Vector3(0.0f), nullptr, true, false);
  engine::GameObject* ragdoll = soldier->ragdoll();
  std::vector<std::string> names;
  for (physics::Rigidbody* body : ragdoll->GetComponentsInChildren<physics::Rigidbody>()) {
    names.push_back(body->gameObject().name);
  }
  // The comparison covers order as well as names, so it also fixes the order in which the bodies
  // are found in the ragdoll.
  EXPECT_EQ(names, (std::vector<std::string>{"Chest", "Head", "LeftThigh", "RightThigh"}));
  physics::Rigidbody* chest = ragdoll->Find("Chest")->GetComponent<physics::Rigidbody>();
  // No step has run yet, so this speed is the push given at death, untouched by gravity or the
  // joints.
  EXPECT_GT(chest->velocity().z, 3.0f) << "pushed along the shot";

  engine::Handle<engine::GameObject> held = ragdoll;
  FixedSteps(1);
  for (auto* joint : held->GetComponentsInChildren<physics::ConeTwistJoint>()) EXPECT_TRUE(joint->joined());

  // Four seconds on it lies still on the floor, beyond where it stood, in one piece.
  FixedSteps(200);
  for (auto* body : held->GetComponentsInChildren<physics::Rigidbody>()) {
    EXPECT_LT(glm::length(body->velocity()), 0.1f) << body->gameObject().name;
  }
  // The soldier stood at z = 5, so passing 5.3 means the chest came down at least 0.3 m further
  // along the shot.
  const Vector3 chestAt = held->Find("Chest")->transform.position();
  EXPECT_LT(chestAt.y, 0.4f) << "fallen over";
  EXPECT_GT(chestAt.z, 5.3f) << "the way the shot pushed";
  EXPECT_LT(glm::distance(held->Find("Head")->transform.position(), chestAt), 0.7f) << "the head stays on";
}

TEST_F(DamageTest, AHeadShotTopplesTheWholeBodyNotTheHeadAlone) {
  fps::CharacterHealth* target = Soldier("Target", Vector3(0.0f, 0.0f, 5.0f), 13, true);
  target->deadReplacement = RagdollTemplate();
  auto* head = target->gameObject().Find("Head")->GetComponent<fps::BodyPart>();
  // Tripled by the head, 100 is far more than the soldier has, so this single shot kills.
  head->ApplyDamage(100.0f, forward, Vector3(0.0f), nullptr, true, false);
  ASSERT_NE(target->ragdoll(), nullptr);
  const auto speed = [&](const char* part) {
    return target->ragdoll()->Find(part)->GetComponent<physics::Rigidbody>()->velocity().z;
  };
  // Speeds are read before any step, so the thighs can only move because the push was shared out
  // at death, not because the joints dragged them along.
  EXPECT_GT(speed("Head"), 3.0f) << "the part struck the hardest";
  EXPECT_GT(speed("LeftThigh"), 0.3f) << "the rest goes with the shot";
  EXPECT_GT(speed("Chest"), 1.5f * speed("LeftThigh")) << "the top faster: it topples about the feet";
}

// A template of the soldier's own (under him, as a prefab carries it) becomes the ragdoll itself,
// brought out before he goes; one kept elsewhere is copied and stays a template.
TEST_F(DamageTest, TheRagdollIsTheSoldiersOwnTemplateBroughtOutOrACopyOfAnother) {
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "his own" : "kept elsewhere");
    fps::CharacterHealth* soldier = Soldier(own ? "Owner" : "Borrower", Vector3(2.0f, 0.0f, 5.0f));
    engine::Transform& stance = soldier->gameObject().transform;
    stance.localRotation = engine::EulerDegrees(Vector3(0.0f, 90.0f, 0.0f));
    stance.localScale = Vector3(1.1f);
    engine::GameObject* ragdollTemplate = RagdollTemplate();
    if (own) ragdollTemplate->SetParent(&soldier->gameObject());
    soldier->deadReplacement = ragdollTemplate;
    // Measured after the template has been given its parent, since the soldier's scale of 1.1 may
    // then be part of it.
    const Vector3 templateScale = ragdollTemplate->transform.lossyScale();
    engine::Handle<engine::GameObject> heldTemplate = ragdollTemplate;
    engine::Handle<engine::GameObject> heldSoldier = &soldier->gameObject();

    soldier->Die();
    engine::Handle<engine::GameObject> ragdoll = soldier->ragdoll();
    ASSERT_TRUE(ragdoll);
    // His own template must be the very object that becomes the ragdoll; one kept elsewhere must
    // yield a different object.
    EXPECT_EQ(ragdoll.Get() == ragdollTemplate, own);
    // Standing at the root keeps the ragdoll from being destroyed together with the soldier.
    EXPECT_EQ(ragdoll->parent(), nullptr);
    EXPECT_TRUE(ragdoll->activeInHierarchy());
    EXPECT_LT(glm::distance(ragdoll->transform.position(), Vector3(2.0f, 0.0f, 5.0f)), 1e-5f);
    EXPECT_NEAR(ragdoll->transform.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(ragdoll->transform.lossyScale().x, templateScale.x, 1e-5f) << "scaled as the template stood";
    FixedSteps(1);
    EXPECT_FALSE(heldSoldier);
    EXPECT_TRUE(ragdoll) << "it outlives the soldier";
    ASSERT_TRUE(heldTemplate);
    // Brought out, his own template is now active; the borrowed one must stay switched off, ready
    // to be copied again.
    EXPECT_EQ(heldTemplate->activeSelf(), own);
  }
}

TEST_F(DeathTest, ABlastThrowsEveryBodyAwayAndUp) {
  // The direction is zero, so the push has to come from the blast's point at z = 3. The soldier
  // stands at z = 5, which makes "away" +Z.
  soldier->ApplyDamage(150.0f, Vector3(0.0f), Vector3(0.0f, 0.0f, 3.0f), nullptr, false, true);
  for (physics::Rigidbody* body : Bodies()) {
    EXPECT_GT(body->velocity().z, 2.0f) << body->gameObject().name;
    EXPECT_GT(body->velocity().y, 1.0f) << body->gameObject().name;
  }
}

TEST_F(DamageTest, WithoutARagdollTheCharacterIsSimplyRemoved) {
  fps::CharacterHealth* soldier = Soldier("Soldier", Vector3(0.0f));
  engine::Handle<engine::GameObject> held = &soldier->gameObject();
  soldier->Die();
  // Still readable here because Die only requests the removal, which the next step carries out.
  EXPECT_EQ(soldier->ragdoll(), nullptr);
  FixedSteps(1);
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace damage_testing
