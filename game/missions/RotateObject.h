#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Spins its object about its own axes every frame, on game time (a paused game holds it):
// `rotateSpeed` degrees a second times each axis weight of `rotateAxis`. An alarm beacon, a fan,
// a radar dish.
class RotateObject : public engine::Component {
 public:
  float rotateSpeed = 0.0f;
  engine::Vector3 rotateAxis{0.0f};

  void Update() override;
};
