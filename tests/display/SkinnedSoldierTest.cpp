#ifdef FPS_HAS_FRONTEND
// Skinned soldiers on a real (or private Xvfb) display: the renderer skins them on the GPU
// where their animators pose them.
#include <gtest/gtest.h>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneFile.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/TestEngine.h"

namespace {

// Seen from the side, 6 m away: a soldier standing at x = −1.5 and one walking at x = 1.5,
// both facing +X, in a red uniform on grey ground under a grey sky.
constexpr const char* scene = R"({"objects": [
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1, -6]}, "components": [{"type": "Camera"}]},
  {"name": "Look", "components": [{"type": "RenderSettings", "skyTopColor": [0.5, 0.5, 0.5],
    "skyHorizonColor": [0.5, 0.5, 0.5]}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.4, 0.4, 0.4]}]},
  {"name": "Stander", "transform": {"position": [-1.5, 0, 0], "rotation": [0, 90, 0]}, "components": [
    {"type": "SkinnedMeshRenderer", "mesh": "soldier", "color": [1, 0, 0]},
    {"type": "Animator", "controller": "soldier"}]},
  {"name": "Walker", "transform": {"position": [1.5, 0, 0], "rotation": [0, 90, 0]}, "components": [
    {"type": "SkinnedMeshRenderer", "mesh": "soldier", "color": [1, 0, 0]},
    {"type": "Animator", "controller": "soldier"}]}]})";

using Pixel = std::array<std::uint8_t, 4>;

class SkinnedSoldierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("skinned soldier test", 1280, 720, false));
    engine::BuiltScene built = engine::BuildScene(engine::Json::parse(scene), "skinned soldier test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    engine.world().FindByPath("Walker")->GetComponent<engine::Animator>()->SetFloat("Speed", 1.4f);
  }

  // Reddish pixels (the uniform under the light) in columns [from, to) of the frame.
  int Uniform(int from, int to) {
    const render::PixelImage image = frontEnd->renderer()->ReadFrame();
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = from; x < to; ++x) {
        const Pixel p = image.At(x, y);
        count += p[0] > p[1] + 40 && p[0] > p[2] + 40;
      }
    }
    return count;
  }

  render::VirtualDisplay display;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

}  // namespace

TEST_F(SkinnedSoldierTest, SkinnedSoldiersDrawAndMoveAsTheirAnimatorsPoseThem) {
  engine.Frames(1);
  const int standing = Uniform(0, 640), walking = Uniform(640, 1280);
  EXPECT_GT(standing, 3000) << "the standing soldier's uniform";
  EXPECT_GT(walking, 3000) << "the walking soldier's uniform";

  // A quarter of a stride later the walker's legs have swung; the stander has hardly moved.
  engine.RunFor(0.2f);
  const int walkingLater = Uniform(640, 1280), standingLater = Uniform(0, 640);
  EXPECT_GT(std::abs(walkingLater - walking), 150) << "the walker's pose changed";
  EXPECT_LT(std::abs(standingLater - standing), std::abs(walkingLater - walking));
}
#endif
