/*
 * Sorts what the camera can see into draw batches. Collect resets the view and fills in light and
 * camera, then the three Add methods test each candidate with Sight and file it either in the
 * opaque run of its mesh or in the blended list, and Assemble writes both out as instances, joints
 * and batches. The Add methods read the matrices, camera position and environment from the view,
 * so these must be set first. The runs and the blended list are members, emptied and refilled on
 * each call that finds a camera.
 */
#include "platform/render/WorldBatcher.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/PointLight.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/World.h"
#include "platform/render/Frustum.h"

namespace render {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::Vector3;

// The sun of a scene without a light of its own: high, from behind the left shoulder.
const Vector3 defaultLightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));

// From this alpha up a renderer counts as opaque and can share a sorted run; below it, it is
// blended.
constexpr float opaqueAlpha = 0.999f;

// A lit lamp shows as a faint halo a quarter of its range round it and a bright core inside.
struct Glow {
  float radiusPerRange;
  float brightness;
  float alpha;
};
// For a lamp of range 10 the halo has radius 2.5 and the core 0.7. The halo is listed first so
// that the core is drawn over it.
constexpr Glow lampGlows[] = {{0.25f, 1.6f, 0.3f}, {0.07f, 2.4f, 0.95f}};

// The first three columns are the placed axes, so their lengths are the scales. The largest keeps
// a bounding sphere big enough under uneven scale: scales 1, 3 and 2 give sqrt(max(1, 9, 4)) = 3.
float LargestScale(const Matrix4& m) {
  return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                             glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// How far the fog lets anything show: beyond it a surface is within half a colour step of
// the fog colour.
float VisibleDistance(const engine::Environment& environment) {
  switch (environment.fogMode()) {
    case engine::FogMode::Exponential:
      // Solves exp(-density × distance) = 1/510, half a step of 255. A density of 0.01 gives about
      // 623 units.
      return std::log(2.0f * 255.0f) / environment.fogDensity;
    case engine::FogMode::Linear:
      return environment.fogEnd;
    case engine::FogMode::None:
      break;
  }
  // Without fog nothing is too far away, so only the frustum and the size on screen decide.
  return INFINITY;
}

// What the view makes of one model: left out (outside it, lost in the fog, too small to see)
// or seen, at a distance and a radius on screen.
struct Sighting {
  bool seen = false;
  float distance = 0.0f;
  // The radius on screen, which also picks the level of detail.
  float pixels = 0.0f;
};

// Moves the model's bounding sphere into the world and tests it against fog and frustum, then
// against the smallest size. A rejected model raises just one of the two counters. Lamp glows pass
// through here as well, so the counters include them.
Sighting Sight(const engine::Model& model, const Matrix4& placement, float pixelsPerRadius, const Frustum& frustum,
               float visibleDistance, WorldView& view) {
  const Vector3 center(placement * glm::vec4(model.boundsCenter, 1.0f));
  const float radius = model.boundsRadius * LargestScale(placement);
  const float distance = glm::distance(center, view.cameraPosition);
  // With the camera inside the sphere the difference is zero or negative. The floor keeps the
  // division below valid and makes such a model count as huge.
  const float nearest = std::max(distance - radius, 1e-3f);
  if (nearest > visibleDistance || !frustum.Touches(center, radius)) {
    ++view.culledRenderers;
    return {};
  }
  // Judged from the model's nearest point, so nothing is judged smaller than it is.
  const float pixels = radius * pixelsPerRadius / nearest;
  // With 600 pixels per radius, a sphere of radius 0.5 whose nearest point is 250 away covers 1.2
  // pixels and is left out; at 150 it covers 2 and stays.
  if (pixels < WorldBatcher::smallestPixels) {
    ++view.culledSmall;
    return {};
  }
  return {true, distance, pixels};
}

}  // namespace

