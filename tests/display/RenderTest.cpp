/*
 * Draws small scenes and the main menu through the front end, then checks the captured pixels
 * against the places and colours the widgets declare. A test loads its scene, runs a frame to get
 * the renderer going, and then asks for a capture, which is filled by the frame that follows the
 * request. Exact colours are expected only of flat interface images; lit objects are judged by the
 * order of their channels and text by how many pixels or colours it leaves. The screenshot test
 * relies on the same captured frame, so it must capture before it can save.
 */
#ifdef FPS_HAS_FRONTEND
// The real renderer on a real (or private Xvfb) display: what the headless widgets hold is
// what the window shows.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <memory>
#include <set>

#include "platform/engine/SceneFile.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

using engine::Rect;

namespace {

// A camera 5 m behind an orange box, a green swatch at the top left, a white label on a black
// panel at the top right.
constexpr const char* scene = R"({"objects": [
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1, -5]}, "components": [{"type": "Camera"}]},
  {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Look", "components": [{"type": "RenderSettings", "fogDensity": 0.01}]},
  {"name": "Target", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
   "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0.5, 0]}]},
  {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.4, 0.35, 0.3]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Swatch", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [40, 40], "sizeDelta": [200, 120]},
      {"type": "Image", "color": [0, 1, 0]}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [880, 30], "sizeDelta": [360, 140]},
      {"type": "Image", "color": [0, 0, 0]}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-60, -40]},
       {"type": "Text", "text": "SCORE 42", "fontSize": 40}]}]}]}]})";

using Pixel = std::array<std::uint8_t, 4>;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("render test", 1280, 720, false));
  }

  // Frames of the engine, which the front end draws.
  void Frames(int count) {
    engine.Frames(count);
  }

  // One more frame, as the window showed it.
  render::PixelImage Frame() {
    // The request has to come before the frame is run, because the capture is made while that
    // frame is drawn; the engine therefore moves on by one frame with each call.
    frontEnd->CaptureNextFrame();
    engine.Frames(1);
    return frontEnd->capturedFrame();
  }

  // Builds from a string in memory, so these scenes need no content folder or file.
  void LoadScene(const char* json) {
    engine::BuiltScene built = engine::BuildScene(engine::Json::parse(json), "render test");
    engine.world().Adopt(std::move(built.objects), built.roots);
  }

  // Pixels inside a rect (reference pixels, which are window pixels at 1280 × 720) that
  // satisfy a test.
  template <class Test>
  static int Count(const render::PixelImage& image, const Rect& rect, Test test) {
    // Edges are cut to whole pixels, and the right and bottom ones are left out: {40, 40, 200,
    // 120} covers x 40 to 239 and y 40 to 159, or 24,000 pixels. The test runs once for each
    // pixel, so it may also collect things as it goes.
    int count = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
        count += test(image.At(x, y));
    }
    return count;
  }

  // Takes every third pixel of every third row, 427 × 240 samples at 1280 × 720. A window filled
  // with one colour gives 1, however large it is.
  static int Distinct(const render::PixelImage& image) {
    std::set<Pixel> colours;
    for (int y = 0; y < image.height; y += 3) {
      for (int x = 0; x < image.width; x += 3) colours.insert(image.At(x, y));
    }
    return static_cast<int>(colours.size());
  }

  // Declared first: the display outlives the engine and the window on it.
  render::VirtualDisplay display;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

bool Bright(const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

}  // namespace

