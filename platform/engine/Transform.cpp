/*
 * Converts between an object's local placement and world space. World getters combine the local
 * values with those of the parent chain, recursively or in a loop; world setters undo the parent's
 * part and store only local values. LookAt and Translate are built on those setters, so they work
 * at any depth, while Rotate changes the local rotation directly.
 */
#include "platform/engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner.parent();
  return p ? &p->transform : nullptr;
}

Matrix4 Transform::LocalMatrix() const {
  // Each factor is multiplied on the right, so a point is scaled first, then turned, then moved.
  Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& worldPosition) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  const Transform* p = parent();
  // Solves parent * local = world for the local part; quaternion products do not commute, so the
  // inverse must stand on the left.
  localRotation = p ? glm::inverse(p->rotation()) * worldRotation : worldRotation;
}

Vector3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
Vector3 Transform::localEulerAngles() const { return ToEulerDegrees(localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { localRotation = EulerDegrees(degrees); }

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies axis by axis and leaves rotations out: 2 under a parent of 3 gives 6, but an uneven
  // scale above a turned child is only approximated.
  return p ? p->lossyScale() * localScale : localScale;
}

// Forward is +Z, right +X, up +Y (left-handed view of the world, as scene files assume).
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

// Point by point, level by level (scaled, turned, then moved into the parent's space): what the
// matrices of the chain do, without building and multiplying them for every point asked.
Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  Vector3 point = localPoint;
  for (const Transform* t = this; t; t = t->parent()) {
    point = t->localPosition + t->localRotation * (t->localScale * point);
  }
  return point;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
  const Transform* p = parent();
  const Vector3 inParent = p ? p->InverseTransformPoint(worldPoint) : worldPoint;
  // Undoes TransformPoint in reverse order: with position 1, scale 2 and no turn, 5 becomes (5 -
  // 1) / 2 = 2. Every scale component must be nonzero.
  return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
}

void Transform::LookAt(const Vector3& worldTarget) {
  const Vector3 direction = worldTarget - position();
  // A target at the object's own position gives no direction to normalize, so the rotation is
  // kept.
  if (glm::length(direction) < 1e-6f) return;
  const Vector3 f = glm::normalize(direction);
  // Within about 2.6 degrees of vertical, +Y is almost parallel to the direction and gives no
  // stable right axis, so +Z takes its place.
  const Vector3 upHint = std::abs(f.y) > 0.999f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  SetRotation(glm::quatLookAtLH(f, upHint));
}

void Transform::Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }

void Transform::Rotate(const Vector3& localEulerDegrees) {
  // Multiplying on the right turns about the object's own axes, not the parent's.
  localRotation = localRotation * EulerDegrees(localEulerDegrees);
}

}  // namespace engine
