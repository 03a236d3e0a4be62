#pragma once
#include "platform/engine/Component.h"
#include "platform/nav/NavMesh.h"

namespace nav {

// One per scene that has agents: builds the scene's navigation mesh from its static colliders
// when the scene starts (before any agent's first step), for agents of the given size, and
// drops it with the scene. The build settings are its scene fields.
class NavMeshSurface : public engine::Component, public BuildSettings {
 public:
  // A bit per layer of the colliders walked on and round: by default all but the triggers
  // (2), the player (8), ragdolls (10) and the characters (13), which move.
  int layers = ~((1 << 2) | (1 << 8) | (1 << 10) | (1 << 13));
  int maxAgents = 128;

  // Builds the mesh now from what is live (Start does it by itself).
  bool Bake();

  void Start() override;
  void OnDestroy() override;

 private:
  int bakedGeneration = -1;
};

}  // namespace nav
