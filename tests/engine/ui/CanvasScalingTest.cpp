#include "platform/engine/ui/CanvasScaling.h"

#include <gtest/gtest.h>

using engine::CanvasScaling;
using engine::Vector2;

TEST(CanvasScaling, FitsTheReferenceCanvasWithItsAspectKept) {
  struct Case {
    Vector2 window;
    engine::Rect viewport;
  };
  const Case cases[] = {
      {{1280, 720}, {0, 0, 1280, 720}},
      {{2560, 1440}, {0, 0, 2560, 1440}},
      {{2400, 1080}, {240, 0, 1920, 1080}},  // a tall phone held sideways: bars left and right
      {{1280, 1024}, {0, 152, 1280, 720}},   // a squarer screen: bars above and below
  };
  for (const Case& c : cases) {
    const engine::Rect viewport = CanvasScaling::Viewport(c.window);
    EXPECT_EQ(viewport, c.viewport) << c.window.x << "x" << c.window.y;
  }
}

TEST(CanvasScaling, MapsWindowPointsAndMovesToReferencePixels) {
  const Vector2 phone(2400, 1080);
  EXPECT_EQ(CanvasScaling::ToReference(phone, {240, 0}), Vector2(0, 0));
  EXPECT_EQ(CanvasScaling::ToReference(phone, {1200, 540}), Vector2(640, 360));
  EXPECT_LT(CanvasScaling::ToReference(phone, {100, 540}).x, 0.0f);  // on the bar
  EXPECT_EQ(CanvasScaling::DeltaToReference(phone, {15, -30}), Vector2(10, -20));
}
