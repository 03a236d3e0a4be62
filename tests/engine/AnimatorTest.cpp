/*
 * Builds small scenes on a simulated engine, drives their animators through states and parameters,
 * and reads back state names, state time and joint positions. The first fixture gives an animator
 * bare state names and no model, so its tests cover state choice, logging and timing. The second
 * uses the soldier model and controller, and measures the pose itself by turning the animator's
 * current pose into joint matrices. Both fixtures leave ownership of the objects with the engine's
 * world, and poses and state times change as the tests run frames.
 */
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SkeletonPose.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"

using engine::Animator;

namespace {

// Without a controller or a mesh the animator has names alone, so these tests don't depend on any
// model or clip.
class AnimatorTest : public ::testing::Test {
 protected:
  // A soldier with the states "Idle", "Run" and "Die".
  Animator& Soldier(const engine::Json& extraFields = engine::Json::object()) {
    engine::Json component = {{"type", "Animator"}, {"states", {"Idle", "Run", "Die"}}};
    // Extra fields overwrite the ones above when the names match, so a test can replace the state
    // list as well as add a speed or a default state.
    component.update(extraFields);
    engine::BuiltScene built = engine::BuildScene(
        {{"objects", {{{"name", "Squad"}, {"children", {{{"name", "Soldier"}, {"components", {component}}}}}}}}},
        "animator test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    return *engine.world().FindByPath("Squad/Soldier")->GetComponent<Animator>();
  }

  testing_support::TestEngine engine;
};

}  // namespace

TEST_F(AnimatorTest, WakesInItsDefaultState) {
  // An empty default quietly falls back to the first state in the list. An unknown one falls back
  // the same way but is logged: "Swim" gives "Idle" and a log line.
  struct Case {
    const char* defaultState;
    const char* expected;
    bool logged;
  };
  for (const Case& c : {Case{"Run", "Run", false}, Case{"", "Idle", false}, Case{"Swim", "Idle", true}}) {
    SCOPED_TRACE(c.defaultState);
    engine::LogCapture log;
    // The soldier of the previous case goes first, otherwise two objects would share the path
    // "Squad/Soldier" and the lookup could return the old one.
    engine.world().DestroyScene();
    EXPECT_EQ(Soldier({{"defaultState", c.defaultState}}).currentState(), c.expected);
    EXPECT_EQ(log.Contains("Animator on \"Squad/Soldier\": default state \"Swim\""), c.logged);
  }
}

TEST_F(AnimatorTest, PlaysKnownStatesAndLogsUnknownOnesWithoutChange) {
  Animator& animator = Soldier();
  animator.Play("Die");
  EXPECT_TRUE(animator.IsInState("Die"));
  EXPECT_FALSE(animator.IsInState("Idle"));

  // Capturing starts after the valid Play, so the single line expected below has to come from the
  // unknown state.
  engine::LogCapture log;
  animator.Play("Fly");
  EXPECT_EQ(animator.currentState(), "Die");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Animator on \"Squad/Soldier\": no state \"Fly\"");

  animator.gameObject().SendMessage("Play", std::string("Run"));
  EXPECT_EQ(animator.currentState(), "Run") << "Play is callable by name";
}

TEST_F(AnimatorTest, StateTimeRunsOnGameTimeTimesSpeed) {
  Animator& animator = Soldier({{"speed", 2.0}});
  animator.Play("Run");
  // Half a second of game time at speed 2 makes 0.5 × 2 = 1 second of state time.
  engine.RunFor(0.5f);
  EXPECT_NEAR(animator.stateTime(), 1.0f, 1e-3f);
  animator.Play("Run");
  EXPECT_NEAR(animator.stateTime(), 1.0f, 1e-3f) << "playing the current state keeps it going";
  // With game time standing still, another half second of frames adds 0 × 2 = 0, and the state
  // stays at 1 second.
  engine::Time::SetTimeScale(0.0f);
  engine.RunFor(0.5f);
  EXPECT_NEAR(animator.stateTime(), 1.0f, 1e-3f);
  animator.Play("Die");
  EXPECT_EQ(animator.stateTime(), 0.0f);
}

TEST_F(AnimatorTest, AStatePlayedBeforeTheObjectWokeStands) {
  engine::GameObject* body = engine.world().CreateObject("Body");
  // Switched off before the component is added, so the animator can't wake until the object is
  // activated below. The states are filled in before Play because Play accepts just the names in
  // that list.
  body->SetActive(false);
  auto* animator = body->AddComponent<Animator>();
  animator->states = {"Idle", "Die"};
  animator->Play("Die");
  // Waking now would pick the first state, "Idle", if it did not respect the state already played.
  body->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Die");
}

