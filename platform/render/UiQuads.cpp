/*
 * Appends each rectangle to the caller's list as six self-contained vertices, so the list can be
 * drawn as plain triangles without an index buffer. What is added later is drawn over what came
 * before.
 */
#include "platform/render/UiQuads.h"

#include <algorithm>
#include <cmath>

namespace render {

// Clamping comes first, so a value outside 0..1 cannot wrap round in the byte; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void AddQuad(std::vector<UiVertex>& out, engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 uv0,
             engine::Vector2 uv1, const engine::Color& color) {
  AddQuad(out, p0, p1, uv0, uv1, color, color);
}

void AddQuad(std::vector<UiVertex>& out, engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 uv0,
             engine::Vector2 uv1, const engine::Color& top, const engine::Color& bottom) {
  const auto corner = [](float x, float y, float u, float v, const engine::Color& c) {
    return UiVertex{x, y, u, v, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  };
  const UiVertex topLeft = corner(p0.x, p0.y, uv0.x, uv0.y, top);
  const UiVertex topRight = corner(p1.x, p0.y, uv1.x, uv0.y, top);
  const UiVertex bottomRight = corner(p1.x, p1.y, uv1.x, uv1.y, bottom);
  const UiVertex bottomLeft = corner(p0.x, p1.y, uv0.x, uv1.y, bottom);
  // Both triangles share the diagonal from top left to bottom right and have the same winding.
  out.insert(out.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

}  // namespace render
