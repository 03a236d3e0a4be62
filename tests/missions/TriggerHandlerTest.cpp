// The player's trigger volume: the hold-to-use actions and their one bar (filled before the
// step's trigger reports), the pickups, the camera alarms, the fatal blasts and the computer
// messages, on the shipped mission prefabs.
#include <tuple>

#include "game/missions/CameraDetectionHandler.h"
#include "game/missions/TriggerHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/PointLight.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Slider.h"
#include "platform/fps/Particles.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/path/PathFollower.h"
#include "tests/missions/MissionFixture.h"

namespace {

using engine::Vector3;
using mission_test::MissionTest;

// Counts the "PickUpItem" messages an item receives.
class PickUpRecorder : public engine::Component {
 public:
  // Stays at 1 when an item is taken once; a repeated message would raise it.
  int pickups = 0;
  void PickUpItem() { ++pickups; }
};
// Makes the type known by the name used in scene text and its method by the name of the message.
// As a namespace-scope constant it is set up before the tests run.
const engine::Registration<PickUpRecorder> recorder("PickUpRecorder", [](engine::TypeBuilder<PickUpRecorder>& type) {
  type.Method("PickUpItem", &PickUpRecorder::PickUpItem);
});

// The shipped computer at x = 10 (its hold zone 1.1 m in front of it, towards +Z).
constexpr const char* computer = R"({"prefab": "computer", "name": "Computer", "transform": {"position": [10, 0, 0]}})";
const Vector3 atComputer{10.0f, 0.0f, 1.1f};

// A disabled computer has its hold zone switched off, so the zone's state stands for the
// computer's. The computer must exist under the name "Computer".
bool ComputerDisabled(MissionTest& test) { return !test.Active("Computer/HoldZone"); }

class TriggerHandlerTest : public MissionTest {
 protected:
  // Walks into the computer's zone: the entering step reports Enter.
  void EnterComputer() {
    // The entering step adds nothing to the bar; filling starts with the step after it, so later
    // step counts are pure holding time.
    MovePlayer(atComputer);
    Steps(1);
  }
};

TEST_F(TriggerHandlerTest, AHoldCompletesInTheStepTheBarFillsAndNotWhilePaused) {
  BuildMission("Desert");
  // Set after BuildMission, which leaves the computers cleared; with a total of one, a single hack
  // has to clear the objective.
  Constants::totalComputers = 1;
  Constants::computerHackingCleared = false;
  Add(computer);
  EnterComputer();
  EXPECT_TRUE(BarShown());
  EXPECT_TRUE(Trigger().boolComputerDeactivation);

  Steps(40);
  engine::Time::SetTimeScale(0.0f);
  RunFor(1.0f);
  EXPECT_FLOAT_EQ(Bar().value(), 40 * 0.02f * 0.6f) << "a paused game holds the bar";
  engine::Time::SetTimeScale(1.0f);

  // Each step adds 0.02 * 0.6 = 0.012. After 40 + 43 = 83 steps the bar stands at 0.996, and the
  // 84th takes it past 1.
  Steps(43);  // 1.66 s of holding
  EXPECT_FALSE(ComputerDisabled(*this));
  EXPECT_LT(Bar().value(), 1.0f);
  Steps(1);  // 1.68 s: the bar fills and that step's stay report disables the computer
  EXPECT_TRUE(ComputerDisabled(*this));
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(Bar().value(), 0.0f);
  EXPECT_EQ(Constants::totalComputersHacked, 1);
  EXPECT_TRUE(Constants::computerHackingCleared);
  EXPECT_EQ(Get<engine::PointLight>("Computer/StatusLamp").color, (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(Get<minimap::MinimapMarker>("Computer").enabled()) << "off the radar";
}

TEST_F(TriggerHandlerTest, SteppingOutHidesTheBarAndComingBackStartsFromNothing) {
  BuildMission("Desert");
  Add(computer);
  EnterComputer();
  // 75 * 0.012 = 0.9, nine steps short of a full bar.
  Steps(75);  // 1.5 s
  EXPECT_NEAR(Bar().value(), 0.9f, 1e-4f);
  MovePlayer({0.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(Bar().value(), 0.0f);
  EXPECT_FALSE(Trigger().boolComputerDeactivation);
  EnterComputer();
  Steps(1);
  // One holding step after entering again gives 0.012; progress kept from the first visit would
  // show about 0.912.
  EXPECT_NEAR(Bar().value(), 0.012f, 1e-5f);
  EXPECT_FALSE(ComputerDisabled(*this));
}

TEST_F(TriggerHandlerTest, TwoHoldZonesFillTheOneBarTwiceAsFastAndOnlyOneActs) {
  BuildMission("Desert");
  Add(computer);
  Add(R"({"prefab": "mine", "name": "Mine", "transform": {"position": [10, 0, 2.5]}})");
  // Between the computer's zone and the mine, near enough to stand in both hold zones at once.
  MovePlayer({10.0f, 0.0f, 1.6f});
  Steps(1);
  EXPECT_TRUE(Trigger().boolComputerDeactivation && Trigger().boolMineDeactivation);
  // Two flags add 0.024 a step: 41 steps make 0.984, and the 42nd goes over 1.
  Steps(41);
  EXPECT_TRUE(Trigger().boolComputerDeactivation && Trigger().boolMineDeactivation);
  Steps(1);
  EXPECT_FALSE(Trigger().boolComputerDeactivation || Trigger().boolMineDeactivation)
      << "both flags clear in the step the bar fills, after 0.84 s";
  // The order in which the two zones report is left open, so the test notes which one acted and
  // only demands that exactly one did.
  const bool computerDone = ComputerDisabled(*this);
  const bool mineDone = !Active("Mine/DefuseZone");
  EXPECT_NE(computerDone, mineDone) << "the first stay report acts, the other finds the bar at 0";
  // Two more seconds in the same spot would be enough to fill the bar again. With both flags
  // cleared and no new Enter, it has to stay at 0 and the other object untouched.
  Steps(100);
  EXPECT_EQ(ComputerDisabled(*this), computerDone);
  EXPECT_EQ(!Active("Mine/DefuseZone"), mineDone);
  EXPECT_EQ(Bar().value(), 0.0f);
}

TEST_F(TriggerHandlerTest, ADisabledComputerAnnouncesItselfByCampaignAndLevelThenTestsTheObjective) {
  // A null message means the panel must stay hidden. Levels 5, 6 and 7 appear under both
  // campaigns, so the level alone cannot decide the text.
  const std::tuple<const char*, int, const char*> table[] = {
      {"Desert", 5, "Hard Drive Destroyed"}, {"Desert", 6, "Security System Disabled"},
      {"Desert", 7, "Radio Connection Disabled"}, {"City", 7, "Transmitter Destroyed"},
      {"City", 5, nullptr}, {"Desert", 0, nullptr}, {"City", 6, nullptr}};
  for (const auto& [campaign, level, message] : table) {
    BuildMission(campaign, level);
    // With the kills met and the other objectives cleared by the level, a test of the objective
    // has to end in the completed dialogue.
    Constants::killCounter = Constants::totalEnemies;
    Add(computer);
    EnterComputer();
    // 84 holding steps, the fewest that fill the bar for one zone.
    Steps(84);
    ASSERT_TRUE(ComputerDisabled(*this)) << campaign << " " << level;
    EXPECT_EQ(Active("Canvas/dialoguePanel"), message != nullptr) << campaign << " " << level;
    if (message) {
      EXPECT_EQ(TextOf("Canvas/dialoguePanel/dialogueText"), message);
    }
    RunFor(1.6f);
    EXPECT_TRUE(Active("Canvas/objectiveCompletedDialogue")) << "the objective was tested: " << campaign << " " << level;
    // Each row builds a whole level, so the last one is taken down and given a frame to go.
    engine.world().DestroyScene();
    Frames(1);
  }
}

TEST_F(TriggerHandlerTest, ARescuedPrisonerRunsOffAndIsGoneThreeRealSecondsLaterEvenWhilePaused) {
  BuildMission("Desert");
  ASSERT_TRUE(Constants::prisonersClear) << "a level without prisoners";
  Add(R"({"prefab": "prisoner", "name": "Hostage", "transform": {"position": [-8, 0, 0]}})");
  MovePlayer({-8.0f, 0.0f, 1.0f});
  // One entering step and 84 holding steps: the rescue falls in the last of them.
  Steps(85);
  engine::GameObject& prisoner = Object("Hostage/Prisoner");
  EXPECT_EQ(prisoner.tag, "Untagged");
  EXPECT_EQ(TextOf("Canvas/dialoguePanel/dialogueText"), "Hostage Rescued");
  EXPECT_EQ(Constants::prisonerRescuedCounter, 1);
  EXPECT_TRUE(Constants::prisonersClear) << "the flag stays set";
  EXPECT_EQ(prisoner.GetComponent<engine::Animator>()->currentState(), "Running");
  EXPECT_TRUE(prisoner.GetComponent<path::PathFollower>()->enabled());
  EXPECT_FALSE(BarShown());

  // Half a second passes here with the game running, then 2.4 s paused, which makes 2.9 s since
  // the rescue; the final 0.15 s brings it to 3.05 s. A timer on game time would still be at 0.5
  // s.
  Steps(25);
  EXPECT_LT(prisoner.transform.position().z, -1.0f) << "running along his route";
  engine::Time::SetTimeScale(0.0f);
  RunFor(2.4f);
  EXPECT_TRUE(prisoner.activeSelf());
  RunFor(0.15f);
  EXPECT_FALSE(prisoner.activeSelf()) << "3 s of real time after the rescue";
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TriggerHandlerTest, ACameraSeenWhileTheSirenSoundsStartsItsAlarmButNoSecondBackup) {
  for (const bool sirenOn : {false, true}) {
    BuildMission("Desert");
    // The siren is switched on by hand before the camera exists, so the sighting finds it already
    // sounding.
    if (sirenOn) Manager().sirenSound->SetActive(true);
    Add(R"({"prefab": "security_camera", "name": "Cam", "transform": {"position": [0, 3, 20]}})");
    MovePlayer({0.0f, 0.0f, 27.0f});
    Steps(1);
    EXPECT_EQ(Object("Cam/Camera/Intact/Detection").tag, "Untagged") << "a camera sees the player once";
    EXPECT_EQ(Active("Canvas/enemyBackupMessage"), !sirenOn) << "siren " << sirenOn;
    // The level starts with 10 enemies, and the backup called by a first sighting adds three.
    EXPECT_EQ(Constants::totalEnemies, sirenOn ? 10 : 13);
    EXPECT_EQ(Get<CameraDetectionHandler>("Cam/Camera/Intact/Detection").secondsLeft(), 9) << "its first tick came";
    EXPECT_FLOAT_EQ(Get<engine::PointLight>("Cam/Beacon/AlarmLamp").range, 1.2f);
    EXPECT_TRUE(Manager().sirenSound->activeSelf());
    engine.world().DestroyScene();
    Frames(1);
  }
}

TEST_F(TriggerHandlerTest, CashAndItemsAreTakenOnceWhileThePlayerStaysOnThem) {
  BuildMission("Desert");
  Add(R"({"prefab": "cash_bundle", "name": "Cash", "transform": {"position": [4, 0, 0]},
          "overrides": {"cash": {"CashPickup": {"cashToAdd": 250}}}},
         {"name": "Ammo", "tag": "Usable", "layer": 2, "transform": {"position": [4, 0, 0]},
          "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}, {"type": "PickUpRecorder"}]})");
  MovePlayer({4.0f, 0.0f, 0.0f});
  // Twenty steps on both items: cash paid on every step would come to thousands, and the recorder
  // would count far more than one message.
  Steps(20);
  EXPECT_EQ(Constants::levelCash, 250);
  EXPECT_EQ(TextOf("Canvas/levelCashText"), "250");
  EXPECT_FALSE(Active("Cash"));
  EXPECT_EQ(Get<PickUpRecorder>("Ammo").pickups, 1);
  EXPECT_EQ(Object("Ammo").tag, "Untagged");
}

TEST_F(TriggerHandlerTest, AMinesBlastZoneOrABomberKillsThePlayerAndTakesItsObjectAway) {
  // Each row holds the scene text, the object that must vanish and where the player steps; the
  // bomber is met from half a metre in front.
  const std::tuple<const char*, const char*, Vector3> table[] = {
      {R"({"prefab": "mine", "name": "Mine", "transform": {"position": [20, 0, 0]}})", "Mine", {20, 0, 0}},
      {R"({"prefab": "suicide_bomber", "name": "Bomber", "transform": {"position": [20, 0, 0]}})", "Bomber", {20, 0, 0.5f}}};
  for (const auto& [prefab, root, spot] : table) {
    BuildMission("Desert");
    Add(prefab);
    if (std::string(root) == "Mine") {
      // Defusing it first: the bar is up when the player steps onto it.
      MovePlayer({21.2f, 0.0f, 0.0f});
      // One step enters the defuse zone and 29 fill the bar to about 0.35, so the blast interrupts
      // a hold that is under way and has to clear the bar and its flag.
      Steps(30);
      ASSERT_TRUE(BarShown());
    }
    MovePlayer(spot);
    Steps(1);
    EXPECT_FALSE(Active(root)) << root;
    EXPECT_EQ(Vitals().hitPoints, 0.0f) << root;
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Bar().value(), 0.0f);
    EXPECT_FALSE(Trigger().boolMineDeactivation);
    EXPECT_GT(fps::Particles::LiveCount(), 0) << "the explosion at the player";
    // The hit points are already 0 in the step of the blast, but death is checked a frame later.
    Frames(1);
    EXPECT_TRUE(Vitals().dead()) << root;
    engine.world().DestroyScene();
    Frames(1);
  }
}

TEST_F(TriggerHandlerTest, TheVolumeFindsThePlayerThroughTheMainCamerasController) {
  BuildMission("Desert");
  // A second body with vitals of its own carries a volume; the camera names the level's player.
  Add(R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraControl", "playerObj": "Player", "viewPivot": "Player/ViewPivot"}]},
         {"name": "Decoy", "transform": {"position": [30, 0, 0]}, "components": [
           {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "PlayerVitals"}],
          "children": [{"prefab": "player_trigger"}]},
         {"prefab": "suicide_bomber", "name": "Bomber", "transform": {"position": [30, 0, 0.5]}})");
  // The level's player stands at the origin, 30 m away, so only the decoy's volume touches the
  // bomber. Vitals taken from the volume's own body would hurt the decoy instead.
  Steps(2);
  EXPECT_EQ(Vitals().hitPoints, 0.0f) << "the blast hurt the player the camera names";
  EXPECT_GT(Get<fps::PlayerVitals>("Decoy").hitPoints, 0.0f);
}

}  // namespace
