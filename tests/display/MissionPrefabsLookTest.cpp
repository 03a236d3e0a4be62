/*
 * Loads one yard holding the mission prefabs and drives their components directly, without a
 * player, to see that each change of state shows in the picture. Each step moves the camera object
 * or changes a component, runs the engine so that the change is drawn, and only then reads the
 * frame back. The first test compares counts of strongly coloured pixels before and after a
 * change; the second stages a hit on the last enemy and follows it through to the return of normal
 * time. The second also writes the static counters in Constants, which are shared by the whole
 * process.
 */
#ifdef FPS_HAS_FRONTEND
// The mission prefabs as the window shows them, in a yard: a computer, a mine, a cargo truck, a
// security camera on a wall, a patrol soldier, a prisoner, a suicide bomber and a cash bundle.
// With FPS_MISSION_SHOTS set to a folder, the frames are also written there as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/missions/CameraDetectionHandler.h"
#include "game/missions/ComputerHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Slider.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/Screenshot.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

class MissionPrefabsLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    // Reached only when a display exists, since GTEST_SKIP returns from SetUp; the test body is
    // then skipped as well.
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("mission prefabs look", 1280, 720, false));
    std::filesystem::create_directories(content.path() / "scenes");
    std::filesystem::create_directory_symlink(ContentDir() / "prefabs", content.path() / "prefabs");
    const std::filesystem::path file = content.path() / "scenes" / "Yard.json";
    // A few entries serve a single test step. The patrol soldier's speed is overridden to 0 so
    // that he stays where the camera is pointed, the trigger sits 20 m down, out of sight, because
    // only its hold bar is wanted, and FinalShot is the bullet template of the kill cam test.
    std::ofstream(file) << R"({"objects": [
      {"id": "eye", "name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1.6, -9], "rotation": [6, 0, 0]},
       "components": [{"type": "Camera", "fieldOfView": 65}]},
      {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light", "color": "#FFF0D2", "intensity": 1.1}]},
      {"name": "Sky", "components": [{"type": "RenderSettings", "skyTopColor": "#3E7CC9", "skyHorizonColor": "#EAD9B5", "ambientColor": "#7A6C5C"}]},
      {"name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [80, 1, 80]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#BC9862"}, {"type": "BoxCollider"}]},
      {"name": "Wall", "transform": {"position": [0, 2, 9], "scale": [24, 4, 0.5]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#C8A477"}, {"type": "BoxCollider"}]},
      {"prefab": "computer", "name": "Computer", "transform": {"position": [-4.5, 0, 1], "rotation": [0, 160, 0]}},
      {"prefab": "mine", "name": "Mine", "transform": {"position": [-1.6, 0, -3]}},
      {"prefab": "cargo_truck", "name": "Truck", "transform": {"position": [7, 0, 4], "rotation": [0, -30, 0]}},
      {"prefab": "security_camera", "name": "Cam", "transform": {"position": [-1, 3.2, 8.75], "rotation": [20, 200, 0]}},
      {"prefab": "patrol_soldier", "name": "Patrol", "transform": {"position": [1.2, 0, 1]}, "overrides": {"soldier": {"PathFollower": {"speed": 0}}}},
      {"prefab": "prisoner", "name": "Prisoner", "transform": {"position": [-2.6, 0, 3], "rotation": [0, 180, 0]}},
      {"prefab": "suicide_bomber", "name": "Bomber", "transform": {"position": [3.2, 0, -0.5], "rotation": [0, 200, 0]}},
      {"prefab": "cash_bundle", "name": "Cash", "transform": {"position": [0.4, 0, -4.5]}},
      {"prefab": "player_trigger", "name": "Trigger", "transform": {"position": [0, -20, 0]}},
      {"prefab": "final_shot", "name": "FinalShot"}]})";
    engine::BuiltScene built = engine::LoadSceneFile(file);
    engine.world().Adopt(std::move(built.objects), built.roots);
  }

  // Reads the frame without advancing the engine, so a caller that has just moved the eye or
  // changed an object must run at least one frame first. The image is returned whether or not the
  // folder variable is set.
  render::PixelImage Shot(const std::string& name) {
    render::PixelImage image = frontEnd->renderer()->ReadFrame();
    if (const char* folder = std::getenv("FPS_MISSION_SHOTS")) {
      render::WriteScreenshotPng(image, std::filesystem::path(folder) / (name + ".png"));
    }
    return image;
  }

  // The position is set before the rotation because the direction to the target depends on where
  // the eye stands. The picture changes with the next frame drawn.
  void LookFrom(const engine::Vector3& position, const engine::Vector3& target) {
    engine::GameObject* eye = engine.world().FindByPath("Eye");
    eye->transform.SetPosition(position);
    eye->transform.LookAt(target);
  }

  // Samples one pixel in four, every second one in each direction, so the margin of 60 used for
  // the lamps means roughly 240 pixels on screen. Before and after pictures must come from the
  // same viewpoint for their counts to be comparable.
  static int Count(const render::PixelImage& image, bool (*test)(const Pixel&)) {
    int count = 0;
    for (int y = 0; y < image.height; y += 2) {
      for (int x = 0; x < image.width; x += 2) count += test(image.At(x, y));
    }
    return count;
  }

  // Declared first: the display outlives the engine and the window on it.
  render::VirtualDisplay display;
  // Members are destroyed in reverse order, so the engine goes before the folder its scene was
  // loaded from.
  testing_support::TempFolder content;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

