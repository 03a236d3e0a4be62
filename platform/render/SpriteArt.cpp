/*
 * Describes each sprite as a yes-or-no test on points and turns that test into coverage bytes at
 * whatever size is asked for. Small builders make basic shapes, and combinators join, cut or turn
 * them into new tests that hold copies of their parts. Sprites assembles the named list, Catalogue
 * keeps it for the life of the program, and both SpriteNames and DrawSprite read from there. A
 * sprite added to the list is therefore listed and drawable without any other change here.
 */
#include "platform/render/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "platform/engine/Math.h"

namespace render {
namespace {

using engine::Vector2;

// A shape on the square from −1 to 1, y up: whether a point lies inside.
using Shape = std::function<bool(Vector2)>;

Shape Circle(Vector2 center, float radius) {
  return [=](Vector2 p) { return glm::distance(p, center) <= radius; };
}

// Both radii belong to the ring, so a ring and a disc that meet at the same radius leave no gap
// between them.
Shape Ring(Vector2 center, float outer, float inner) {
  return [=](Vector2 p) {
    const float d = glm::distance(p, center);
    return d <= outer && d >= inner;
  };
}

// The corners must come in rising order, x0 <= x1 and y0 <= y1; swapped ones give a box that no
// point is in.
Shape Box(float x0, float y0, float x1, float y1) {
  return [=](Vector2 p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
}

// Even-odd rule: counts the edges crossed by a ray going right from p, and an odd count means
// inside. The points may run either way round, and the last one joins back to the first. An empty
// list gives false, as the loop never runs.
bool InsidePolygon(const std::vector<Vector2>& points, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2 a = points[i], b = points[j];
    // Testing one end with > on both sides counts a corner at exactly p's height for one of two
    // edges that pass through it, not both. It also skips level edges, so the division by b.y -
    // a.y never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Works for points on either side of the outline; Outline adds the inside test itself.
float DistanceToEdges(const std::vector<Vector2>& points, Vector2 p) {
  float nearest = INFINITY;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2 a = points[j], edge = points[i] - points[j];
    // The share of the way along the edge where p projects, held to 0..1 so that beyond an end the
    // distance is taken to the corner. Neighbouring points must differ, since the edge's squared
    // length is the divisor.
    const float t = std::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, glm::distance(p, a + edge * t));
  }
  return nearest;
}

Shape Polygon(std::vector<Vector2> points) {
  return [points = std::move(points)](Vector2 p) { return InsidePolygon(points, p); };
}

// The band of a polygon within `thickness` of its edge, inside it.
Shape Outline(std::vector<Vector2> points, float thickness) {
  return [points = std::move(points), thickness](Vector2 p) {
    return InsidePolygon(points, p) && DistanceToEdges(points, p) <= thickness;
  };
}

// Stops at the first part that holds the point; with no parts nothing is inside.
Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](Vector2 p) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(p); });
  };
}

Shape Minus(Shape shape, Shape hole) {
  return [=](Vector2 p) { return shape(p) && !hole(p); };
}

Shape Both(Shape a, Shape b) {
  return [=](Vector2 p) { return a(p) && b(p); };
}

// Turns the shape counterclockwise by turning the asked point the other way. With 45 degrees, the
// point (-0.65, 0.65) is looked up at about (0, 0.92) in the unturned shape. Sine and cosine are
// worked out once here, not for each point.
Shape Turned(Shape shape, float degrees) {
  const float c = std::cos(glm::radians(-degrees)), s = std::sin(glm::radians(-degrees));
  return [=](Vector2 p) { return shape(Vector2(c * p.x - s * p.y, s * p.x + c * p.y)); };
}

// Ten corners 36 degrees apart, starting straight up: even ones are tips at radius 0.97, odd ones
// notches at 0.4. A five-pointed star reaches higher than it reaches down, 0.97 against about
// 0.78, so moving it down by 0.08 leaves it at about 0.89 and -0.86, nearly centred.
std::vector<Vector2> StarPoints() {
  std::vector<Vector2> points;
  for (int i = 0; i < 10; ++i) {
    const float angle = std::numbers::pi_v<float> * (0.5f + 0.2f * static_cast<float>(i));
    const float radius = i % 2 == 0 ? 0.97f : 0.4f;
    points.emplace_back(radius * std::cos(angle), radius * std::sin(angle) - 0.08f);
  }
  return points;
}

