#pragma once
#include "platform/engine/Math.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace physics {

class Rigidbody;

// Where a ray met a collider. The pointers stay valid until the end of the frame.
struct RaycastHit {
  engine::Collider* collider = nullptr;
  engine::GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;            // the body moving the collider; null for a static one
  engine::Vector3 point{0.0f};
  engine::Vector3 normal{0.0f};  // of the surface, facing the ray's origin
  float distance = 0.0f;         // from the ray's origin
};

}  // namespace physics
