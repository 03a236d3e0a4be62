// The passive mission objects: trucks, the camera alarm and its wreck, the mine's defuse and
// its blast, spinning objects, the edge-climb trigger, the suicide bomber's run and the backup
// waves' rally.
#include "game/missions/BackupRally.h"
#include "game/missions/CameraDetectionHandler.h"
#include "game/missions/CameraHandler.h"
#include "game/missions/ChargeAtPlayer.h"
#include "game/missions/MineHandler.h"
#include "game/missions/RotateObject.h"
#include "game/missions/TruckHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointLight.h"
#include "platform/engine/Time.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/physics/BoxCollider.h"
#include "tests/missions/MissionFixture.h"

namespace {

using engine::Vector3;
using mission_test::MissionTest;

// Each line equal to "RUNNING" adds one; the comparison binds tighter than the +=. The count
// covers the whole capture, so later expectations are running totals, not ticks since the last
// look.
int Ticks(const engine::LogCapture& log) {
  int count = 0;
  for (const std::string& line : log.Lines()) count += line == "RUNNING";
  return count;
}

// Two trucks are wrecked against a cargo total of 2: the first call leaves cargoCleared false, the
// second sets it. A third call on the already wrecked TruckB still raises the counter, to 3,
// because DestroyTruck keeps no guard of its own.
TEST_F(MissionTest, TheLastTruckClearsTheCargoAndAsksForTheCheckAndEachCallCounts) {
  BuildMission("City");
  Constants::totalCargo = 2;
  Constants::cargoCleared = false;
  // Enemies are the one objective the fixture leaves open, so counting them all as killed makes
  // the cargo the last thing the completion check waits for.
  Constants::killCounter = Constants::totalEnemies;
  Add(R"({"prefab": "cargo_truck", "name": "TruckA", "transform": {"position": [0, 0, 30]}},
         {"prefab": "cargo_truck", "name": "TruckB", "transform": {"position": [8, 0, 30]}})");
  Get<TruckHandler>("TruckA").DestroyTruck();
  EXPECT_FALSE(Active("TruckA/Intact"));
  EXPECT_TRUE(Active("TruckA/Wreck"));
  EXPECT_FALSE(Constants::cargoCleared);
  Get<TruckHandler>("TruckB").DestroyTruck();
  EXPECT_EQ(Constants::cargoDestroyed, 2);
  EXPECT_TRUE(Constants::cargoCleared);
  // The dialogue comes from a delayed check, so time has to run before it can be looked for.
  RunFor(1.6f);
  EXPECT_TRUE(Active("Canvas/objectiveCompletedDialogue")) << "the last truck asked for the check";
  Get<TruckHandler>("TruckB").DestroyTruck();
  EXPECT_EQ(Constants::cargoDestroyed, 3) << "the hit rules keep a truck from being counted twice, not the truck";
}

TEST_F(MissionTest, TheAlarmTicksTenGameSecondsThenPutsItsLampOutAndStopsWhilePaused) {
  BuildMission("Desert");
  Add(R"({"prefab": "security_camera", "name": "Cam", "transform": {"position": [0, 3, 40]}})");
  auto& alarm = Get<CameraDetectionHandler>("Cam/Camera/Intact/Detection");
  // The capture has to start before the sighting, because the first tick is logged at 0 s.
  engine::LogCapture log;
  alarm.OnCameraDetection();
  RunFor(4.5f);
  EXPECT_EQ(Ticks(log), 5) << "ticks at 0, 1, 2, 3 and 4 s";
  Manager().OnPauseButtonClick();
  RunFor(5.0f);
  EXPECT_EQ(Ticks(log), 5) << "a paused game holds the count";
  Manager().OnResumeButtonClick();
  // With the 4.5 s before the pause this makes 9.9 s of play, just short of the tenth second, so
  // lamp and siren must still be on. The next 0.2 s crosses it.
  RunFor(5.4f);
  EXPECT_TRUE(Active("Cam/Beacon/AlarmLamp"));
  EXPECT_TRUE(Active("Siren"));
  RunFor(0.2f);
  EXPECT_EQ(Ticks(log), 11) << "the eleventh tick, 10 s of play after the sighting, ends the alarm";
  EXPECT_FALSE(Active("Cam/Beacon/AlarmLamp"));
  EXPECT_FALSE(Active("Siren"));
  RunFor(2.0f);
  EXPECT_EQ(Ticks(log), 11);
}

// Siren and lamp end differently: DestroyCamera silences the siren at once, while the lamp hangs
// under Cam/Beacon, outside the wrecked Camera branch, and waits for the alarm's own count. That
// count must therefore survive its Detection object being switched off.
TEST_F(MissionTest, ACameraWreckedDuringItsOwnAlarmSilencesTheSirenAtOnceAndItsLampGoesOutOnTime) {
  BuildMission("Desert");
  Add(R"({"prefab": "security_camera", "name": "Cam", "transform": {"position": [0, 3, 40]}})");
  Get<CameraDetectionHandler>("Cam/Camera/Intact/Detection").OnCameraDetection();
  RunFor(3.0f);
  Get<CameraHandler>("Cam/Camera").DestroyCamera();
  EXPECT_FALSE(Active("Siren"));
  EXPECT_FALSE(Active("Cam/Camera/Intact/Detection")) << "a wrecked camera sees nothing";
  EXPECT_TRUE(Active("Cam/Camera/Wreck"));
  EXPECT_TRUE(Active("Cam/Beacon/AlarmLamp"));
  // 3 s before the wreck and 7.5 s after it make 10.5 s, past the alarm's 10 s end.
  RunFor(7.5f);
  EXPECT_FALSE(Active("Cam/Beacon/AlarmLamp")) << "the count ran on to its end";
}

// The two mines take the two ways out. Defusing switches off the lamp and both zones within the
// call and removes the explosive component, leaving the mine object in place; detonating clears
// the same three children, looked at one step after the blast.
TEST_F(MissionTest, ADefusedMineCanNoLongerGoOffAndAMineGoneOffLeavesNoZones) {
  BuildMission("Desert");
  Add(R"({"prefab": "mine", "name": "Defused", "transform": {"position": [0, 0, 30]}},
         {"prefab": "mine", "name": "Armed", "transform": {"position": [10, 0, 30]}})");
  Get<MineHandler>("Defused/DefuseZone").OnMineDeactivationCall();
  EXPECT_FALSE(Active("Defused/Lamp"));
  EXPECT_FALSE(Active("Defused/BlastZone"));
  EXPECT_FALSE(Active("Defused/DefuseZone"));
  Frames(1);
  EXPECT_EQ(Object("Defused").GetComponent<fps::ExplosiveProp>(), nullptr);

  // 5 points of damage are enough to set the mine off, and detonated() reports it within the same
  // call, before any step has run.
  Get<fps::ExplosiveProp>("Armed").ApplyDamage(5.0f);
  ASSERT_TRUE(Get<fps::ExplosiveProp>("Armed").detonated());
  Steps(1);
  EXPECT_FALSE(Active("Armed/BlastZone")) << "nobody dies on a crater";
  EXPECT_FALSE(Active("Armed/DefuseZone"));
  EXPECT_FALSE(Active("Armed/Lamp"));
}

// The turn per second is speed times axis, with the axis left unnormalised. Each case measures one
// second of play, then half a second at time scale 0, where the rotation must stay exactly equal.
TEST_F(MissionTest, RotateObjectTurnsByItsSpeedTimesEachAxisOnGameTime) {
  BuildMission("Desert");
  struct Case {
    float speed;
    Vector3 axis;
    Vector3 after;  // local Euler degrees after one second
  };
  // The last case tells a scaled axis from a normalised one: 45 degrees times 2 gives 90 in a
  // second, where a unit axis would give 45. The middle case must not turn at all.
  const Case cases[] = {{90.0f, {0, 1, 0}, {0, 90, 0}}, {0.0f, {0, 0, 0}, {0, 0, 0}}, {45.0f, {0, 0, 2}, {0, 0, 90}}};
  for (const Case& c : cases) {
    engine::GameObject& spinner = Add(R"({"name": "Spinner", "components": [{"type": "RotateObject"}]})");
    auto* rotate = spinner.GetComponent<RotateObject>();
    rotate->rotateSpeed = c.speed;
    rotate->rotateAxis = c.axis;
    Frames(1);
    const engine::Quaternion start = spinner.transform.localRotation;
    RunFor(1.0f);
    // The turn since the start, free of the starting rotation. Its angle can be compared with the
    // length of the expected Euler angles only because each case turns about a single axis; a case
    // mixing axes would need another check.
    const engine::Quaternion turned = glm::inverse(start) * spinner.transform.localRotation;
    EXPECT_NEAR(glm::angle(turned), glm::radians(glm::length(c.after)), 0.02f) << c.speed;
    engine::Time::SetTimeScale(0.0f);
    const engine::Quaternion held = spinner.transform.localRotation;
    RunFor(0.5f);
    EXPECT_EQ(spinner.transform.localRotation, held) << "a paused game holds it";
    // Time has to run again before the next case, which would otherwise measure a spinner standing
    // still.
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(&spinner);
    Frames(1);
  }
}

// The ledge's volume reaches from z 49 to 51 and from the ground up to 2 m, so the player at the
// origin starts outside it. Entering enables the Edge collider, and leaving again must not disable
// it.
TEST_F(MissionTest, WhateverEntersTheEdgeClimbVolumeArmsItsTriggerForGood) {
  BuildMission("Desert");
  Add(R"({"name": "Ledge", "transform": {"position": [0, 0, 50]}, "components": [
           {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
           {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "edge"}], "children": [
           {"id": "edge", "name": "Edge", "transform": {"position": [0, 3, 2]}, "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": true}]}]})");
  auto* edge = Object("Ledge/Edge").GetComponent<physics::BoxCollider>();
  EXPECT_FALSE(edge->enabled());
  MovePlayer({0.0f, 0.0f, 50.0f});
  Steps(2);
  EXPECT_TRUE(edge->enabled());
  MovePlayer({0.0f, 0.0f, 0.0f});
  Steps(2);
  EXPECT_TRUE(edge->enabled());
}

