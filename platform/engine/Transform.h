#pragma once
#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World values are
// derived from the parent chain on demand, so nothing can go stale.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner(owner) {}

  Vector3 localPosition{0.0f};
  Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale{1.0f};

  GameObject& gameObject() const { return owner; }
  Transform* parent() const;

  Matrix4 LocalMatrix() const;
  Matrix4 LocalToWorldMatrix() const;

  Vector3 position() const;
  void SetPosition(const Vector3& worldPosition);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& worldRotation);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  void LookAt(const Vector3& worldTarget);
  void Translate(const Vector3& worldOffset);
  void Rotate(const Vector3& localEulerDegrees);

 private:
  GameObject& owner;
};

}  // namespace engine
