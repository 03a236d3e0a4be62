/*
 * Offers physics queries as static functions, with defaults that let a caller leave out the
 * distance, layer mask and trigger choice where these exist. Arguments are positional, so choosing
 * hitTriggers means writing out the ones before it.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace physics {

// The queries of the current engine's PhysicsWorld, for code that has no reference to it.
class Physics {
 public:
  // The third argument is a distance, not a mask: passing 8u to pick layer 3 would convert to a
  // reach of 8 and leave the mask at its default.
  static std::optional<RaycastHit> Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  static std::vector<RaycastHit> RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  // No distance here, so the mask comes straight after the radius.
  static std::vector<engine::Collider*> OverlapSphere(const engine::Vector3& center, float radius,
                                                      std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  static std::vector<engine::Collider*> OverlapCapsule(const engine::Vector3& point1, const engine::Vector3& point2,
                                                       float radius, std::uint32_t layerMask = allLayers,
                                                       bool hitTriggers = false);
  // maxDistance has no default, unlike in the raycasts, so each caller must give a reach.
  static std::optional<RaycastHit> CapsuleCast(const engine::Vector3& point1, const engine::Vector3& point2,
                                               float radius, const engine::Vector3& direction, float maxDistance,
                                               std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  static void SyncTransforms();
};

}  // namespace physics
