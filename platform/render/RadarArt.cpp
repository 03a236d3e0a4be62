/*
 * Builds the mini-map as plain coloured triangles appended to the caller's UI vertices. AddRadar
 * derives all sizes from the rect, the scale and the radar's settings, and Painter breaks each
 * shape into triangles. Order matters: disc, cross-hairs, rings, markers and arrow are appended
 * from back to front, so that later ones cover earlier ones.
 */
#include "platform/render/RadarArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/minimap/MinimapRadar.h"

namespace render {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int discSegments = 48;
constexpr int dotSegments = 12;

class Painter {
 public:
  // All vertices share the middle of the white patch as texture coordinate, so the texture's value
  // is constant over a shape and the vertex colour alone varies it.
  Painter(std::vector<UiVertex>& out, const UvRect& white) : out(out), uv((white.uv0 + white.uv1) * 0.5f) {}

  void Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    out.insert(out.end(), {ColouredVertex(a, uv, color), ColouredVertex(b, uv, color), ColouredVertex(c, uv, color)});
  }
  void Disc(Vector2 centre, float radius, int segments, const Color& color) {
    for (int i = 0; i < segments; ++i)
      Triangle(centre, Round(centre, radius, i, segments), Round(centre, radius, i + 1, segments), color);
  }
  // Each segment is a four-cornered piece between the two circles, split along the diagonal a to
  // c.
  void Ring(Vector2 centre, float inner, float outer, const Color& color) {
    for (int i = 0; i < discSegments; ++i) {
      const Vector2 a = Round(centre, inner, i, discSegments), b = Round(centre, outer, i, discSegments);
      const Vector2 c = Round(centre, outer, i + 1, discSegments), d = Round(centre, inner, i + 1, discSegments);
      Triangle(a, b, c, color);
      Triangle(a, c, d, color);
    }
  }
  // A rectangle centred on the line, widened by half the width to each side: from (0, 0) to (10,
  // 0) with width 2, its edges lie at y -1 and y 1.
  void Bar(Vector2 from, Vector2 to, float width, const Color& color) {
    const Vector2 along = to - from;
    const Vector2 side = glm::normalize(Vector2(-along.y, along.x)) * (width * 0.5f);
    Triangle(from - side, from + side, to + side, color);
    Triangle(from - side, to + side, to - side, color);
  }

 private:
  // Point i of a circle cut into equal segments; i equal to segments comes back round to the
  // start, which closes discs and rings.
  static Vector2 Round(Vector2 centre, float radius, int i, int segments) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    return centre + Vector2(std::cos(angle), std::sin(angle)) * radius;
  }

  std::vector<UiVertex>& out;
  Vector2 uv;
};

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

}  // namespace

void AddRadar(const minimap::MinimapRadar& radar, const engine::Rect& rect, float scale, const UvRect& white,
              std::vector<UiVertex>& vertices) {
  const float radius = std::min(rect.width, rect.height) * 0.5f;
  // A disc this small would show nothing useful, so no vertices are added.
  if (radius <= 1.0f) return;
  const Vector2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  // 3.5 percent of the radius, but at least 1.5: a radius of 100 gives 3.5, a radius of 40 gives
  // 1.5 rather than 1.4.
  const float rim = std::max(1.5f, radius * 0.035f);
  Painter paint(vertices, white);
  paint.Disc(centre, radius, discSegments, radar.color);
  const Color cross = Faded(radar.rimColor, 0.35f);
  paint.Bar(centre - Vector2(radius - rim, 0), centre + Vector2(radius - rim, 0), 1.0f * scale, cross);
  paint.Bar(centre - Vector2(0, radius - rim), centre + Vector2(0, radius - rim), 1.0f * scale, cross);
  // A thin circle at half the radius, `scale` thick: with radius 100 and scale 2 it runs from 49
  // to 51.
  paint.Ring(centre, radius * 0.5f - 0.5f * scale, radius * 0.5f + 0.5f * scale, cross);
  paint.Ring(centre, radius - rim, radius, radar.rimColor);

  const float dot = std::max(2.0f, radar.dotSize * scale * 0.5f);
  // With radius 100, rim 3.5 and dot 4, an offset of length 1 puts the dot's centre 92.5 from the
  // middle, so its edge just meets the rim at 96.5.
  for (const minimap::MinimapRadar::Blip& blip : radar.Blips()) {
    // Kept inside the rim; the window's y runs down, the radar's ahead runs up.
    const Vector2 at = centre + Vector2(blip.offset.x, -blip.offset.y) * (radius - rim - dot);
    paint.Disc(at, dot, dotSegments, radar.ColorOf(blip.kind));
  }
  const float arrow = std::max(4.0f, radar.dotSize * scale * 0.8f);
  // Two mirrored halves make an arrowhead with a notched tail. For arrow 10 the tip is at (0,
  // -10), the tail corners at (7, 7) and (-7, 7), and the notch at (0, 3).
  paint.Triangle(centre + Vector2(0, -arrow), centre + Vector2(arrow * 0.7f, arrow * 0.7f),
                 centre + Vector2(0, arrow * 0.3f), radar.playerColor);
  paint.Triangle(centre + Vector2(0, -arrow), centre + Vector2(0, arrow * 0.3f),
                 centre + Vector2(-arrow * 0.7f, arrow * 0.7f), radar.playerColor);
}

}  // namespace render
