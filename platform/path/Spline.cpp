/*
 * Builds a smooth curve through a list of points and answers questions about it by distance
 * travelled. Set samples the curve once into a table of running lengths. Position then uses Locate
 * to turn a distance into a segment and parameter, which Evaluate turns into a point; Direction
 * compares two such points. Set must run again when the points change, since the lengths are not
 * recomputed elsewhere.
 */
#include "platform/path/Spline.h"

#include <algorithm>
#include <cmath>

namespace path {
namespace {

using engine::Vector3;

// Knot spacing of the centripetal form: the square root of the distance between points, kept
// above 0 so that coincident points do not divide by nothing.
float Spacing(const Vector3& a, const Vector3& b) { return std::max(std::sqrt(glm::distance(a, b)), 1e-3f); }

// Linear blend that gives a at ta and b at tb. Evaluate also calls it with t outside that span,
// where it extrapolates, so ta and tb must differ.
Vector3 Blend(const Vector3& a, const Vector3& b, float ta, float tb, float t) {
  return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

}  // namespace

void Spline::Set(const std::vector<Vector3>& points, bool closed) {
  knots = points;
  isClosed = closed;
  // The table starts as a single 0, so fewer than two points leave a length of 0. Three open
  // points give 2 segments and 1 + 2 * 16 = 33 entries.
  cumulative.assign(1, 0.0f);
  if (knots.size() < 2) return;
  Vector3 previous = Evaluate(0, 0.0f);
  for (int segment = 0; segment < segmentCount(); ++segment) {
    for (int i = 1; i <= samplesPerSegment; ++i) {
      const Vector3 point = Evaluate(segment, static_cast<float>(i) / samplesPerSegment);
      cumulative.push_back(cumulative.back() + glm::distance(previous, point));
      previous = point;
    }
  }
}

// Closed curves wrap the index: with 4 points, -1 becomes (-1 + 4) % 4 = 3. Open ones repeat the
// end point.
const Vector3& Spline::Knot(int index) const {
  const int count = static_cast<int>(knots.size());
  if (isClosed) return knots[static_cast<size_t>(((index % count) + count) % count)];
  return knots[static_cast<size_t>(std::clamp(index, 0, count - 1))];
}

Vector3 Spline::Evaluate(int segment, float t) const {
  const int count = static_cast<int>(knots.size());
  const Vector3& p1 = Knot(segment);
  const Vector3& p2 = Knot(segment + 1);
  // An open curve's ends continue straight on, so it leaves its first point and reaches its
  // last one heading along the route.
  const Vector3 p0 = (!isClosed && segment == 0) ? p1 * 2.0f - p2 : Knot(segment - 1);
  const Vector3 p3 = (!isClosed && segment + 2 >= count) ? p2 * 2.0f - p1 : Knot(segment + 2);
  const float t0 = 0.0f;
  const float t1 = t0 + Spacing(p0, p1);
  const float t2 = t1 + Spacing(p1, p2);
  const float t3 = t2 + Spacing(p2, p3);
  // t from 0 to 1 covers only the middle knot span, so the result runs from p1 to p2 while p0 and
  // p3 just shape the bend.
  const float u = t1 + (t2 - t1) * t;
  const Vector3 a1 = Blend(p0, p1, t0, t1, u);
  const Vector3 a2 = Blend(p1, p2, t1, t2, u);
  const Vector3 a3 = Blend(p2, p3, t2, t3, u);
  const Vector3 b1 = Blend(a1, a2, t0, t2, u);
  const Vector3 b2 = Blend(a2, a3, t1, t3, u);
  return Blend(b1, b2, t1, t2, u);
}

float Spline::DistanceAt(int index) const {
  const size_t sample = static_cast<size_t>(index) * samplesPerSegment;
  return sample < cumulative.size() ? cumulative[sample] : length();
}

void Spline::Locate(float distanceAlong, int& segment, float& t) const {
  const float d = std::clamp(distanceAlong, 0.0f, length());
  // The first sample at or beyond d, and the one before it.
  const auto above = std::lower_bound(cumulative.begin() + 1, cumulative.end(), d);
  // The search skips entry 0, so k is never negative and k + 1 stays inside the table.
  const size_t k = static_cast<size_t>(std::distance(cumulative.begin(), above)) - 1;
  const float span = cumulative[k + 1] - cumulative[k];
  const float fraction = span > 0.0f ? (d - cumulative[k]) / span : 0.0f;
  segment = std::min(static_cast<int>(k) / samplesPerSegment, segmentCount() - 1);
  // With k = 20 and fraction 0.5, the segment is 1 and t is (4 + 0.5) / 16 = 0.28125.
  t = (static_cast<float>(k - static_cast<size_t>(segment) * samplesPerSegment) + fraction) / samplesPerSegment;
}

Vector3 Spline::Position(float distanceAlong) const {
  if (knots.empty()) return Vector3(0.0f);
  if (knots.size() < 2 || cumulative.size() < 2) return knots.front();
  int segment = 0;
  float t = 0.0f;
  Locate(distanceAlong, segment, t);
  return Evaluate(segment, t);
}

Vector3 Spline::Direction(float distanceAlong) const {
  const float total = length();
  if (total <= 0.0f) return Vector3(0.0f, 0.0f, 1.0f);
  const float step = std::min(0.05f, total * 0.25f);
  const auto at = [&](float d) {
    // Wraps past either end: on a length of 10, -0.05 becomes 9.95.
    if (isClosed) return Position(d - std::floor(d / total) * total);
    return Position(std::clamp(d, 0.0f, total));
  };
  const Vector3 ahead = at(distanceAlong + step) - at(distanceAlong - step);
  const float size = glm::length(ahead);
  return size > 0.0f ? ahead / size : Vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace path
