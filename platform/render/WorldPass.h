#pragma once
#include <unordered_map>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/WorldBatcher.h"

namespace render {

// Draws a WorldView: each batch of instances of one mesh, lit by the directional light
// (Lambert plus ambient) and fogged, with the sky gradient behind everything. Skinned meshes
// are skinned in the vertex shader, every model of a batch in one instanced draw.
//
// Static instances are drawn in blocks: a small mesh's buffers hold it up to `copiesPerBlock`
// times over, and one instance of the instanced draw is a block whose copies read their
// placement and colour from a float texture. A software rasterizer pays a fixed price per
// instance, so a level of thousands of objects costs a few dozen instances, not thousands.
// A mesh's buffers are made the first time it is drawn and kept.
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
    int copies = 1;
  };
  struct Uniforms {
    GLint firstInstance = -1;
    GLint copiesPerBlock = -1;
    GLint firstJoint = -1;
    GLint jointCount = -1;
  };

  const GpuMesh& MeshFor(const engine::MeshData& data, bool skinned);
  void DrawSky(const WorldView& view);
  void UploadRows(GLuint texture, int& rowsHeld, int items, int perRow, int texels);
  void Upload(const WorldView& view);
  void SetState(const WorldView& view, bool blend);
  void UseProgram(GlProgram& program);
  void DrawBatch(const DrawBatch& batch, Counts& counts);

  const GlApi& gl;
  GlProgram skyProgram;
  GlProgram meshProgram;
  GlProgram skinnedProgram;
  Uniforms meshUniforms, skinnedUniforms;
  GLuint emptyVertexArray = 0;
  std::unordered_map<const engine::MeshData*, GpuMesh> meshes;
  GLuint instanceTexture = 0;
  GLuint jointTexture = 0;
  int instanceRows = 0;
  int jointRows = 0;
  std::vector<float> packed;
  const WorldView* frameView = nullptr;
  const GlProgram* activeProgram = nullptr;
};

}  // namespace render