// A hand grip slanting back under a gun, from its top edge at x0..x1 down to `bottom`.
Shape Grip(float x0, float x1, float top, float bottom) {
  return Polygon({{x0, top}, {x1, top}, {x1 - 0.1f, bottom}, {x0 - 0.12f, bottom}});
}

Shape Stock(float front, float top, float bottom) {
  return Polygon({{front, bottom}, {front, top}, {-0.97f, top - 0.06f}, {-0.97f, bottom - 0.22f}});
}

Shape Gear() {
  std::vector<Shape> parts{Circle({0, 0}, 0.62f)};
  // Eight teeth at 45 degrees make the full turn. Each starts at 0.5, inside the disc of radius
  // 0.62, so that no gap shows at its foot.
  for (int tooth = 0; tooth < 8; ++tooth) parts.push_back(Turned(Box(-0.16f, 0.5f, 0.16f, 0.92f), 45.0f * tooth));
  // The hole is cut last, from the finished union; cut from the disc alone it would be filled by
  // any part that reached over it.
  return Minus(Union(std::move(parts)), Circle({0, 0}, 0.26f));
}

// The order here is the order SpriteNames reports. A name should appear once, as DrawSprite takes
// the first match.
std::vector<std::pair<std::string, Shape>> Sprites() {
  // A wedge opening to the right, about 50 degrees to each side of the x axis; it cuts whole rings
  // down to the sound waves of the speaker.
  const Shape speakerArc = Both(Box(0.1f, -1, 1, 1), [](Vector2 p) { return std::abs(p.y) < p.x * 1.2f; });
  // Parts are fitted by their numbers, so change them together. The lock's legs span 0.3 to 0.48,
  // the two radii of the half ring above them. The reload arrowhead is centred on x = 0.635, the
  // middle of its ring's band from 0.52 to 0.75, and sits where the wedge cut from the ring
  // begins.
  return {
      {"star_filled", Polygon(StarPoints())},
      {"star_empty", Outline(StarPoints(), 0.13f)},
      {"lock", Minus(Union({Both(Ring({0, 0.3f}, 0.48f, 0.3f), Box(-1, 0.3f, 1, 1)), Box(-0.48f, -0.05f, -0.3f, 0.3f),
                            Box(0.3f, -0.05f, 0.48f, 0.3f), Box(-0.68f, -0.92f, 0.68f, 0.02f)}),
                     Union({Circle({0, -0.38f}, 0.13f), Box(-0.05f, -0.7f, 0.05f, -0.38f)}))},
      {"crosshair",
       Union({Box(0.22f, -0.05f, 0.85f, 0.05f), Box(-0.85f, -0.05f, -0.22f, 0.05f), Box(-0.05f, 0.22f, 0.05f, 0.85f),
              Box(-0.05f, -0.85f, 0.05f, -0.22f), Circle({0, 0}, 0.06f)})},
      // Four short dashes on the diagonals, around the crosshair: a hit.
      {"hit_marker", Turned(Union({Box(0.35f, -0.07f, 0.9f, 0.07f), Box(-0.9f, -0.07f, -0.35f, 0.07f),
                                   Box(-0.07f, 0.35f, 0.07f, 0.9f), Box(-0.07f, -0.9f, 0.07f, -0.35f)}),
                            45)},
      // A scope's view: dark all round the round lens, with a thin shadow ring inside its edge.
      {"scope_mask", Union({Minus(Box(-1, -1, 1, 1), Circle({0, 0}, 0.97f)), Ring({0, 0}, 0.97f, 0.93f)})},
      {"circle", Circle({0, 0}, 0.96f)},
      {"ring", Ring({0, 0}, 0.96f, 0.8f)},
      {"icon_pause", Union({Box(-0.55f, -0.7f, -0.18f, 0.7f), Box(0.18f, -0.7f, 0.55f, 0.7f)})},
      {"icon_play", Polygon({{-0.5f, -0.75f}, {0.75f, 0}, {-0.5f, 0.75f}})},
      {"icon_close", Turned(Union({Box(-0.85f, -0.12f, 0.85f, 0.12f), Box(-0.12f, -0.85f, 0.12f, 0.85f)}), 45)},
      {"icon_back", Union({Polygon({{-0.85f, 0}, {-0.2f, 0.6f}, {-0.2f, -0.6f}}), Box(-0.25f, -0.2f, 0.8f, 0.2f)})},
      {"icon_settings", Gear()},
      {"icon_sound",
       Union({Box(-0.8f, -0.25f, -0.45f, 0.25f), Polygon({{-0.5f, -0.25f}, {0, -0.65f}, {0, 0.65f}, {-0.5f, 0.25f}}),
              Both(Ring({0, 0}, 0.5f, 0.38f), speakerArc), Both(Ring({0, 0}, 0.85f, 0.73f), speakerArc)})},
      {"icon_music", Union({Circle({-0.35f, -0.55f}, 0.28f), Box(-0.14f, -0.55f, -0.04f, 0.75f),
                            Polygon({{-0.04f, 0.75f}, {0.5f, 0.42f}, {0.5f, 0.18f}, {-0.04f, 0.48f}})})},
      {"icon_vibration", Union({Minus(Box(-0.35f, -0.75f, 0.35f, 0.75f), Box(-0.23f, -0.55f, 0.23f, 0.6f)),
                                Box(-0.65f, -0.35f, -0.53f, 0.35f), Box(0.53f, -0.35f, 0.65f, 0.35f),
                                Box(-0.88f, -0.2f, -0.78f, 0.2f), Box(0.78f, -0.2f, 0.88f, 0.2f)})},
      {"icon_grenade", Union({Circle({0, -0.22f}, 0.58f), Box(-0.2f, 0.3f, 0.2f, 0.55f),
                              Polygon({{0.1f, 0.55f}, {0.55f, 0.4f}, {0.6f, 0.2f}, {0.15f, 0.45f}}),
                              Ring({-0.32f, 0.62f}, 0.2f, 0.11f)})},
      {"icon_health", Union({Box(-0.25f, -0.8f, 0.25f, 0.8f), Box(-0.8f, -0.25f, 0.8f, 0.25f)})},
      {"icon_cash",
       Union({Minus(Box(-0.9f, -0.5f, 0.9f, 0.5f), Box(-0.78f, -0.38f, 0.78f, 0.38f)), Circle({0, 0}, 0.22f)})},
      {"icon_reload",
       Union({Minus(Ring({0, 0}, 0.75f, 0.52f), [](Vector2 p) { return p.x > 0 && p.y > 0 && p.y < p.x * 1.2f; }),
              Polygon({{0.335f, 0}, {0.935f, 0}, {0.635f, 0.38f}})})},
      {"icon_jump", Union({Polygon({{0, 0.85f}, {0.65f, 0.1f}, {-0.65f, 0.1f}}), Box(-0.22f, -0.8f, 0.22f, 0.15f)})},
      {"icon_aim", Union({Ring({0, 0}, 0.8f, 0.66f), Box(-0.05f, -0.95f, 0.05f, -0.3f), Box(-0.05f, 0.3f, 0.05f, 0.95f),
                          Box(-0.95f, -0.05f, -0.3f, 0.05f), Box(0.3f, -0.05f, 0.95f, 0.05f), Circle({0, 0}, 0.08f)})},
      {"icon_fire", Union({Polygon({{-0.22f, 0.2f}, {-0.15f, 0.55f}, {0, 0.85f}, {0.15f, 0.55f}, {0.22f, 0.2f}}),
                           Box(-0.22f, -0.7f, 0.22f, 0.2f), Box(-0.27f, -0.85f, 0.27f, -0.7f)})},
      // The level HUD's controls.
      {"icon_crouch", Union({Polygon({{-0.7f, 0.55f}, {0, -0.15f}, {0.7f, 0.55f}, {0.7f, 0.2f}, {0, -0.5f}, {-0.7f, 0.2f}}),
                             Box(-0.8f, -0.85f, 0.8f, -0.65f)})},
      {"icon_sprint", Union({Polygon({{-0.85f, 0.7f}, {-0.15f, 0}, {-0.85f, -0.7f}, {-0.5f, -0.7f}, {0.2f, 0}, {-0.5f, 0.7f}}),
                             Polygon({{-0.15f, 0.7f}, {0.55f, 0}, {-0.15f, -0.7f}, {0.2f, -0.7f}, {0.9f, 0}, {0.2f, 0.7f}})})},
      {"icon_swap", Union({Box(-0.7f, 0.2f, 0.4f, 0.4f), Polygon({{0.4f, 0.6f}, {0.85f, 0.3f}, {0.4f, 0.0f}}),
                           Box(-0.4f, -0.4f, 0.7f, -0.2f), Polygon({{-0.4f, 0.0f}, {-0.85f, -0.3f}, {-0.4f, -0.6f}})})},
      {"icon_use", Union({Box(-0.45f, -0.85f, 0.45f, 0.05f), Box(-0.45f, 0.05f, -0.27f, 0.6f), Box(-0.2f, 0.05f, -0.02f, 0.8f),
                          Box(0.05f, 0.05f, 0.23f, 0.75f), Box(0.3f, 0.05f, 0.45f, 0.55f),
                          Polygon({{-0.45f, -0.3f}, {-0.85f, 0.15f}, {-0.7f, 0.3f}, {-0.45f, 0.05f}})})},
      {"icon_skull", Minus(Union({Circle({0, 0.15f}, 0.7f), Box(-0.4f, -0.85f, 0.4f, -0.3f)}),
                           Union({Circle({-0.28f, 0.1f}, 0.18f), Circle({0.28f, 0.1f}, 0.18f),
                                  Polygon({{0, -0.08f}, {0.1f, -0.3f}, {-0.1f, -0.3f}}), Box(-0.05f, -0.85f, 0.05f, -0.55f),
                                  Box(-0.25f, -0.85f, -0.17f, -0.55f), Box(0.17f, -0.85f, 0.25f, -0.55f)}))},
      {"icon_gun_0", Union({Box(-0.55f, 0.05f, 0.6f, 0.35f), Grip(-0.5f, -0.2f, 0.05f, -0.7f),
                            Minus(Box(-0.2f, -0.25f, 0.1f, 0.05f), Box(-0.12f, -0.17f, 0.04f, 0.05f))})},
      {"icon_gun_1",
       Union({Box(-0.5f, 0.0f, 0.55f, 0.3f), Box(0.55f, 0.1f, 0.8f, 0.2f), Box(0.05f, -0.65f, 0.22f, 0.0f),
              Grip(-0.35f, -0.15f, 0.0f, -0.5f), Box(-0.9f, 0.1f, -0.5f, 0.22f), Box(-0.92f, -0.1f, -0.82f, 0.22f)})},
      {"icon_gun_2",
       Union({Box(-0.45f, -0.05f, 0.35f, 0.22f), Box(0.35f, 0.0f, 0.7f, 0.18f), Box(0.7f, 0.06f, 0.95f, 0.12f),
              Polygon({{0.0f, -0.05f}, {0.18f, -0.05f}, {0.28f, -0.55f}, {0.1f, -0.6f}}),
              Grip(-0.3f, -0.12f, -0.05f, -0.45f), Stock(-0.45f, 0.2f, -0.05f), Box(-0.2f, 0.22f, 0.15f, 0.32f)})},
      {"icon_gun_3",
       Union({Box(-0.5f, -0.05f, 0.3f, 0.2f), Box(0.3f, 0.04f, 0.97f, 0.12f), Box(-0.05f, -0.5f, 0.12f, -0.05f),
              Grip(-0.35f, -0.17f, -0.05f, -0.45f), Stock(-0.5f, 0.18f, -0.05f), Box(0.8f, 0.12f, 0.85f, 0.22f)})},
      {"icon_gun_4",
       Union({Box(-0.2f, 0.08f, 0.97f, 0.18f), Box(-0.1f, -0.04f, 0.75f, 0.06f), Box(0.15f, -0.1f, 0.45f, 0.08f),
              Box(-0.45f, -0.05f, -0.1f, 0.2f), Grip(-0.4f, -0.22f, -0.05f, -0.4f), Stock(-0.45f, 0.18f, -0.05f)})},
      {"icon_gun_5",
       Union({Box(0.2f, 0.05f, 0.97f, 0.11f), Box(-0.45f, -0.05f, 0.2f, 0.17f), Box(-0.35f, 0.25f, 0.25f, 0.37f),
              Box(0.2f, 0.22f, 0.32f, 0.4f), Box(-0.2f, 0.17f, -0.12f, 0.25f), Box(0.05f, 0.17f, 0.13f, 0.25f),
              Grip(-0.4f, -0.22f, -0.05f, -0.4f), Stock(-0.45f, 0.17f, -0.05f),
              Polygon({{0.7f, 0.05f}, {0.74f, 0.05f}, {0.86f, -0.4f}, {0.82f, -0.4f}}),
              Polygon({{0.7f, 0.05f}, {0.74f, 0.05f}, {0.62f, -0.4f}, {0.58f, -0.4f}})})},
  };
}

