#include <cmath>
#include <filesystem>
#include <cstdio>
#include <memory>

#include "app/CampaignChecks.h"
#include "app/LevelNavigation.h"
#include "game/missions/ChargeAtPlayer.h"
#include "game/missions/EnemyAi.h"
#include "game/missions/LevelDirector.h"
#include "game/session/GameManager.h"
#include "platform/fps/NpcBrain.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshTiles.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/path/PathFollower.h"
#include "platform/path/Spline.h"

using engine::Vector3;

namespace {

std::string Metres(float distance) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f m", distance);
  return text;
}

// How far apart the points of a path walker's route are tried between its waypoints, in metres.
constexpr float routeStep = 1.0f;
// How far round an off-mesh point the nearest walkable point is looked for, to tell the author.
constexpr float hintReach = 6.0f;

// One level's navigation mesh, as the scene's surface builds it with only that level's root on,
// and the questions asked of it.
class LevelMesh {
 public:
  LevelMesh(const CampaignScene& scene, int level, const nav::NavMeshSurface& surface) : scene(scene), level(level) {
    const nav::NavGeometry geometry = LevelGeometry(scene, level, surface);
    mesh = nav::NavMesh::Build(geometry, surface);
    bake = nav::CoverageOfBake(geometry, surface);
    // A point stands on the mesh when the surface is within the agent's reach of it: sideways
    // the width the mesh keeps clear of walls (its radius) and a cell, up or down one step.
    sideways = surface.agentRadius + surface.cellSize;
    upOrDown = surface.maxClimb + surface.cellHeight;
  }

  bool built() const { return mesh != nullptr; }
  const nav::BakeCoverage& coverage() const { return bake; }

  bool Stands(const Vector3& point) const {
    const std::optional<Vector3> nearest = mesh->NearestPoint(point, Vector3(sideways, upOrDown, sideways));
    if (!nearest) return false;
    const Vector3 offset = *nearest - point;
    return std::hypot(offset.x, offset.z) <= sideways && std::fabs(offset.y) <= upOrDown;
  }

  // "off the navigation mesh at (x, y, z)", with the nearest walkable point when there is one near.
  std::string Off(const Vector3& point) const {
    std::string text = "off the navigation mesh at " + Where(point);
    if (const auto nearest = mesh->NearestPoint(point, Vector3(hintReach))) {
      const Vector3 offset = *nearest - point;
      const float away = std::hypot(offset.x, offset.z);
      text += " (the nearest walkable point is " + Where(*nearest) + ", " + Metres(away) + " sideways)";
    }
    return text;
  }

  bool Reaches(const Vector3& from, const Vector3& to) {
    std::vector<Vector3> corners;
    return mesh->FindPath(from, to, corners) == nav::PathResult::Complete;
  }

  void Report(const engine::GameObject* object, const std::string& what, std::vector<std::string>& problems) const {
    problems.push_back(scene.Problem(level, object, what));
  }

 private:
  const CampaignScene& scene;
  int level;
  std::unique_ptr<nav::NavMesh> mesh;
  nav::BakeCoverage bake;
  float sideways = 0.0f;
  float upOrDown = 0.0f;
};

// A framework soldier or bomber: where it stands, when it has to walk, and its round. A backup
// soldier (`rally` set: the player's spawn point) must also be able to come to the player.
void CheckNavigator(LevelMesh& mesh, const engine::GameObject& soldier, const std::optional<Vector3>& rally,
                    std::vector<std::string>& problems) {
  const fps::NpcBrain* brain = soldier.GetComponent<fps::NpcBrain>();
  const bool patrols = brain && !brain->waypoints.empty();
  const Vector3 standing = soldier.transform.position();
  const bool stands = mesh.Stands(standing);
  if (!stands && (rally || patrols || soldier.GetComponent<ChargeAtPlayer>())) {
    mesh.Report(&soldier, "stands " + mesh.Off(standing) + ", so it cannot walk", problems);
  }
  if (stands && rally && mesh.Stands(*rally) && !mesh.Reaches(standing, *rally)) {
    mesh.Report(&soldier,
                "cannot reach the player's spawn point at " + Where(*rally) + ", so it cannot answer the alarm",
                problems);
  }
  if (!brain) return;
  for (size_t index = 0; index < brain->waypoints.size(); ++index) {
    const engine::GameObject* waypoint = brain->waypoints[index].Get();
    const std::string name = "waypoint " + std::to_string(index + 1);
    if (!waypoint) {
      mesh.Report(&soldier, "NpcBrain " + name + " names no object", problems);
      continue;
    }
    const Vector3 point = waypoint->transform.position();
    if (!mesh.Stands(point)) {
      mesh.Report(&soldier, name + " \"" + waypoint->Path() + "\" is " + mesh.Off(point), problems);
    } else if (stands && !mesh.Reaches(standing, point)) {
      mesh.Report(&soldier,
                  name + " \"" + waypoint->Path() + "\" at " + Where(point) + " cannot be reached from where it stands",
                  problems);
    }
  }
}

