/*
 * Checks the mapping from window pixels to a canvas with a reference size of 1280 × 720. The
 * smaller of width / 1280 and height / 720 is the scale, and dividing the window by it gives a
 * canvas that is at least the reference size both ways.
 */
#include "platform/engine/ui/CanvasScaling.h"

#include <gtest/gtest.h>

using engine::CanvasScaling;
using engine::Vector2;

TEST(CanvasScaling, ScalesByTheShorterSideAndGrowsAlongTheLongerOne) {
  struct Case {
    const char* what;
    Vector2 window;
    float scale;
    Vector2 canvas;
  };
  // The phone has ratios 1.875 and 1.5, so the scale is 1.5 and the canvas 2400 / 1.5 = 1600 wide.
  // A window without area falls back to scale 1, which avoids a division by zero.
  const Case cases[] = {
      {"the reference size", {1280, 720}, 1.0f, {1280, 720}},
      {"twice as large", {2560, 1440}, 2.0f, {1280, 720}},
      {"a 20:9 phone held sideways", {2400, 1080}, 1.5f, {1600, 720}},
      {"a squarer screen", {1280, 1024}, 1.0f, {1280, 1024}},
      {"a portrait window", {540, 1200}, 540.0f / 1280.0f, {1280, 1200 * 1280.0f / 540.0f}},
      {"no area yet", {0, 0}, 1.0f, {1280, 720}},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CanvasScaling::Scale(c.window), c.scale) << c.what;
    EXPECT_FLOAT_EQ(CanvasScaling::CanvasSize(c.window).x, c.canvas.x) << c.what;
    EXPECT_FLOAT_EQ(CanvasScaling::CanvasSize(c.window).y, c.canvas.y) << c.what;
  }
}

TEST(CanvasScaling, MapsWindowPointsAndMovesToReferencePixels) {
  const Vector2 phone(2400, 1080);
  EXPECT_EQ(CanvasScaling::ToReference(phone, {0, 0}), Vector2(0, 0));
  EXPECT_EQ(CanvasScaling::ToReference(phone, {1200, 540}), Vector2(800, 360));
  EXPECT_EQ(CanvasScaling::ToReference(phone, {2400, 1080}), Vector2(1600, 720));
  EXPECT_EQ(CanvasScaling::DeltaToReference(phone, {15, -30}), Vector2(10, -20));
}
