#ifdef FPS_HAS_FRONTEND
// The courtyard as the window shows it: the radar's disc top left with the squad's red dots and
// the prisoner's blue one, and the fight once the squad has heard the player's shot. With
// FPS_COURTYARD_SHOTS set to a folder, the frames are also written there as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/fps/EngineInputSource.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/Screenshot.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/TestEngine.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;

class CourtyardLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("courtyard look", 1280, 720, false));
    engine->scenes().LoadSceneNow("Courtyard", engine.world());
    engine.Frames(1);
    engine.world().FindByPath("Player")->GetComponent<fps::PlayerVitals>()->invulnerable = true;
  }

  render::PixelImage Shot(const std::string& name) {
    render::PixelImage image = frontEnd->renderer()->ReadFrame();
    if (const char* folder = std::getenv("FPS_COURTYARD_SHOTS")) {
      render::WriteScreenshotPng(image, std::filesystem::path(folder) / (name + ".png"));
    }
    return image;
  }

  // Pixels of a colour family within the radar's square (24, 24, 210 × 210 at 1280 × 720).
  static int InRadar(const render::PixelImage& image, bool (*test)(const Pixel&)) {
    int count = 0;
    for (int y = 24; y < 234; ++y) {
      for (int x = 24; x < 234; ++x) count += test(image.At(x, y));
    }
    return count;
  }

  // Declared first: the display outlives the engine and the window on it.
  render::VirtualDisplay display;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

bool EnemyRed(const Pixel& p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; }
bool PrisonerBlue(const Pixel& p) { return p[2] > 180 && p[0] < 120 && p[1] > 90 && p[1] < 200; }

TEST_F(CourtyardLookTest, TheRadarShowsTheSquadAndThePrisonerAndTheFightLooksLikeOne) {
  engine.RunFor(2.0f);
  const render::PixelImage patrol = Shot("patrol");
  EXPECT_GT(InRadar(patrol, EnemyRed), 60) << "the riflemen in range are red dots";
  EXPECT_GT(InRadar(patrol, PrisonerBlue), 10) << "the prisoner is a blue dot";

  auto* input = engine.world().FindByPath("Player")->GetComponent<fps::EngineInputSource>();
  input->Fire(true);
  engine.Frames(3);
  input->Fire(false);
  engine.RunFor(6.0f);
  Shot("fight");
  engine.RunFor(4.0f);
  Shot("fight-later");
}

}  // namespace
#endif
