/*
 * Checks how a rectangle is computed from anchors, pivot, position and size, first for a single
 * RectTransform against the reference rect, then through a chain of parents in a loaded scene.
 * Coordinates start at the top left with y growing downwards.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Rect;
using engine::Vector2;

namespace engine {

// GoogleTest finds this through the namespace of Rect, so it has to stay in engine; failed
// comparisons then print readable numbers.
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

}  // namespace engine

TEST(RectTransform, PlacesInTheParentRectByAnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
  };
  // The size is the anchors' span of the parent plus sizeDelta. The pivot picks a point within
  // that span, anchoredPosition shifts it, and the rect is laid so that its own pivot falls there.
  // For "stretched with margins" the width is 1280 - 40 = 1240 and the pivot point 640, so x is
  // 640 - 620 = 20.
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"centred and offset down-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {200, 100},
       {570, 350, 200, 100}},
      {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {10, 20, 50, 40}},
      {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, {1160, 600, 100, 100}},
      {"pivot at the bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {640, 310, 100, 50}},
      {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
      {"top bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1280, 80}},
      {"left half, shifted", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {10, 0}, {0, 0}, {10, 0, 640, 720}},
  };
  for (const Case& c : cases) {
    engine::RectTransform rect;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    EXPECT_EQ(rect.PlaceIn(engine::Canvas::ReferenceRect()), c.expected) << c.what;
  }
}

// With half-open edges, a point on the border between two adjoining rects belongs to just one of
// them.
TEST(RectTransform, RectContainsItsTopLeftEdgesButNotItsBottomRightOnes) {
  const Rect rect{100, 50, 200, 100};
  EXPECT_EQ(rect.Center(), Vector2(200, 100));
  EXPECT_TRUE(rect.Contains({100, 50}));
  EXPECT_TRUE(rect.Contains({299.5f, 149.5f}));
  EXPECT_FALSE(rect.Contains({300, 100}));
  EXPECT_FALSE(rect.Contains({200, 150}));
  EXPECT_FALSE(rect.Contains({99.9f, 100}));
}

class RectChain : public ui_test::UiTest {};

TEST_F(RectChain, FollowsTheParentChainThroughObjectsWithoutARectTransform) {
  Load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "sizeDelta": [10, 10]}],
     "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}], "children": [
        {"name": "Group", "children": [
          {"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [10, 10], "sizeDelta": [100, 50]}],
           "children": [
            {"name": "Fill", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
              {"type": "Image"}]}]}]}]}]}]})");
  // The canvas's own 10 × 10 rect is ignored; otherwise everything below would be placed in it.
  EXPECT_EQ(Get<engine::RectTransform>("Canvas").ScreenRect(), engine::Canvas::ReferenceRect())
      << "a canvas covers the whole screen whatever its own rect says";
  // Centred on the canvas: 640 - 400 / 2 = 440 and 360 - 300 / 2 = 210.
  EXPECT_EQ(Get<engine::RectTransform>("Canvas/Panel").ScreenRect(), (Rect{440, 210, 400, 300}));
  // Group has no RectTransform and passes its parent's rect on unchanged, so Bar is placed in
  // Panel: 440 + 10, 210 + 10.
  EXPECT_EQ(engine::RectTransform::RectOf(Object("Canvas/Panel/Group")), (Rect{440, 210, 400, 300}));
  EXPECT_EQ(Get<engine::RectTransform>("Canvas/Panel/Group/Bar").ScreenRect(), (Rect{450, 220, 100, 50}));
  // Anchors from 0 to 0.5 cover the left half of Bar, 50 of its 100 pixels.
  EXPECT_EQ(Get<engine::Image>("Canvas/Panel/Group/Bar/Fill").ScreenRect(), (Rect{450, 220, 50, 50}));
}