// The bomber stands at z 30. With the player at z -10 the gap is 40 m and he stays put; at z 10 it
// is 20 m and he charges. The ground's top lies at y 0, and the navigation surface gives him a
// floor to run on.
TEST_F(MissionTest, ABomberRunsAtThePlayerOnceHeSeesHimAndHisFuseKillsHim) {
  BuildMission("Desert");
  Add(R"({"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
         {"name": "Navigation", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.8, "maxClimb": 0.4}]},
         {"prefab": "suicide_bomber", "name": "Bomber", "transform": {"position": [0, 0, 30]}})");
  MovePlayer({0.0f, 0.0f, -10.0f});
  RunFor(2.0f);
  auto& charge = Get<ChargeAtPlayer>("Bomber");
  EXPECT_FALSE(charge.charging()) << "40 m off: out of sight";
  EXPECT_NEAR(Object("Bomber").transform.position().z, 30.0f, 0.05f);
  MovePlayer({0.0f, 0.0f, 10.0f});
  RunFor(0.5f);
  EXPECT_TRUE(charge.charging());
  EXPECT_EQ(Get<engine::Animator>("Bomber").currentState(), "Running");
  // Long enough for the run and the fuse: the blast takes the bomber out of the scene and kills
  // the player as well.
  RunFor(5.0f);
  EXPECT_FALSE(Active("Bomber"));
  EXPECT_TRUE(Vitals().dead());
}