void WorldBatcher::Collect(const engine::World& world, int width, int height, WorldView& view) {
  view.instances.clear();
  view.joints.clear();
  view.batches.clear();
  view.culledRenderers = 0;
  view.culledSmall = 0;
  view.environment = engine::RenderSettings::Current(world);
  // A height of zero would divide by zero, so it is given a square aspect.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;

  if (const engine::Light* light = engine::Light::Main(world)) {
    view.lightDirection = glm::normalize(light->direction());
    // A negative intensity counts as no light, so it cannot darken the ambient light.
    view.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * std::max(light->intensity, 0.0f);
  } else {
    view.lightDirection = defaultLightDirection;
    view.lightColor = Vector3(0.9f);
  }

  const engine::Camera* camera = engine::Camera::Main(world);
  view.hasCamera = camera != nullptr;
  // The sky still needs a view and projection, so defaults are set before leaving. The batches
  // were cleared above and stay empty.
  if (!camera) {
    view.view = Matrix4(1.0f);
    view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    view.cameraPosition = Vector3(0.0f);
    return;
  }
  view.view = camera->ViewMatrix();
  view.projection = camera->ProjectionMatrix(aspect);
  view.cameraPosition = camera->transform().position();
  // A sphere of radius r at distance d covers r / d times this many pixels of radius.
  const float pixelsPerRadius = view.projection[1][1] * static_cast<float>(height) * 0.5f;
  // Runs are emptied but not erased, so their vectors keep their capacity; Assemble skips the ones
  // that stay empty.
  for (auto& [mesh, run] : opaque) {
    run.placed.clear();
    run.joints.clear();
  }
  blended.clear();
  AddRenderers(world, pixelsPerRadius, view);
  AddSkinnedRenderers(world, pixelsPerRadius, view);
  AddLampGlows(world, pixelsPerRadius, view);
  Assemble(view);
}

void WorldBatcher::AddRenderers(const engine::World& world, float pixelsPerRadius, WorldView& view) {
  const Frustum frustum(view.projection * view.view);
  const float visibleDistance = VisibleDistance(view.environment);
  for (const engine::MeshRenderer* renderer : world.FindObjectsOfType<engine::MeshRenderer>()) {
    const engine::Model* model = renderer->mesh;
    // These have nothing to draw, and leave before Sight so they are not counted as culled.
    if (!model || model->lods.empty() || renderer->color.a <= 0.0f) continue;
    const Matrix4 placement = renderer->transform().LocalToWorldMatrix();
    const Sighting sighting = Sight(*model, placement, pixelsPerRadius, frustum, visibleDistance, view);
    if (!sighting.seen) continue;
    // The mesh address is the key of the run, so one model seen at two levels of detail makes two
    // runs.
    const engine::MeshData* mesh = &model->LodFor(sighting.pixels).mesh;
    const Instance instance{placement, renderer->color};
    if (renderer->color.a >= opaqueAlpha) {
      opaque[mesh].placed.push_back({sighting.distance, instance});
    } else {
      blended.push_back({sighting.distance, mesh, instance});
    }
  }
}

void WorldBatcher::AddSkinnedRenderers(const engine::World& world, float pixelsPerRadius, WorldView& view) {
  const Frustum frustum(view.projection * view.view);
  const float visibleDistance = VisibleDistance(view.environment);
  for (engine::SkinnedMeshRenderer* renderer : world.FindObjectsOfType<engine::SkinnedMeshRenderer>()) {
    const engine::Model* model = renderer->mesh;
    if (!model || model->lods.empty() || renderer->color.a <= 0.0f) continue;
    const Matrix4 placement = renderer->transform().LocalToWorldMatrix();
    const Sighting sighting = Sight(*model, placement, pixelsPerRadius, frustum, visibleDistance, view);
    if (!sighting.seen) continue;
    const Instance instance{placement, renderer->color};
    // A model without joints joins the same runs as the plain mesh renderers.
    if (!model->skinned()) {
      opaque[&model->LodFor(sighting.pixels).mesh].placed.push_back({sighting.distance, instance});
      continue;
    }
    Run& run = opaque[&model->skin];
    run.skinned = true;
    // The shader steps through the joints by this count, so each renderer has to add exactly as
    // many matrices.
    run.jointCount = static_cast<int>(model->joints.size());
    run.placed.push_back({sighting.distance, instance});
    // Including the placement here puts the joints in world space. They are appended in the same
    // order as the placed entries, which is how an instance finds its own.
    for (const Matrix4& skin : renderer->SkinMatrices()) run.joints.push_back(placement * skin);
  }
}

