/*
 * Builds the walkable mesh and the crowd for the active scene, moves that crowd on at most once a
 * frame, and finds where the nearest jump leads. Build starts from a cleared state, loads the
 * scene's bake, gathers the geometry, then makes the mesh and the crowd on top of it. The crowd
 * points into the mesh, so both are replaced together and the crowd is freed first.
 */
#include "platform/nav/NavWorld.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavTileBake.h"

namespace nav {

NavWorld::NavWorld(engine::Engine&) : agents(nullptr, dtFreeCrowd) {}

NavWorld::~NavWorld() = default;

NavWorld& NavWorld::Get() { return engine::Engine::current().Service<NavWorld>(); }

bool NavWorld::Build(const BuildSettings& settings, std::uint32_t layers, int maxAgents) {
  Clear();
  engine::Engine& engine = engine::Engine::current();
  const engine::SceneManager& scenes = engine.scenes();
  if (!scenes.activeSceneName().empty()) {
    const std::filesystem::path bake = NavTileBake::FileFor(scenes.PathOf(scenes.activeSceneName()));
    // A bake that fails to load is only logged; the build carries on.
    if (const std::optional<std::string> problem = NavTileBake::Shared().Load(bake)) engine::Log("Navigation: " + *problem);
  }
  NavGeometry geometry = CollectStaticGeometry(engine.world(), layers);
  navMesh = NavMesh::Build(geometry, settings);
  if (!navMesh) return false;
  links = std::move(geometry.links);
  agents.reset(dtAllocCrowd());
  // Room for at least one agent and a radius of at least 1: an agent radius of 0.4 passes 1, one
  // of 1.5 passes 1.5.
  if (!agents->init(std::max(1, maxAgents), std::max(settings.agentRadius, 1.0f), &navMesh->detour())) {
    Clear();
    return false;
  }
  // Steering that looks ahead round the nearest neighbours without costing much per agent.
  dtObstacleAvoidanceParams avoidance = *agents->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  agents->setObstacleAvoidanceParams(0, &avoidance);
  return true;
}

void NavWorld::Clear() {
  agents.reset();
  navMesh.reset();
  links.clear();
  ++builtGeneration;
}

void NavWorld::StepCrowd() {
  const long long frame = engine::Time::frameCount();
  if (!agents || steppedFrame == frame) return;
  // Marked before the time check, so a frame without game time counts as stepped too.
  steppedFrame = frame;
  const float deltaTime = engine::Time::deltaTime();
  if (deltaTime > 0.0f) agents->update(deltaTime, nullptr);
}

engine::Vector3 NavWorld::JumpEndFrom(const engine::Vector3& point) const {
  engine::Vector3 end = point;
  float nearest = std::numeric_limits<float>::infinity();
  for (const NavGeometry::Link& link : links) {
    // The comparison is strict, so of two equally near ends the earlier one wins. The `end` of a
    // one-way link is not a candidate.
    if (const float d = glm::distance(point, link.start); d < nearest) {
      nearest = d;
      end = link.end;
    }
    if (const float d = glm::distance(point, link.end); link.bidirectional && d < nearest) {
      nearest = d;
      end = link.start;
    }
  }
  return end;
}

}  // namespace nav
