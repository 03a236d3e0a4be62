#pragma once
#include "platform/engine/Component.h"
#include "platform/nav/NavMesh.h"

namespace nav {

// One per scene that has agents: builds the scene's navigation mesh from its static colliders
// at the end of the scene's first frame, for agents of the given size, and drops it with the
// scene. The end of the first frame, after every component's Start, so that what a Start
// switches on (a level director's level) is walked on wherever the surface stands in the file;
// agents keep their destinations until the mesh exists. The build settings are its scene fields.
class NavMeshSurface : public engine::Component, public BuildSettings {
 public:
  // A bit per layer of the colliders walked on and round: by default all but the triggers
  // (2), the player (8), ragdolls (10) and the characters (13), which move.
  int layers = ~((1 << 2) | (1 << 8) | (1 << 10) | (1 << 13));
  int maxAgents = 128;

  // Builds the mesh now from what is live (the first LateUpdate does it by itself).
  bool Bake();

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  int bakedGeneration = -1;
  bool tried = false;
};

}  // namespace nav
