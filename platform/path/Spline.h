#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace path {

// A smooth curve through points (centripetal Catmull-Rom: no loops or overshoot at sharp
// turns), walked by distance along it. A closed curve runs on from the last point to the first.
class Spline {
 public:
  // At least two points; coincident neighbours are walked past.
  void Set(const std::vector<engine::Vector3>& points, bool closed);

  float length() const { return cumulative.empty() ? 0.0f : cumulative.back(); }
  // Distance along the curve at which it passes point `index` (the first at 0; a closed
  // curve comes back to it at length()).
  float DistanceAt(int index) const;
  int pointCount() const { return static_cast<int>(knots.size()); }
  engine::Vector3 Position(float distanceAlong) const;
  // The unit direction of travel there.
  engine::Vector3 Direction(float distanceAlong) const;

 private:
  engine::Vector3 Evaluate(int segment, float t) const;
  // The segment and its parameter at a distance along the curve.
  void Locate(float distanceAlong, int& segment, float& t) const;
  int segmentCount() const { return static_cast<int>(knots.size()) - (isClosed ? 0 : 1); }
  const engine::Vector3& Knot(int index) const;

  static constexpr int samplesPerSegment = 16;

  std::vector<engine::Vector3> knots;
  bool isClosed = false;
  // Length from the start at each sample: samplesPerSegment per segment, plus the end.
  std::vector<float> cumulative;
};

}  // namespace path
