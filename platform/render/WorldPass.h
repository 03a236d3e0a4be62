#pragma once
#include <array>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/WorldBatcher.h"

namespace render {

// Draws a WorldView: each batch of instances of one primitive, lit by the directional light
// (Lambert plus ambient) and fogged, with the sky gradient behind everything.
//
// Instances are drawn in blocks: each primitive's buffers hold it `copiesPerBlock` times
// over, and one instance of the instanced draw is a block whose copies read their placement
// and colour from a float texture. A software rasterizer pays a fixed price per instance,
// so a level of thousands of parts costs a few dozen instances, not thousands.
class WorldPass {
 public:
  static constexpr int copiesPerBlock = 64;

  explicit WorldPass(const GlApi& gl);
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  struct Counts {
    int drawCalls = 0;
    int triangles = 0;
  };
  // Into the bound target, whose depth is cleared.
  Counts Draw(const WorldView& view);

 private:
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indicesPerCopy = 0;
  };

  void DrawSky(const WorldView& view);
  void Upload(const std::vector<Instance>& instances);
  void UseMeshProgram(const WorldView& view);
  void DrawBatch(const DrawBatch& batch, Counts& counts);

  const GlApi& gl;
  GlProgram skyProgram;
  GlProgram meshProgram;
  GLuint emptyVertexArray = 0;
  std::array<std::array<GpuMesh, meshDetailCount>, engine::primitiveCount> meshes;
  GLint firstInstanceUniform = -1;
  GLuint instanceTexture = 0;
  int instanceRows = 0;
  std::vector<float> packed;
};

}  // namespace render