namespace {

// A soldier with the shipped model and controller, on the simulated clock.
class SoldierAnimatorTest : public ::testing::Test {
 protected:
  // The mesh and the animator sit on the same object, and both name the soldier, which gives the
  // animator a model to pose.
  void SetUp() override {
    engine::BuiltScene built = engine::BuildScene(
        {{"objects",
          {{{"name", "Soldier"},
            {"components",
             {{{"type", "SkinnedMeshRenderer"}, {"mesh", "soldier"}},
              {{"type", "Animator"}, {"controller", "soldier"}}}}}}}},
        "soldier animator test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    animator = engine.world().FindByPath("Soldier")->GetComponent<Animator>();
  }

  // A joint's place in the model's space in the current pose.
  engine::Vector3 Joint(const char* name) {
    // The matrices are worked out afresh at each call, so two calls with a frame between them give
    // the joint's movement over that frame.
    std::vector<engine::Matrix4> joints;
    engine::JointMatrices(*animator->model(), animator->CurrentPose(), joints);
    // Column 3 of a joint's matrix is its translation. The name has to be a joint of the model,
    // since the index is used unchecked.
    return engine::Vector3(joints[static_cast<size_t>(animator->model()->FindJoint(name))][3]);
  }

  testing_support::TestEngine engine;
  Animator* animator = nullptr;
};

}  // namespace

// A foot on the ground moves backwards under the body exactly as fast as the body moves, at
// the clips' own speeds and beyond them, so a soldier moved at "Speed" does not slide.
TEST_F(SoldierAnimatorTest, PlantedFeetMoveBackAtTheSpeedTheBodyMoves) {
  for (const float speed : {1.4f, 3.6f, 5.0f}) {
    SCOPED_TRACE(speed);
    animator->SetFloat("Speed", speed);
    // A second at the new speed lets the gait settle before anything is measured.
    engine.RunFor(1.0f);
    float covered = 0.0f, seconds = 0.0f;
    // Ninety frames at 60 Hz are 1.5 seconds, enough to catch both feet on the ground.
    for (int frame = 0; frame < 90; ++frame) {
      const engine::Vector3 left = Joint("foot_l"), right = Joint("foot_r");
      engine.Frames(1);
      // Both ends of the step on the ground: the ankle at its standing height.
      for (const auto& [before, after] : {std::pair{left, Joint("foot_l")}, std::pair{right, Joint("foot_r")}}) {
        // A frame in which the foot lifts or lands has one end above the limit and is left out, as
        // its movement would spoil the average.
        if (before.y < 0.085f && after.y < 0.085f) {
          // The body faces +Z, so a planted foot moves towards −Z and the difference is positive.
          // At 1.4 m/s that is about 0.023 m a frame. When both feet stand, distance and time are
          // both counted twice, so the quotient still comes out as the speed.
          covered += before.z - after.z;
          seconds += testing_support::TestEngine::frame;
        }
      }
    }
    // Guards the division below, and keeps the test from passing when no foot was ever found on
    // the ground.
    ASSERT_GT(seconds, 0.1f) << "a foot stands for part of every stride";
    EXPECT_NEAR(covered / seconds, speed, speed * 0.06f);
  }
}

TEST_F(SoldierAnimatorTest, ParametersCrossfadeTheArmsWhileTheLegsKeepWalking) {
  animator->SetFloat("Speed", 1.4f);
  engine.RunFor(0.5f);
  const float carried = Joint("hand_r").y;
  animator->SetBool("Aiming", true);
  // The parameter takes effect when a frame runs, not inside SetBool.
  engine.Frames(1);
  EXPECT_TRUE(animator->IsInState("Aim"));
  EXPECT_TRUE(animator->IsInState("Locomotion")) << "the legs' layer is untouched";
  // Short enough to land inside the crossfade: the hand must be clear of both the carried and the
  // raised height by 0.03 m.
  engine.RunFor(0.08f);
  const float midway = Joint("hand_r").y;
  engine.RunFor(0.3f);
  const float raised = Joint("hand_r").y;
  EXPECT_GT(raised, carried + 0.2f) << "the rifle is at the shoulder";
  EXPECT_GT(midway, carried + 0.03f);
  EXPECT_LT(midway, raised - 0.03f) << "half way through the fade";

  // A trigger is used up by the transition it fires; the shot ends back in the aim.
  animator->SetTrigger("Fire");
  engine.Frames(1);
  EXPECT_TRUE(animator->IsInState("Fire"));
  EXPECT_FALSE(animator->GetBool("Fire"));
  engine.RunFor(0.4f);
  EXPECT_TRUE(animator->IsInState("Aim"));
  // Both changes arrive together, so the flinch has to play first and then leave for "Carry"
  // rather than return to "Aim".
  animator->SetTrigger("Hit");
  animator->SetBool("Aiming", false);
  engine.RunFor(1.0f);
  EXPECT_TRUE(animator->IsInState("Carry")) << "after the flinch, the rifle is carried again";
}

TEST_F(SoldierAnimatorTest, AStoppedOrDisabledAnimatorHoldsItsPoseAndPlayResumesIt) {
  animator->SetFloat("Speed", 3.6f);
  engine.RunFor(0.3f);
  // The second pass relies on the first having set the animator going again through Play.
  for (const bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "disabled" : "stopped");
    if (disable) {
      animator->SetEnabled(false);
    } else {
      animator->Stop();
    }
    // Taken with no frame in between, so the pose must be exactly the one it was halted in; hence
    // the comparisons below are for equality.
    const engine::Vector3 foot = Joint("foot_l"), hand = Joint("hand_l");
    engine.RunFor(0.4f);
    EXPECT_EQ(Joint("foot_l"), foot);
    EXPECT_EQ(Joint("hand_l"), hand);
    if (disable) {
      animator->SetEnabled(true);
    } else {
      // "Locomotion" is already the current state, yet playing it must still end the stop.
      animator->Play("Locomotion");
      EXPECT_FALSE(animator->stopped());
    }
    engine.RunFor(0.1f);
    EXPECT_NE(Joint("foot_l"), foot) << "running again";
  }
}

TEST_F(SoldierAnimatorTest, DeathTakesTheWholeBodyAndLaysItDown) {
  // Aiming stays set through the death. If the arms' layer still took part, it would hold the
  // right hand up near the shoulder.
  animator->SetBool("Aiming", true);
  engine.RunFor(0.5f);
  animator->Play("Death");
  EXPECT_EQ(animator->currentState(), "Death");
  engine.RunFor(2.0f);
  EXPECT_LT(Joint("head").y, 0.45f) << "lying on the ground, the aim given up";
  EXPECT_LT(Joint("hand_r").y, 0.5f);
}