// Early wakes before any alarm and keeps its own rally point; Late wakes after two alarms and must
// take the second one's place. The player moves between the steps so that each candidate position
// is different.
TEST_F(MissionTest, ABackupWaveRalliesWhereTheLatestAlarmWasRaisedAndItsSoldiersComeToFight) {
  BuildMission("City");
  const std::string wave = R"({"name": "NAME", "active": false, "components": [{"type": "BackupRally", "rallyPoint": "NAMErally"}],
    "children": [{"id": "NAMErally", "name": "Rally", "transform": {"position": [30, 0, -30]}},
                 {"prefab": "rifleman", "name": "Soldier", "transform": {"position": [30, 0, -30]},
                  "overrides": {"soldier": {"NpcBrain": {"waypoints": ["NAMErally"]}}}}]})";
  // Each wave gets its own ids, such as "Earlyrally", so that its waypoint refers to its own rally
  // point. The search restarts from the beginning after each replacement, so a name containing
  // "NAME" would never let it end.
  const auto named = [&](const std::string& name) {
    std::string text = wave;
    for (size_t at = text.find("NAME"); at != std::string::npos; at = text.find("NAME")) text.replace(at, 4, name);
    return text;
  };
  Add(R"({"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [90, 1, 90]}]},
         {"name": "Navigation", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.8, "maxClimb": 0.4}]},
         {"prefab": "security_camera", "name": "CamA", "transform": {"position": [0, 3, 40]}},
         {"prefab": "security_camera", "name": "CamB", "transform": {"position": [-20, 3, 0]}},)" +
      named("Early") + "," + named("Late"));
  Steps(2);

  Object("Early").SetActive(true);
  RunFor(0.5f);
  EXPECT_EQ(Object("Early/Rally").transform.position(), Vector3(30.0f, 0.0f, -30.0f)) << "no alarm yet: it stays put";

  MovePlayer({5.0f, 0.0f, 30.0f});
  Get<CameraDetectionHandler>("CamA/Camera/Intact/Detection").OnCameraDetection();
  RunFor(1.0f);
  MovePlayer({-20.0f, 0.0f, 10.0f});
  Get<CameraDetectionHandler>("CamB/Camera/Intact/Detection").OnCameraDetection();
  // The player leaves before the wave wakes, so a rally point that followed his current position
  // would end up at (-30, 0, -30) and fail.
  MovePlayer({-30.0f, 0.0f, -30.0f});
  Object("Late").SetActive(true);
  RunFor(0.5f);
  EXPECT_EQ(Object("Late/Rally").transform.position(), Vector3(-20.0f, 0.0f, 10.0f))
      << "where the player stood when the latest camera saw him";
  auto& soldier = Get<fps::NpcBrain>("Late/Soldier");
  EXPECT_EQ(soldier.mode(), fps::NpcBrain::Mode::Attack);
  EXPECT_EQ(soldier.threatPosition(), Vector3(-20.0f, 0.0f, 10.0f));
  // From (30, 0, -30) to (-20, 0, 10) is 50 m by 40 m, about 64 m. Being under 54 m shows at least
  // 10 m gained, without requiring him to arrive.
  RunFor(4.0f);
  EXPECT_LT(glm::distance(Object("Late/Soldier").transform.position(), Vector3(-20.0f, 0.0f, 10.0f)), 54.0f)
      << "64 m off at the start, running there";
}

}  // namespace