// A path walker: its waypoints, then the curve it walks between them.
void CheckRoute(LevelMesh& mesh, const engine::GameObject& soldier, const path::PathFollower& follower,
                std::vector<std::string>& problems) {
  std::vector<Vector3> points;
  bool allOn = true;
  for (size_t index = 0; index < follower.waypoints.size(); ++index) {
    const engine::GameObject* waypoint = follower.waypoints[index].Get();
    const std::string name = "route waypoint " + std::to_string(index + 1);
    if (!waypoint) {  // the follower's own check names it
      allOn = false;
      continue;
    }
    points.push_back(waypoint->transform.position());
    if (!mesh.Stands(points.back())) {
      mesh.Report(&soldier, name + " \"" + waypoint->Path() + "\" is " + mesh.Off(points.back()), problems);
      allOn = false;
    }
  }
  if (!allOn || points.size() < 2) return;
  path::Spline route;
  route.Set(points, follower.closed);
  for (float along = 0.0f; along < route.length(); along += routeStep) {
    const Vector3 point = route.Position(along);
    if (mesh.Stands(point)) continue;
    mesh.Report(&soldier,
                "the route between its waypoints leaves the walkable ground " + std::to_string(std::lround(along)) +
                    " m along it, " + mesh.Off(point),
                problems);
    return;
  }
}

void CheckWalkers(LevelMesh& mesh, const std::vector<engine::GameObject*>& live, const std::optional<Vector3>& rally,
                  std::vector<std::string>& problems) {
  for (const engine::GameObject* object : live) {
    if (object->GetComponent<nav::NavAgent>()) CheckNavigator(mesh, *object, rally, problems);
    const path::PathFollower* follower = object->GetComponent<path::PathFollower>();
    if (follower && object->GetComponent<EnemyAi>()) CheckRoute(mesh, *object, *follower, problems);
  }
}

}  // namespace

void CheckNavigation(const CampaignScene& scene, std::vector<std::string>& problems) {
  const nav::NavMeshSurface* surface = FirstOf<nav::NavMeshSurface>(scene);
  if (!surface) {
    if (FirstOf<nav::NavAgent>(scene)) {
      problems.push_back(
          scene.Problem(-1, nullptr, "soldiers walk the navigation mesh, but no NavMeshSurface builds one"));
    }
    return;
  }
  // A scene shipped with baked navigation must have it current: the bake is what makes its
  // levels load fast, and a level changed since would quietly build its tiles at every load.
  const std::filesystem::path bakeFile = nav::NavTileBake::FileFor(scene.file());
  std::error_code missing;
  const bool baked = std::filesystem::exists(bakeFile, missing);
  if (baked) {
    if (const std::optional<std::string> problem = nav::NavTileBake::Shared().Load(bakeFile)) problems.push_back(*problem);
  }
  std::vector<engine::GameObject*> waves;
  if (const GameManager* manager = scene.manager()) {
    for (const auto& group : manager->enemyBackupGroup) {
      if (group) waves.push_back(group.Get());
    }
  }
  for (int level = 0; level < CampaignScene::levelCount; ++level) {
    engine::GameObject* root = scene.LevelRoot(level);
    if (!root) continue;
    LevelMesh mesh(scene, level, *surface);
    if (!mesh.built()) {
      problems.push_back(scene.Problem(level, root, "nothing to walk on: the level's navigation mesh is empty"));
      continue;
    }
    if (const nav::BakeCoverage& coverage = mesh.coverage(); baked && coverage.baked < coverage.tiles) {
      problems.push_back(scene.Problem(
          level, nullptr,
          std::to_string(coverage.tiles - coverage.baked) + " of its " + std::to_string(coverage.tiles) +
              " navigation tiles changed since " + bakeFile.filename().string() + " was baked: run fps --bake-navigation"));
    }
    const auto& spawns = scene.director().playerPos;
    std::optional<Vector3> spawnPoint;
    if (level < static_cast<int>(spawns.size()) && spawns[static_cast<size_t>(level)]) {
      const engine::GameObject* spawn = spawns[static_cast<size_t>(level)].Get();
      spawnPoint = spawn->transform.position();
      if (!mesh.Stands(*spawnPoint))
        mesh.Report(spawn, "the player's spawn point is " + mesh.Off(*spawnPoint), problems);
    }
    const std::vector<engine::GameObject*> live = scene.LiveUnder(*root, level);
    CheckWalkers(mesh, live, std::nullopt, problems);
    // The backup waves come to the levels whose cameras call them, towards the player.
    if (TaggedAmong(live, "CameraTrigger") == 0 || !spawnPoint) continue;
    for (engine::GameObject* group : waves)
      CheckWalkers(mesh, scene.LiveUnder(*group, level, true), spawnPoint, problems);
  }
}
