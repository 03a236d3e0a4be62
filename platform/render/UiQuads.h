#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/UiBatcher.h"

namespace render {

// A colour channel from 0..1 as the vertex buffer holds it.
std::uint8_t Channel(float value);

// Two triangles from the top-left corner p0 to the bottom-right p1 (window pixels), textured
// from uv0 to uv1 of the atlas, in one colour or shading from `top` to `bottom`.
void AddQuad(std::vector<UiVertex>& out, engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 uv0,
             engine::Vector2 uv1, const engine::Color& color);
void AddQuad(std::vector<UiVertex>& out, engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 uv0,
             engine::Vector2 uv1, const engine::Color& top, const engine::Color& bottom);

}  // namespace render
