#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;

// A perspective view from its object, looking along the object's forward axis (+Z).
class Camera : public Component {
 public:
  // Vertical, in degrees, for a view of the canvas's reference shape (16:9) or wider. A
  // narrower view (a portrait window) keeps that view's horizontal angle instead, so that what
  // is framed side to side stays in the picture.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // The camera that draws: the enabled one on an object tagged "MainCamera", else the first
  // enabled one; nullptr when there is none.
  static Camera* Main(const World& world);

  // World to view space; the object's scale plays no part.
  Matrix4 ViewMatrix() const;
  // View to clip space (OpenGL's depth range) for a view of that width over height.
  Matrix4 ProjectionMatrix(float aspect) const;

  // Values a camera cannot use are reported and replaced.
  void Awake() override;
};

}  // namespace engine
