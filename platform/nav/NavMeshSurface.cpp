/*
 * Bakes a scene's navigation mesh through the shared NavWorld and takes it down again when the
 * component is destroyed. The registration offers the inherited build settings as scene fields and
 * checks their ranges. The first LateUpdate calls Bake, which notes the generation NavWorld has
 * reached; OnDestroy compares that number with the current one to learn whether the mesh is still
 * this surface's.
 */
#include "platform/nav/NavMeshSurface.h"

#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavWorld.h"

namespace nav {
namespace {

bool Positive(float value) { return value > 0.0f && std::isfinite(value); }

// A build setting as a field of the surface.
template <class F>
F NavMeshSurface::*Setting(F BuildSettings::*member) {
  // &NavMeshSurface::agentRadius has the type of a BuildSettings member, because the field is
  // inherited; the cast gives Field a member of NavMeshSurface instead.
  return static_cast<F NavMeshSurface::*>(member);
}

const engine::Registration<NavMeshSurface> registration(
    "NavMeshSurface", [](engine::TypeBuilder<NavMeshSurface>& type) {
      type.Field("agentRadius", Setting(&BuildSettings::agentRadius))
          .Field("agentHeight", Setting(&BuildSettings::agentHeight))
          .Field("maxClimb", Setting(&BuildSettings::maxClimb))
          .Field("maxSlope", Setting(&BuildSettings::maxSlope))
          .Field("cellSize", Setting(&BuildSettings::cellSize))
          .Field("cellHeight", Setting(&BuildSettings::cellHeight))
          .Field("tileSize", Setting(&BuildSettings::tileSize))
          .Field("layers", &NavMeshSurface::layers)
          .Field("maxAgents", &NavMeshSurface::maxAgents)
          .Check([](const NavMeshSurface& surface, engine::CheckReport& report) {
            const auto positive = [&](const char* field, float value) {
              if (!Positive(value)) report.Problem(field, std::to_string(value) + " must be above 0");
            };
            positive("agentRadius", surface.agentRadius);
            positive("agentHeight", surface.agentHeight);
            positive("cellSize", surface.cellSize);
            positive("cellHeight", surface.cellHeight);
            // Written as a negated range so that NaN, which fails the comparisons, is reported
            // too; the slope check below does the same.
            if (!(surface.maxClimb >= 0.0f && surface.maxClimb < surface.agentHeight)) {
              report.Problem("maxClimb", std::to_string(surface.maxClimb) + " must be 0 or more and below agentHeight");
            }
            if (!(surface.maxSlope >= 0.0f && surface.maxSlope < 90.0f)) {
              report.Problem("maxSlope", std::to_string(surface.maxSlope) + " must be from 0 to below 90 degrees");
            }
            if (surface.tileSize < 16 || surface.tileSize > 1024) {
              report.Problem("tileSize", std::to_string(surface.tileSize) + " must be from 16 to 1024 cells");
            }
            if (surface.maxAgents < 1)
              report.Problem("maxAgents", std::to_string(surface.maxAgents) + " must be 1 or more");
          });
    });

}  // namespace

bool NavMeshSurface::Bake() {
  NavWorld& world = NavWorld::Get();
  const bool built = world.Build(*this, static_cast<std::uint32_t>(layers), maxAgents);
  // Read after Build, which raises the generation even when it fails, so a failed bake counts as
  // done and is not repeated every frame.
  bakedGeneration = world.generation();
  if (!built) engine::Log("NavMeshSurface on \"" + gameObject().Path() + "\": agents have nowhere to walk");
  return built;
}

void NavMeshSurface::LateUpdate() {
  if (bakedGeneration < 0 && !tried) {
    tried = true;
    Bake();
  }
}

void NavMeshSurface::OnDestroy() {
  // Only the surface whose mesh is current takes it away.
  if (bakedGeneration < 0) return;
  NavWorld& world = NavWorld::Get();
  // A surface that baked at generation 1 leaves the mesh alone once another has baked at 2.
  if (world.generation() == bakedGeneration) world.Clear();
}

}  // namespace nav
