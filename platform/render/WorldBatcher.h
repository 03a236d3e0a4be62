#pragma once
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Model.h"
#include "platform/engine/RenderSettings.h"

namespace engine {
class World;
}

namespace render {

// One object to draw: its placement and colour, exactly as the instance buffer holds it.
struct Instance {
  engine::Matrix4 model;
  engine::Color color;
};

// A run of instances of one mesh, drawn together. A skinned run reads each instance's joints
// from the view's joint list: instance i of the run has `jointCount` of them from
// firstJoint + i × jointCount.
struct DrawBatch {
  const engine::MeshData* mesh = nullptr;
  int first = 0;
  int count = 0;
  // Partly transparent: drawn after every opaque batch, far to near, blended.
  bool blended = false;
  bool skinned = false;
  int firstJoint = 0;
  int jointCount = 0;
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
  // Skinning matrices in world space (placement times the pose's), for skinned batches.
  std::vector<engine::Matrix4> joints;
  // Opaque batches first, nearest first, each one mesh with its instances nearest first;
  // then the blended runs, far to near.
  std::vector<DrawBatch> batches;
  int culledRenderers = 0;
  int culledSmall = 0;
};

// Turns the live world's camera, light, settings, mesh renderers and lamps into a WorldView.
// Instances that share a mesh share one draw, whatever their colour, so a level of thousands
// of objects is a handful of draw calls; skinned renderers sharing a model are one draw too.
// What the view cannot show is left out: models outside it or lost in the fog, and models a
// few pixels across or less; primitives far away are drawn with fewer triangles.
class WorldBatcher {
 public:
  // Models whose radius on screen is below this many pixels are left out.
  static constexpr float smallestPixels = 1.5f;

  // For a view of `width` × `height` pixels. The view's containers keep their capacity from
  // frame to frame.
  void Collect(const engine::World& world, int width, int height, WorldView& view);

 private:
  struct Placed {
    float distance;
    Instance instance;
  };
  struct Run {
    bool skinned = false;
    int jointCount = 0;
    std::vector<Placed> placed;
    std::vector<engine::Matrix4> joints;
  };

  void AddRenderers(const engine::World& world, float pixelsPerRadius, WorldView& view);
  void AddSkinnedRenderers(const engine::World& world, float pixelsPerRadius, WorldView& view);
  // Each lit PointLight as a blended glow round its object.
  void AddLampGlows(const engine::World& world, float pixelsPerRadius, WorldView& view);
  void Assemble(WorldView& view);

  std::unordered_map<const engine::MeshData*, Run> opaque;
  struct Blended {
    float distance;
    const engine::MeshData* mesh;
    Instance instance;
  };
  std::vector<Blended> blended;
};

}  // namespace render
