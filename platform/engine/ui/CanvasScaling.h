#pragma once
#include "platform/engine/Math.h"

namespace engine {

// How the canvas fills a window of any shape. It is scaled by the window's shorter side, as
// measured against the 1280×720 reference, so the reference layout always fits; along the
// longer side it grows past 1280 (a 20:9 phone held sideways) or 720 (a portrait window). The
// 3D view fills the whole window behind it. Widgets take the extra room through their
// RectTransform anchors: one anchored to an edge or corner stays at that edge or corner, a
// centred one stays centred, a stretched one (a backdrop) stretches.
struct CanvasScaling {
  // Window pixels per canvas (reference) pixel.
  static float Scale(Vector2 windowSize);
  // The canvas in reference pixels: 1280×720, or wider, or taller.
  static Vector2 CanvasSize(Vector2 windowSize);
  // A window pixel in reference pixels.
  static Vector2 ToReference(Vector2 windowSize, Vector2 windowPoint);
  // A movement in window pixels as a movement in reference pixels.
  static Vector2 DeltaToReference(Vector2 windowSize, Vector2 windowDelta);
};

}  // namespace engine
