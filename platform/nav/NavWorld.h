#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/FrameSystem.h"
#include "platform/engine/Math.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

class dtCrowd;

namespace engine {
class Engine;
}

namespace nav {

// The current scene's navigation: its mesh and the crowd that moves the agents over it round
// each other. Made on first use with engine::Engine::current().Service<NavWorld>() (or Get()).
// A scene's NavMeshSurface builds it when the scene starts and clears it when it goes.
class NavWorld final : public engine::FrameSystem {
 public:
  explicit NavWorld(engine::Engine& engine);
  ~NavWorld() override;
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  static NavWorld& Get();

  // Builds the mesh from the live world's static colliders on `layers` (and its off-mesh
  // links), with a crowd of up to `maxAgents`. False, with the reason in the log, when there
  // is nothing to walk on; the world then has no mesh.
  bool Build(const BuildSettings& settings, std::uint32_t layers, int maxAgents);
  void Clear();

  NavMesh* mesh() const { return navMesh.get(); }
  dtCrowd* crowd() const { return agents.get(); }
  // Changes with every Build and Clear, so agents know their place in the crowd is gone.
  int generation() const { return builtGeneration; }
  // Moves the crowd on by this frame's game time; only the first call of a frame does.
  void StepCrowd();
  // The far end of the jump whose nearer end is closest to `point`, or `point` without jumps.
  engine::Vector3 JumpEndFrom(const engine::Vector3& point) const;

 private:
  std::unique_ptr<NavMesh> navMesh;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> agents;
  std::vector<NavGeometry::Link> links;
  int builtGeneration = 0;
  long long steppedFrame = -1;
};

}  // namespace nav
