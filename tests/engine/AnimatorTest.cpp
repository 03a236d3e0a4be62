#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"

using engine::Animator;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  // A soldier with the states "Idle", "Run" and "Die".
  Animator& Soldier(const engine::Json& extraFields = engine::Json::object()) {
    engine::Json component = {{"type", "Animator"}, {"states", {"Idle", "Run", "Die"}}};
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
  struct Case {
    const char* defaultState;
    const char* expected;
    bool logged;
  };
  for (const Case& c : {Case{"Run", "Run", false}, Case{"", "Idle", false}, Case{"Swim", "Idle", true}}) {
    SCOPED_TRACE(c.defaultState);
    engine::LogCapture log;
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
  engine.RunFor(0.5f);
  EXPECT_NEAR(animator.stateTime(), 1.0f, 1e-3f);
  animator.Play("Run");
  EXPECT_NEAR(animator.stateTime(), 1.0f, 1e-3f) << "playing the current state keeps it going";
  engine::Time::SetTimeScale(0.0f);
  engine.RunFor(0.5f);
  EXPECT_NEAR(animator.stateTime(), 1.0f, 1e-3f);
  animator.Play("Die");
  EXPECT_EQ(animator.stateTime(), 0.0f);
}

TEST_F(AnimatorTest, AStatePlayedBeforeTheObjectWokeStands) {
  engine::GameObject* body = engine.world().CreateObject("Body");
  body->SetActive(false);
  auto* animator = body->AddComponent<Animator>();
  animator->states = {"Idle", "Die"};
  animator->Play("Die");
  body->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Die");
}