TEST_F(RenderTest, TheWindowShowsTheSceneAndItsWidgetsWhereTheyAre) {
  LoadScene(scene);
  Frames(1);  // the front end draws at the frame's render point
  const render::PixelImage image = Frame();
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  EXPECT_GT(Distinct(image), 50) << "one flat colour";
  EXPECT_GT(frontEnd->renderer()->stats().instances, 0);

  const Rect swatch{40, 40, 200, 120};
  // Drops a one pixel border so that the edge does not affect the exact comparison, leaving 198 ×
  // 118 = 23,364 pixels that must all be pure green.
  const Rect inner{swatch.x + 1, swatch.y + 1, swatch.width - 2, swatch.height - 2};
  EXPECT_EQ(Count(image, inner,
                  [](const Pixel& p) {
                    return p == Pixel{0, 255, 0, 255};
                  }),
            198 * 118)
      << "the image's colour fills its rect";
  // A strip three rows high just under the swatch, y 161 to 163. Row 160, which touches the edge,
  // is skipped, and the strip starts three pixels further left so that it passes the corner too.
  EXPECT_EQ(Count(image, Rect{swatch.x - 3, swatch.y + swatch.height + 1, swatch.width, 3},
                  [](const Pixel& p) {
                    return p == Pixel{0, 255, 0, 255};
                  }),
            0)
      << "and stops at its edge";

  // The label stretches over its panel less 60 in width and 40 in height, so the 360 × 140 panel
  // at (880, 30) leaves 300 × 100, centred at (910, 50).
  const Rect label{910, 50, 300, 100};
  const int lit = Count(image, label, Bright);
  EXPECT_GT(lit, 600) << "the label's letters";
  // An upper limit of 15,000, half the rect, fails a solid white block that the lower limit alone
  // would accept.
  EXPECT_LT(lit, 300 * 100 / 2);
  const Rect panel{880, 30, 360, 140};
  // Subtracts the bright pixels in and just around the label from those of the whole panel. The
  // label grown by 4 is {906, 46, 308, 108}, still inside the panel, so the difference is exactly
  // the number of stray pixels.
  EXPECT_EQ(Count(image, panel, Bright) -
                Count(image, Rect{label.x - 4, label.y - 4, label.width + 8, label.height + 8}, Bright),
            0)
      << "no letter pixels on the panel outside the label";

  // The camera and the box share x 0 and y 1, so the box lies at the middle of the window. Light
  // and fog alter its colour, hence the checks on red over green over blue and not on exact
  // values.
  const Pixel centre = image.At(640, 360);
  EXPECT_GT(centre[0], 90) << "the orange box covers the centre";
  EXPECT_GT(centre[0], centre[1]);
  EXPECT_GT(centre[1], centre[2]);
  EXPECT_LT(centre[2], 40);
  const Pixel sky = image.At(640, 200);
  EXPECT_GT(sky[2], sky[0]) << "blue sky above the box";
}

TEST_F(RenderTest, AScreenshotIsThePngOfTheCapturedFrame) {
  LoadScene(scene);
  const testing_support::TempFolder folder;
  Frames(1);
  // The frame above was drawn without a capture request, so there is nothing to save and the call
  // must report failure.
  EXPECT_FALSE(frontEnd->Screenshot(folder.path() / "none.png")) << "no frame captured yet";
  const render::PixelImage frame = Frame();
  const std::filesystem::path file = folder.path() / "shot.png";
  ASSERT_TRUE(frontEnd->Screenshot(file));
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes the decoder return RGBA whatever the file holds, the layout needed
  // to compare it byte for byte with the captured frame.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, frame.width);
  EXPECT_EQ(height, frame.height);
  EXPECT_TRUE(std::equal(frame.rgba.begin(), frame.rgba.end(), pixels)) << "rows top first, as shown";
  stbi_image_free(pixels);
  // A frame is available this time, but the folder does not exist; the call must return false and
  // not claim success.
  EXPECT_FALSE(frontEnd->Screenshot(folder.path() / "missing" / "shot.png"));
}

TEST_F(RenderTest, TheMainMenuDrawsItsVisibleTexts) {
  engine->scenes().LoadSceneNow("MainMenu", engine.world());
  Frames(2);
  const render::PixelImage image = Frame();
  EXPECT_GT(Distinct(image), 20);
  int checked = 0;
  for (const engine::Canvas* canvas : engine::Canvas::InDrawOrder(engine.world())) {
    for (const engine::Graphic* graphic : canvas->VisibleGraphics()) {
      const auto* text = dynamic_cast<const engine::Text*>(graphic);
      // Empty and mostly transparent texts are passed over, since they would leave little or
      // nothing to find in the picture.
      if (!text || text->text.empty() || text->color.a < 0.5f) continue;
      std::set<Pixel> colours;
      // Count is used here only to visit the pixels of the text's rect; the set gathers their
      // colours and the returned number is ignored.
      Count(image, text->ScreenRect(), [&](const Pixel& p) { return colours.insert(p).second; });
      // A bare flat background gives one colour, so more than two calls for letters with softened
      // edges or a varied background.
      EXPECT_GT(colours.size(), 2u) << "\"" << text->text << "\" on " << text->gameObject().Path() << " shows nothing";
      ++checked;
    }
  }
  // Without this the test would pass if the loops found no text at all.
  EXPECT_GT(checked, 0) << "the menu shows no text";
}
#endif
