#pragma once
#include <array>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Model.h"
#include "platform/engine/RenderSettings.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {
class World;
}

namespace render {

// One primitive to draw: its placement and colour, exactly as the instance buffer holds it.
struct Instance {
  engine::Matrix4 model;
  engine::Color color;
};

// A run of instances of one primitive at one detail, drawn together.
struct DrawBatch {
  engine::Primitive primitive;
  MeshDetail detail = MeshDetail::Full;
  int first = 0;
  int count = 0;
  // Partly transparent: drawn after every opaque batch, far to near, blended.
  bool blended = false;
};

// What the world pass draws in one frame.
struct WorldView {
  // False when the scene has no enabled camera: only the sky is drawn, looking ahead.
  bool hasCamera = false;
  engine::Matrix4 view{1.0f};
  engine::Matrix4 projection{1.0f};
  engine::Vector3 cameraPosition{0.0f};
  // The direction light travels in, and its colour times its intensity.
  engine::Vector3 lightDirection{0.0f, -1.0f, 0.0f};
  engine::Vector3 lightColor{1.0f};
  engine::Environment environment;
  std::vector<Instance> instances;
  // Opaque batches first, at most one per primitive and detail; then the blended runs, far to
  // near.
  std::vector<DrawBatch> batches;
  int culledRenderers = 0;
  int culledParts = 0;
};

// Turns the live world's camera, light, settings and mesh renderers into a WorldView.
// Every part of every visible model becomes an instance; instances that share a primitive
// share one draw, whatever their colour, so a level of thousands of objects is a handful of
// draw calls. What the view cannot show is left out: models outside it or lost in the fog,
// and parts a few pixels across or less; small curved parts get a coarser tessellation.
class WorldBatcher {
 public:
  // Parts whose radius on screen is below this many pixels are left out...
  static constexpr float smallestPixels = 1.5f;
  // ...and curved ones below these drawn with less detail.
  static constexpr float lowDetailPixels = 16.0f;
  static constexpr float minimalDetailPixels = 5.0f;

  // For a view of `width` × `height` pixels. The view's containers keep their capacity from
  // frame to frame.
  void Collect(const engine::World& world, int width, int height, WorldView& view);

 private:
  void AddRenderers(const engine::World& world, float pixelsPerRadius, WorldView& view);
  void Assemble(WorldView& view);

  std::array<std::array<std::vector<Instance>, meshDetailCount>, engine::primitiveCount> opaque;
  struct Blended {
    float distance;
    engine::Primitive primitive;
    MeshDetail detail;
    Instance instance;
  };
  std::vector<Blended> blended;
};

}  // namespace render
