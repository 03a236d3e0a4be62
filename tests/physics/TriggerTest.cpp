/*
 * Checks which trigger reports the physics step sends, to whom and on which step. Recorder
 * components write a line such as Zone.Enter(Player) into one shared journal when their object is
 * told something; a test advances fixed steps and compares the lines. The journal keeps growing
 * across steps, so a test that wants the lines of one step has to clear it first. Beyond the plain
 * enter, stay and exit cycle, the cases cover pairs that must stay silent, bodies moved by gravity
 * or contact, and colliders that leave the simulation while touching.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_testing {
namespace {

using Lines = std::vector<std::string>;

// Moves its object along +X by `stride` in each FixedUpdate.
class Mover : public engine::Component {
 public:
  float stride = 0.5f;
  void FixedUpdate() override { transform().Translate(engine::Vector3(stride, 0.0f, 0.0f)); }
};

// Deactivates `target` when its object is first told Enter.
class Bouncer : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;
  void OnTriggerEnter(engine::Collider&) override {
    // Runs while the reports of a step are still going out, so it changes the set of touching
    // pairs in the middle of their delivery.
    if (target) target->SetActive(false);
  }
};

// Copies the journal without its FixedUpdate lines and keeps the order of the rest, so tests about
// reports need not list the updates. Journal() hands out one shared list, which is why iterators
// from separate calls can be used together.
Lines Reports() {
  Lines reports;
  std::copy_if(Recorder::Journal().begin(), Recorder::Journal().end(), std::back_inserter(reports),
               [](const std::string& line) { return line.find(".FixedUpdate") == std::string::npos; });
  return reports;
}

// A static trigger zone at the origin and a kinematic player sphere of radius 0.5 at `x`.
class ZoneTest : public PhysicsTest {
 protected:
  ZoneTest() {
    zone = Box("Zone", engine::Vector3(0.0f), engine::Vector3(2.0f), true);
    zone->gameObject().AddComponent<Recorder>();
  }

  // The kinematic body makes the player a moving collider, which a pair with the static zone
  // needs. It gets no Recorder here, so a test that adds none sees the zone's side alone.
  engine::GameObject* Player(float x) {
    engine::GameObject* player = &Sphere("Player", engine::Vector3(x, 0.0f, 0.0f), 0.5f)->gameObject();
    Body(player, true);
    return player;
  }

  physics::BoxCollider* zone;
};

TEST_F(ZoneTest, EnterOnceStayEveryStepExitOnLeavingAfterThatStepsFixedUpdates) {
  engine::GameObject* player = Player(-3.2f);
  player->AddComponent<Mover>();
  player->AddComponent<Recorder>();
  // Touching from x = -1.5 to 1.5: the player is at -1.2 after step 4 and at 1.8 after step 10.
  std::vector<Lines> steps;
  for (int step = 1; step <= 11; ++step) {
    // Clearing before the step leaves steps[n - 1] with the lines of step n alone. The FixedUpdate
    // lines are kept, as their place before the reports is part of the check.
    Recorder::Journal().clear();
    FixedSteps(1);
    steps.push_back(Recorder::Journal());
  }
  const Lines updates{"Zone.FixedUpdate", "Player.FixedUpdate"};
  // Puts both updates before both reports: a step reports on the positions its own FixedUpdate
  // calls have made, so step 4 already tells of the touch at -1.2.
  const auto with = [&](const std::string& kind) {
    Lines lines = updates;
    lines.push_back("Zone." + kind + "(Player)");
    lines.push_back("Player." + kind + "(Zone)");
    return lines;
  };
  // With x = -3.2 + 0.5 * step, step 3 ends at -1.7, still outside, and step 9 at 1.3, still
  // touching. Step 11 shows that Exit is not repeated.
  for (int step : {1, 2, 3, 11}) EXPECT_EQ(steps[step - 1], updates) << "step " << step;
  EXPECT_EQ(steps[3], with("Enter"));
  for (int step = 5; step <= 9; ++step) EXPECT_EQ(steps[step - 1], with("Stay")) << "step " << step;
  EXPECT_EQ(steps[9], with("Exit"));
}

TEST_F(ZoneTest, ReportsReachEveryComponentOfTheObjectDisabledOnesToo) {
  // The player has no Recorder, so the two equal lines expected below come from the zone's two
  // Recorders. Were disabled components skipped, one line would be left.
  auto* disabled = zone->gameObject().AddComponent<Recorder>();
  disabled->SetEnabled(false);
  Player(0.0f);
  FixedSteps(1);
  EXPECT_EQ(Reports(), (Lines{"Zone.Enter(Player)", "Zone.Enter(Player)"}));
}

TEST_F(ZoneTest, AReportCanEndAnotherPairOfTheSameStep) {
  engine::GameObject* first = Player(0.0f);
  engine::GameObject* second = Player(0.3f);
  // The journal shows the objects' current names, so the two players are told apart by renaming
  // them before the step.
  first->name = "First";
  second->name = "Second";
  first->AddComponent<Recorder>();
  second->AddComponent<Recorder>();
  // Both players overlap the zone, at 0 and 0.3, so both pairs begin in the same step and the
  // report of the first one ends the other.
  zone->gameObject().AddComponent<Bouncer>()->target = second;
  FixedSteps(1);
  // Second's pair ended before any of its reports went out: no Enter, and so no Exit either.
  EXPECT_EQ(Reports(), (Lines{"Zone.Enter(First)", "First.Enter(Zone)"}));
  Recorder::Journal().clear();
  FixedSteps(1);
  EXPECT_EQ(Reports(), (Lines{"Zone.Stay(First)", "First.Stay(Zone)"}));
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerAndAMovingColliderReport) {
  // Static colliders among themselves: overlapping, but silent.
  Box("StaticZone", engine::Vector3(0.0f), engine::Vector3(2.0f), true);
  Box("Wall", engine::Vector3(0.5f, 0.0f, 0.0f), engine::Vector3(1.0f));
  Box("OtherZone", engine::Vector3(-0.5f, 0.0f, 0.0f), engine::Vector3(1.0f), true);
  // A trigger on a kinematic body meets a static collider and a static trigger.
  Body(&Sphere("Sensor", engine::Vector3(20.0f, 0.0f, 0.0f), 1.0f, true)->gameObject(), true);
  // Crate spans x = 20 to 21 and Field 19 to 20, so both overlap the sensor, which reaches from 19
  // to 21. Both are static, so neither reports to the other.
  Box("Crate", engine::Vector3(20.5f, 0.0f, 0.0f), engine::Vector3(1.0f));
  Box("Field", engine::Vector3(19.5f, 0.0f, 0.0f), engine::Vector3(1.0f), true);
  // A body's solid part and its own trigger child do not report to each other, but both meet a pad.
  engine::GameObject* body = &Sphere("Body", engine::Vector3(40.0f, 0.0f, 0.0f), 0.5f)->gameObject();
  Body(body, true);
  // Aura gets no Rigidbody of its own: as a child it belongs to Body's, so the two stay silent
  // towards each other while the pad meets them as separate colliders.
  Object("Aura", engine::Vector3(0.0f), body)->AddComponent<physics::SphereCollider>()->isTrigger = true;
  Box("Pad", engine::Vector3(40.0f, 0.0f, 0.0f), engine::Vector3(1.0f), true);
  // The silent objects get a Recorder too, or an unwanted report to one of them would go unseen.
  // Aura is found by its path below Body.
  for (const char* path : {"StaticZone", "Wall", "OtherZone", "Sensor", "Crate", "Field", "Body", "Body/Aura", "Pad"}) {
    engine.world().FindByPath(path)->AddComponent<Recorder>();
  }
  FixedSteps(1);
  const Lines reports = Reports();
  // The set makes the check independent of the order of reports. The size comparison at the end
  // then catches a report sent twice, which the set would swallow.
  const std::set<std::string> reported(reports.begin(), reports.end());
  EXPECT_EQ(reported, (std::set<std::string>{"Sensor.Enter(Crate)", "Crate.Enter(Sensor)", "Sensor.Enter(Field)",
                                             "Field.Enter(Sensor)", "Pad.Enter(Body)", "Body.Enter(Pad)",
                                             "Pad.Enter(Aura)", "Aura.Enter(Pad)"}));
  EXPECT_EQ(reports.size(), reported.size());
}

// Steps and checks after each step that the ball is reported inside the zone exactly when its
// pose overlaps it (`gap`: how far the ball's surface is outside; within a millimetre of
// touching, either answer is right).
void ExpectReportsFollowPoses(const std::function<float()>& gap, const std::function<void()>& beforeStep, int steps) {
  // Changes on Enter and Exit lines alone, so it keeps its value through steps that report Stay or
  // nothing. The lines are matched by name: a caller has to name its objects Ball and Zone and put
  // a Recorder on Ball, or the flag stays false.
  bool inside = false;
  int touchingSteps = 0;
  for (int step = 0; step < steps; ++step) {
    Recorder::Journal().clear();
    beforeStep();
    engine::Engine::current().Step(engine::Time::fixedDeltaTime);
    for (const std::string& line : Reports()) {
      if (line == "Ball.Enter(Zone)") inside = true;
      if (line == "Ball.Exit(Zone)") inside = false;
    }
    // Read after the step, so the reports are held against the pose the step left behind, not the
    // one it began with.
    const float distance = gap();
    if (std::abs(distance) > 1e-3f) {
      EXPECT_EQ(inside, distance < 0.0f) << "step " << step << ", gap " << distance;
    }
    // Counts the steps that ended in overlap. Without the check after the loop, a ball that stayed
    // outside throughout would pass with nothing tested.
    touchingSteps += distance < 0.0f;
  }
  EXPECT_GE(touchingSteps, 1) << "the ball never reached the zone";
}

TEST_F(PhysicsTest, AFallingBodyIsReportedWhereEachStepLeftIt) {
  Box("Zone", engine::Vector3(0.0f), engine::Vector3(4.0f, 0.2f, 4.0f), true);
  physics::SphereCollider* ball = Sphere("Ball", engine::Vector3(0.0f, 2.0f, 0.0f), 0.25f);
  Body(&ball->gameObject());
  ball->gameObject().AddComponent<Recorder>();
  // Touching means |y| below 0.35, the zone's half height 0.1 plus the radius 0.25, so the ball
  // starts with a gap of 1.65. Below the zone the gap turns positive again, 0.15 at y = -0.5, so
  // falling out on the far side calls for an Exit.
  ExpectReportsFollowPoses([&] { return std::abs(ball->transform().position().y) - 0.35f; }, [] {}, 50);
}

TEST_F(PhysicsTest, ABodyPushedIntoAZoneIsReportedTheStepItArrives) {
  // The contact, not the ball's own motion, carries it in: the broadphase must be told.
  Box("Zone", engine::Vector3(2.05f, 0.0f, 0.0f), engine::Vector3(2.0f), true);
  // The zone's near face is at 1.05 and the ball's surface at 1.0. The pusher's face starts at
  // -0.1, so its first move of 0.2 puts it 0.1 into the ball, twice the 0.05 that the ball has
  // left before the zone.
  physics::SphereCollider* ball = Sphere("Ball", engine::Vector3(0.5f, 0.0f, 0.0f), 0.5f);
  // Without gravity the ball stays level, so the gap can be measured along x alone.
  Body(&ball->gameObject())->useGravity = false;
  ball->gameObject().AddComponent<Recorder>();
  physics::BoxCollider* pusher = Box("Pusher", engine::Vector3(-0.6f, 0.0f, 0.0f), engine::Vector3(1.0f));
  Body(&pusher->gameObject(), true);
  ExpectReportsFollowPoses([&] { return 1.05f - (ball->transform().position().x + 0.5f); },
                           [&] { pusher->transform().Translate(engine::Vector3(0.2f, 0.0f, 0.0f)); }, 10);
}

TEST_F(PhysicsTest, ATriggerCarriedByAFallingBodyIsReportedWhereEachStepLeftIt) {
  Box("Zone", engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(20.0f, 1.0f, 20.0f));  // a floor, top at 0
  engine::GameObject* carrier = Object("Carrier", engine::Vector3(0.0f, 3.0f, 0.0f));
  carrier->AddComponent<physics::SphereCollider>()->radius = 0.25f;
  Body(carrier);
  // Named for ExpectReportsFollowPoses, which reads the reports of Ball about Zone. Here the
  // moving side holds the trigger and the zone is the solid floor.
  engine::GameObject* sensor = Object("Ball", engine::Vector3(0.0f), carrier);
  auto* field = sensor->AddComponent<physics::SphereCollider>();
  field->radius = 1.0f;
  field->isTrigger = true;
  sensor->AddComponent<Recorder>();
  // The trigger's radius is 1, so it meets the floor once the carrier's centre drops below y = 1.
  // The carrier's own solid sphere stops it only near y = 0.25, a gap of about -0.75, so the
  // overlap has to stay reported there.
  ExpectReportsFollowPoses([&] { return carrier->transform.position().y - 1.0f; }, [] {}, 60);
}

struct LeaveCase {
  const char* name;
  std::function<void(engine::World&, engine::GameObject& zone, engine::GameObject& player)> act;
  Lines reports;  // during the action and the frame after it
};

// Parameters print as their names, not as bytes.
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class LeaveTest : public ZoneTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ExitIsReportedOnceWhenAColliderLeavesTheSimulation) {
  engine::GameObject* player = Player(0.0f);
  player->AddComponent<Recorder>();
  // Two steps on a resting overlap give one Enter and one Stay, which proves that the pair is live
  // before the case acts on it.
  FixedSteps(2);
  ASSERT_EQ(Reports(), (Lines{"Zone.Enter(Player)", "Player.Enter(Zone)", "Zone.Stay(Player)", "Player.Stay(Zone)"}));
  Recorder::Journal().clear();
  // The journal is cleared before the action, not after it, so an Exit sent by the action itself
  // counts as well as one sent by the next step.
  GetParam().act(engine.world(), zone->gameObject(), *player);
  FixedSteps(1);
  EXPECT_EQ(Reports(), GetParam().reports);
  Recorder::Journal().clear();
  FixedSteps(2);
  EXPECT_EQ(Reports(), Lines{});
}

// The expected lines show who still hears: an object that is deactivated or destroyed gets no Exit
// itself, while disabling a collider leaves both objects active and both are told. Without its
// body the player is a static collider, and two static colliders form no pair. The actions are
// generic lambdas, so GetComponent needs the template keyword on their parameters. The last lambda
// names the tests after their cases, so the names have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Triggers, LeaveTest,
    ::testing::Values(
        LeaveCase{
            "PlayerDeactivated", [](auto&, auto&, auto& player) { player.SetActive(false); }, {"Zone.Exit(Player)"}},
        LeaveCase{"ZoneDeactivated", [](auto&, auto& zone, auto&) { zone.SetActive(false); }, {"Player.Exit(Zone)"}},
        LeaveCase{
            "PlayerColliderDisabled",
            [](auto&, auto&, auto& player) { player.template GetComponent<engine::Collider>()->SetEnabled(false); },
            {"Zone.Exit(Player)", "Player.Exit(Zone)"}},
        LeaveCase{"ZoneColliderDisabled",
                  [](auto&, auto& zone, auto&) { zone.template GetComponent<engine::Collider>()->SetEnabled(false); },
                  {"Zone.Exit(Player)", "Player.Exit(Zone)"}},
        // Destruction waits for the end of the frame, so that frame's step still reports Stay.
        LeaveCase{"PlayerDestroyed",
                  [](auto& world, auto&, auto& player) { world.Destroy(&player); },
                  {"Zone.Stay(Player)", "Player.Stay(Zone)", "Zone.Exit(Player)"}},
        LeaveCase{
            "PlayerBodyDisabledLeavesAStaticCollider",
            [](auto&, auto&, auto& player) { player.template GetComponent<physics::Rigidbody>()->SetEnabled(false); },
            {"Zone.Exit(Player)", "Player.Exit(Zone)"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ZoneTest, AReactivatedObjectEntersAgain) {
  engine::GameObject* player = Player(0.0f);
  FixedSteps(1);
  // Off and on again between two steps: the old pair must not survive, or the next step would
  // report Stay. Clearing the journal afterwards drops whatever the switch itself reported.
  player->SetActive(false);
  player->SetActive(true);
  Recorder::Journal().clear();
  FixedSteps(1);
  EXPECT_EQ(Reports(), Lines{"Zone.Enter(Player)"});
}

TEST_F(ZoneTest, ARefreshedZoneThatMovedAwayReportsExit) {
  Player(0.0f);
  FixedSteps(2);
  Recorder::Journal().clear();
  // Writing the position does not move the static zone within the simulation, so the overlap at
  // the origin is still reported. Refresh takes in x = 10, and the Exit follows with the next
  // step.
  zone->transform().localPosition.x = 10.0f;
  FixedSteps(1);
  EXPECT_EQ(Reports(), Lines{"Zone.Stay(Player)"}) << "a static collider is not watched";
  Recorder::Journal().clear();
  zone->Refresh();
  EXPECT_EQ(Reports(), Lines{}) << "Refresh itself reports nothing";
  FixedSteps(1);
  EXPECT_EQ(Reports(), Lines{"Zone.Exit(Player)"});
}

}  // namespace
}  // namespace physics_testing