// Built on the first call and then kept, so references to its entries stay valid between calls.
const std::vector<std::pair<std::string, Shape>>& Catalogue() {
  static const std::vector<std::pair<std::string, Shape>> sprites = Sprites();
  return sprites;
}

}  // namespace

// Copies the names out of the catalogue once; later calls return the same list.
const std::vector<std::string>& SpriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& entry : Catalogue()) all.push_back(entry.first);
    return all;
  }();
  return names;
}

// Finds the shape by name, tests it at the pixel corners, then works out each pixel's coverage
// from those. `size` must be above 0, since it divides the coordinates.
std::optional<std::vector<std::uint8_t>> DrawSprite(std::string_view name, int size) {
  const auto& sprites = Catalogue();
  const auto found =
      std::find_if(sprites.begin(), sprites.end(), [&](const auto& entry) { return entry.first == name; });
  if (found == sprites.end()) return std::nullopt;
  const Shape& shape = found->second;
  // Maps pixel coordinates to the shape's square and flips y, because rows count downward. At size
  // 64, column 16 and row 16 give (-0.5, 0.5), and column 64 gives the right edge, 1.
  const auto at = [size](float column, float row) {
    return Vector2(column / static_cast<float>(size) * 2.0f - 1.0f, 1.0f - row / static_cast<float>(size) * 2.0f);
  };
  // Pixels whose four corners agree are wholly in or out; only those on an edge are sampled
  // four by four, which gives the edges their antialiasing.
  const int side = size + 1;
  // Neighbouring pixels share corners, so size 64 needs 65 * 65 = 4225 tests instead of 16384. The
  // elements are char because vector<bool> packs bits and offers no plain pointer to index from.
  std::vector<char> corners(static_cast<size_t>(side) * side);
  for (int row = 0; row <= size; ++row) {
    for (int column = 0; column <= size; ++column)
      corners[static_cast<size_t>(row) * side + column] = shape(at(column, row));
  }
  constexpr int samples = 4;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const char* top = &corners[static_cast<size_t>(row) * side + column];
      // Adds up the pixel's four corners, each 0 or 1: two in this row of the grid and the two
      // right below, `side` entries on.
      const int inside = top[0] + top[1] + top[side] + top[side + 1];
      int covered = inside == 4 ? samples * samples : 0;
      // True for 1 to 3 corners inside. A detail that touches no corner is not sampled, so it has
      // to be wider than a pixel at the size drawn to be sure to show.
      if (inside % 4 != 0) {
        for (int sy = 0; sy < samples; ++sy) {
          for (int sx = 0; sx < samples; ++sx) {
            // Samples sit at the centres of a 4 by 4 grid within the pixel, at 0.125, 0.375, 0.625
            // and 0.875 across and down.
            covered += shape(at(column + (sx + 0.5f) / samples, row + (sy + 0.5f) / samples)) ? 1 : 0;
          }
        }
      }
      // Scales 0..16 samples to 0..255: 16 gives 255 and 8 gives 2040 / 16 = 127, rounded down.
      pixels[static_cast<size_t>(row) * size + column] = static_cast<std::uint8_t>(covered * 255 / (samples * samples));
    }
  }
  return pixels;
}

}  // namespace render