// Asks for a lead of more than 60 over both other channels, which keeps out white and pale
// surfaces. For example (100, 220, 120) passes, as 160 and 180 are below 220, while (180, 220,
// 120) fails on its red.
bool Green(const Pixel& p) { return p[1] > 200 && p[0] + 60 < p[1] && p[2] + 60 < p[1]; }
// The same idea with a wider lead of 80, so that sand, walls and skin tones do not count: (230,
// 140, 90) passes, but (230, 170, 90) fails because 250 is not below 230.
bool Red(const Pixel& p) { return p[0] > 200 && p[1] + 80 < p[0] && p[2] + 80 < p[0]; }

TEST_F(MissionPrefabsLookTest, TheMissionObjectsReadAtAGlanceAndTheirLampsTellTheirState) {
  engine.Frames(3);
  Shot("yard");
  LookFrom({-3.2f, 1.5f, -1.2f}, {-4.5f, 0.9f, 1.0f});
  engine.Frames(1);
  const render::PixelImage working = Shot("computer");
  // Calls the handler directly in place of a player holding the button, with the camera left
  // alone, so the computer's own change is what separates the two pictures.
  engine.world().FindByPath("Computer/HoldZone")->GetComponent<ComputerHandler>()->OnComputerOffCall();
  engine.Frames(1);
  const render::PixelImage disabled = Shot("computer_disabled");
  // The screen stays green: the lamp makes the difference.
  EXPECT_GT(Count(working, Green), Count(disabled, Green) + 60) << "the status lamp glows green";
  // Checked as well as the loss of green, since a lamp that merely went out would satisfy the
  // first check.
  EXPECT_GT(Count(disabled, Red), Count(working, Red) + 60) << "and red once the computer is disabled";

  LookFrom({-0.2f, 1.9f, 3.0f}, {-1.0f, 3.0f, 8.75f});
  engine.Frames(1);
  // The baseline is taken from the new viewpoint, after a frame has been drawn there, so red
  // things already in view do not count towards the alarm.
  const int redBefore = Count(Shot("camera"), Red);
  engine.world().FindByPath("Cam/Camera/Intact/Detection")->GetComponent<CameraDetectionHandler>()->OnCameraDetection();
  engine.Frames(2);
  EXPECT_GT(Count(Shot("camera_alarm"), Red), redBefore + 100) << "the alarm beacon glows red";

  LookFrom({0.5f, 1.7f, -4.5f}, {1.5f, 1.0f, 1.0f});
  engine.Frames(1);
  Shot("soldiers");
  // The patrol soldier firing at the view.
  engine::GameObject* patrol = engine.world().FindByPath("Patrol/Soldier");
  patrol->GetComponent<path::PathFollower>()->Pause();
  patrol->transform.LookAt({2.4f, 0.0f, -1.6f});
  engine.world().FindByPath("Patrol/Soldier/MuzzleFlash")->SetActive(true);
  patrol->GetComponent<engine::Animator>()->SetBool("Aiming", true);
  // The eye stands on the spot the soldier was just turned to, at x 2.4 and z -1.6, and looks back
  // at a point 1.3 m above his origin, so the picture shows him aiming straight into the view.
  LookFrom({2.4f, 1.6f, -1.6f}, patrol->transform.position() + engine::Vector3(0.0f, 1.3f, 0.0f));
  engine.RunFor(0.5f);
  Shot("soldier_firing");
  LookFrom({-1.0f, 1.6f, -6.0f}, {-1.6f, 0.0f, -3.0f});
  engine.Frames(1);
  Shot("mine");
  LookFrom({3.0f, 2.2f, -3.0f}, {7.0f, 1.2f, 4.0f});
  engine.Frames(1);
  Shot("truck");

  // The hold bar, part filled, below the crosshair.
  engine::GameObject* bar = engine.world().FindByPath("Trigger/HoldBarCanvas/HoldBar");
  bar->SetActive(true);
  bar->GetComponent<engine::Slider>()->SetValue(0.6f);
  LookFrom({-4.5f, 1.6f, 3.6f}, {-4.5f, 0.9f, 1.0f});
  engine.Frames(1);
  const render::PixelImage holding = Shot("hold_bar");
  // Samples a single row from x 440 to 838 in steps of 2, which makes 200 samples. Three fifths of
  // them is 120, and the limits of 90 and 150 leave room for a border and soft edges while still
  // failing an empty bar or a full one.
  int amber = 0;
  for (int x = 440; x < 840; x += 2) {
    const Pixel p = holding.At(x, 468);
    amber += p[0] > 220 && p[1] > 170 && p[1] < 215 && p[2] < 110;
  }
  EXPECT_GT(amber, 90) << "about three fifths of the bar is filled";
  EXPECT_LT(amber, 150);
}