void WorldBatcher::AddLampGlows(const engine::World& world, float pixelsPerRadius, WorldView& view) {
  const std::vector<engine::PointLight*> lamps = world.FindObjectsOfType<engine::PointLight>();
  if (lamps.empty()) return;
  const engine::Model* sphere = engine::ModelLibrary::current().Find("sphere");
  const Frustum frustum(view.projection * view.view);
  const float visibleDistance = VisibleDistance(view.environment);
  for (const engine::PointLight* lamp : lamps) {
    if (!lamp->lit()) continue;
    // Takes only the lamp's position: its object's rotation and scale do not change the glow.
    const Matrix4 at = glm::translate(Matrix4(1.0f), lamp->transform().position());
    for (const Glow& glow : lampGlows) {
      // Channels above 1 glow: the ball stays bright all round.
      const float strength = glow.brightness * lamp->intensity;
      const Color& c = lamp->color;
      const Color color{c.r * strength, c.g * strength, c.b * strength, glow.alpha * std::min(c.a, 1.0f)};
      // The factor 2 turns the radius into a diameter: the halo of a lamp of range 10 is scaled by
      // 5.
      const Matrix4 placement = glm::scale(at, Vector3(2.0f * glow.radiusPerRange * lamp->range));
      const Sighting sighting = Sight(*sphere, placement, pixelsPerRadius, frustum, visibleDistance, view);
      if (sighting.seen) blended.push_back({sighting.distance, &sphere->LodFor(sighting.pixels).mesh, {placement, color}});
    }
  }
}

void WorldBatcher::Assemble(WorldView& view) {
  // Opaque runs nearest first, and within each run the nearest instances first, so what
  // hides the rest is drawn before it and hidden pixels are not shaded.
  std::vector<std::pair<float, std::pair<const engine::MeshData*, Run*>>> runs;
  for (auto& [mesh, run] : opaque) {
    if (run.placed.empty()) continue;
    if (!run.skinned) {
      std::sort(run.placed.begin(), run.placed.end(),
                [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
      runs.push_back({run.placed.front().distance, {mesh, &run}});
    } else {
      // A skinned run is not sorted, since its joints would no longer line up with its instances.
      // Only its nearest distance is found, to place the run among the others.
      float nearest = INFINITY;
      for (const Placed& placed : run.placed) nearest = std::min(nearest, placed.distance);
      runs.push_back({nearest, {mesh, &run}});
    }
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, entry] : runs) {
    const auto& [mesh, run] = entry;
    DrawBatch batch;
    batch.mesh = mesh;
    // Taken before this run's instances are appended, so it is the index of the first of them;
    // firstJoint works the same way.
    batch.first = static_cast<int>(view.instances.size());
    batch.count = static_cast<int>(run->placed.size());
    if (run->skinned) {
      batch.skinned = true;
      batch.jointCount = run->jointCount;
      batch.firstJoint = static_cast<int>(view.joints.size());
      view.joints.insert(view.joints.end(), run->joints.begin(), run->joints.end());
    }
    for (const Placed& placed : run->placed) view.instances.push_back(placed.instance);
    view.batches.push_back(batch);
  }
  // A lamp's halo and core share a centre and so a distance. The stable sort keeps them in the
  // order they were added, halo first.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  for (const Blended& entry : blended) {
    DrawBatch* last = view.batches.empty() ? nullptr : &view.batches.back();
    // Only neighbours in the sorted order are joined, so the far to near order holds: meshes A, A,
    // B, A become batches of 2, 1 and 1. The blended test keeps the first entry from joining an
    // opaque batch of the same mesh.
    if (last && last->blended && last->mesh == entry.mesh) {
      ++last->count;
    } else {
      DrawBatch batch;
      batch.mesh = entry.mesh;
      batch.first = static_cast<int>(view.instances.size());
      batch.count = 1;
      batch.blended = true;
      view.batches.push_back(batch);
    }
    view.instances.push_back(entry.instance);
  }
}

}  // namespace render
