#include "platform/render/WorldBatcher.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/World.h"
#include "platform/render/Frustum.h"

namespace render {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::Primitive;
using engine::Vector3;

// The sun of a scene without a light of its own: high, from behind the left shoulder.
const Vector3 defaultLightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));

constexpr float opaqueAlpha = 0.999f;

Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float LargestScale(const Matrix4& m) {
  return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                             glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

bool Curved(Primitive primitive) { return primitive != Primitive::Box && primitive != Primitive::Plane; }

// How far the fog lets anything show: beyond it a surface is within half a colour step of
// the fog colour.
float VisibleDistance(const engine::Environment& environment) {
  switch (environment.fogMode()) {
    case engine::FogMode::Exponential:
      return std::log(2.0f * 255.0f) / environment.fogDensity;
    case engine::FogMode::Linear:
      return environment.fogEnd;
    case engine::FogMode::None:
      break;
  }
  return INFINITY;
}

}  // namespace

void WorldBatcher::Collect(const engine::World& world, int width, int height, WorldView& view) {
  view.instances.clear();
  view.batches.clear();
  view.culledRenderers = 0;
  view.culledParts = 0;
  view.environment = engine::RenderSettings::Current(world);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;

  if (const engine::Light* light = engine::Light::Main(world)) {
    view.lightDirection = glm::normalize(light->direction());
    view.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * std::max(light->intensity, 0.0f);
  } else {
    view.lightDirection = defaultLightDirection;
    view.lightColor = Vector3(0.9f);
  }

  const engine::Camera* camera = engine::Camera::Main(world);
  view.hasCamera = camera != nullptr;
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
  AddRenderers(world, pixelsPerRadius, view);
  Assemble(view);
}

void WorldBatcher::AddRenderers(const engine::World& world, float pixelsPerRadius, WorldView& view) {
  for (auto& lists : opaque) {
    for (auto& list : lists) list.clear();
  }
  blended.clear();
  const Frustum frustum(view.projection * view.view);
  const float visibleDistance = VisibleDistance(view.environment);
  for (const engine::MeshRenderer* renderer : world.FindObjectsOfType<engine::MeshRenderer>()) {
    const engine::Model* model = renderer->mesh;
    if (!model || renderer->color.a <= 0.0f) continue;
    const Matrix4 placement = renderer->transform().LocalToWorldMatrix();
    const float scale = LargestScale(placement);
    const Vector3 center(placement * glm::vec4(model->boundsCenter, 1.0f));
    const float radius = model->boundsRadius * scale;
    // Parts are judged from the model's nearest point, so none is judged smaller than it is.
    const float nearest = std::max(glm::distance(center, view.cameraPosition) - radius, 1e-3f);
    if (nearest > visibleDistance || !frustum.Touches(center, radius)) {
      ++view.culledRenderers;
      continue;
    }
    const float pixelsPerPartRadius = scale * pixelsPerRadius / nearest;
    for (const engine::ModelPart& part : model->parts) {
      const float pixels = part.radius * pixelsPerPartRadius;
      if (pixels < smallestPixels) {
        ++view.culledParts;
        continue;
      }
      const MeshDetail detail = !Curved(part.primitive)        ? MeshDetail::Full
                                : pixels < minimalDetailPixels ? MeshDetail::Minimal
                                : pixels < lowDetailPixels     ? MeshDetail::Low
                                                               : MeshDetail::Full;
      const Instance instance{placement * part.local, part.tinted ? Multiply(part.color, renderer->color) : part.color};
      if (instance.color.a >= opaqueAlpha) {
        opaque[static_cast<size_t>(part.primitive)][static_cast<size_t>(detail)].push_back(instance);
      } else {
        const float distance = glm::distance(Vector3(instance.model[3]), view.cameraPosition);
        blended.push_back({distance, part.primitive, detail, instance});
      }
    }
  }
}

void WorldBatcher::Assemble(WorldView& view) {
  for (int p = 0; p < engine::primitiveCount; ++p) {
    for (int d = 0; d < meshDetailCount; ++d) {
      const std::vector<Instance>& list = opaque[static_cast<size_t>(p)][static_cast<size_t>(d)];
      if (list.empty()) continue;
      view.batches.push_back({static_cast<Primitive>(p), static_cast<MeshDetail>(d),
                              static_cast<int>(view.instances.size()), static_cast<int>(list.size()), false});
      view.instances.insert(view.instances.end(), list.begin(), list.end());
    }
  }
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  for (const Blended& entry : blended) {
    DrawBatch* last = view.batches.empty() ? nullptr : &view.batches.back();
    if (last && last->blended && last->primitive == entry.primitive && last->detail == entry.detail) {
      ++last->count;
    } else {
      view.batches.push_back({entry.primitive, entry.detail, static_cast<int>(view.instances.size()), 1, true});
    }
    view.instances.push_back(entry.instance);
  }
}

}  // namespace render
