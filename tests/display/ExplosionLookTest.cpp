/*
 * Writes a yard with three barrels, a vehicle and a soldier to a temporary scene file, loads it
 * into the test engine and judges the drawn frames by counting pixels of a colour family. The
 * fixture opens the window before it builds the scene, and the test runs the first frames itself.
 * Its steps depend on their order: a smoke count before the blast, damage to one barrel, then
 * pictures at growing delays.
 */
#ifdef FPS_HAS_FRONTEND
// A blast as the window shows it: a barrel stack going off in front of the camera. With
// FPS_EXPLOSION_SHOTS set to a folder, the frames are also written there as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/Screenshot.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/EmptyHooks.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

class ExplosionLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("explosion look", 1280, 720, false));
    std::filesystem::create_directories(content.path() / "scenes");
    // The link puts the project's prefabs beside the scenes folder of the temporary content, so
    // the yard can name them without copying them.
    std::filesystem::create_directory_symlink(ContentDir() / "prefabs", content.path() / "prefabs");
    const std::filesystem::path file = content.path() / "scenes" / "Yard.json";
    // The stream is a temporary that dies at the end of this statement, which flushes and closes
    // the file before LoadSceneFile reads it.
    std::ofstream(file) << R"({"objects": [
      {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1.6, -11], "rotation": [4, 0, 0]},
       "components": [{"type": "Camera"}]},
      {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light"}]},
      {"name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [80, 1, 80]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#B59A74"}, {"type": "BoxCollider"}]},
      {"name": "Wall", "transform": {"position": [0, 1.5, 6], "scale": [14, 3, 0.4]},
       "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#9C9288"}, {"type": "BoxCollider"}]},
      {"prefab": "barrel", "name": "Barrel1", "transform": {"position": [-1.2, 0, 0]}},
      {"prefab": "barrel", "name": "Barrel2", "transform": {"position": [-0.5, 0, 0.2]}},
      {"prefab": "barrel", "name": "Barrel3", "transform": {"position": [-0.85, 0.9, 0.1]}},
      {"prefab": "vehicle", "name": "Vehicle", "transform": {"position": [4, 0, 1], "rotation": [0, 70, 0]}},
      {"prefab": "target_soldier", "name": "Soldier", "transform": {"position": [1.5, 0, -0.5], "rotation": [0, 200, 0]}}]})";
    engine::BuiltScene built = engine::LoadSceneFile(file);
    engine.world().Adopt(std::move(built.objects), built.roots);
  }

  render::PixelImage Shot(const std::string& name) {
    render::PixelImage image = frontEnd->renderer()->ReadFrame();
    if (const char* folder = std::getenv("FPS_EXPLOSION_SHOTS")) {
      render::WriteScreenshotPng(image, std::filesystem::path(folder) / (name + ".png"));
    }
    return image;
  }

  // Looks at every second pixel of every second row, so a count stands for about four times as
  // many pixels. At 1280 × 720 that is 640 × 360 = 230,400 samples, and a count of 2000 is just
  // under one percent of the view.
  static int Count(const render::PixelImage& image, bool (*test)(const Pixel&)) {
    int count = 0;
    for (int y = 0; y < image.height; y += 2) {
      for (int x = 0; x < image.width; x += 2) count += test(image.At(x, y));
    }
    return count;
  }

  // Declared first: the display outlives the engine and the window on it.
  render::VirtualDisplay display;
  testing_support::EmptyHooks<fps::ExplosiveProp> noPropHooks;
  testing_support::TempFolder content;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

// Fire: bright, red over green over blue.
bool Fiery(const Pixel& p) { return p[0] > 220 && p[1] > 90 && p[1] <= p[0] && p[2] + 40 < p[1]; }
// Smoke: dark grey, about as much of each colour.
bool Smoky(const Pixel& p) {
  // A pixel of (60, 55, 50) passes, its neighbouring channels being 5 apart; (20, 20, 20) is too
  // dark and (110, 90, 70) too brown.
  return p[0] < 120 && std::abs(p[0] - p[1]) < 14 && std::abs(p[1] - p[2]) < 14 && p[0] > 25;
}

TEST_F(ExplosionLookTest, ABarrelStackGoesUpInFireThenSmoke) {
  engine.Frames(2);
  // Shadows and grey surfaces can count as smoke too, so the later check asks for a rise over this
  // number.
  const int smokyBefore = Count(Shot("before"), Smoky);
  engine.world().FindByPath("Barrel1")->GetComponent<fps::ExplosiveProp>()->ApplyDamage(100.0f);
  engine.Frames(6);
  EXPECT_GT(Count(Shot("fireball"), Fiery), 2000) << "a fireball fills part of the view";
  engine.Frames(20);
  Shot("chain");
  engine.RunFor(1.5f);
  EXPECT_GT(Count(Shot("smoke"), Smoky), smokyBefore + 2000) << "smoke hangs where it went off";
  engine.RunFor(3.0f);
  Shot("after");
}

}  // namespace
#endif