// The kill cam seen through the window: the shot at the last City soldier, the view riding behind
// the bullet, the fall, and the player's view again.
TEST_F(MissionPrefabsLookTest, TheKillCamRidesBehindTheBulletToTheLastSoldier) {
  // These values are static and would otherwise carry over from an earlier test in the same
  // process. A total of 1 with no kills yet makes this soldier the last one.
  Constants::SetMode("City");
  Constants::totalEnemies = 1;
  Constants::killCounter = 0;
  Constants::headShotDetect = false;
  engine::GameObject* soldier = engine.world().FindByPath("Patrol/Soldier");
  ASSERT_NE(soldier, nullptr);
  LookFrom({1.0f, 1.6f, -14.0f}, soldier->transform.position() + engine::Vector3(0, 1.2f, 0));
  // The gun is a child of the eye, so its local offset places it slightly right of, below and in
  // front of the view, and it follows the aim set above.
  engine::GameObject* gun = engine.world().CreateObject("Gun", engine.world().FindByPath("Eye"));
  gun->transform.localPosition = {0.15f, -0.15f, 0.5f};
  auto* unit = gun->AddComponent<fps::WeaponUnit>();
  unit->bulletTemplate = engine.world().FindByPath("FinalShot");
  unit->bulletPos = gun;
  engine.Frames(2);
  Shot("killcam_0_aim");
  engine::Collider* body = soldier->GetComponent<engine::Collider>();
  const engine::Vector3 point = soldier->transform.position() + engine::Vector3(0, 1.2f, 0);
  const engine::Vector3 from = gun->transform.position();
  // The hit is built by hand and passed straight to the weapon, so the test does not depend on a
  // ray finding the soldier. Point, distance and direction are all worked out from the same two
  // positions and therefore agree; the normal points along -z, towards the shooter.
  unit->HitObject(physics::RaycastHit{body, soldier, body->attachedRigidbody(), point, {0, 0, -1}, glm::distance(from, point)},
                  glm::normalize(point - from), false);
  engine.Frames(2);
  Shot("killcam_1_leaving");
  engine.RunFor(0.6f);
  Shot("killcam_2_flight");
  engine.RunFor(0.65f);
  Shot("killcam_3_arriving");
  engine.RunFor(0.5f);
  Shot("killcam_4_fall");
  // By now the longer waits add up to 0.6 + 0.65 + 0.5 = 1.75 seconds. Exactly 1 shows that the
  // single hit was counted once.
  EXPECT_EQ(Constants::killCounter, 1);
  engine.RunFor(1.2f);
  Shot("killcam_5_back");
  // Time must be back at full speed once the kill cam is over, or the game would go on in slow
  // motion.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
#endif
