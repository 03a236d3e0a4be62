/*
 * Draws a WorldView with OpenGL: opaque batches, sky, then blended batches. Upload packs instances
 * and joint matrices into two float textures, which the vertex shaders read by index instead of
 * taking per-instance attributes. DrawBatch fetches a mesh's buffers from a cache filled on first
 * use, switches program when needed and issues the calls. SetState must run before a group of
 * batches, because it stores the view that UseProgram reads and forgets which program was active.
 * The GL context has to be current throughout, including in the constructor and destructor.
 */
#include "platform/render/WorldPass.h"

#include <algorithm>
#include <string>
#include <glm/gtc/type_ptr.hpp>


namespace render {
namespace {

// These numbers must match the layout locations in the vertex shaders. Location 2 is used only by
// static meshes, 4 and 5 only by skinned ones.
constexpr GLuint positionAttribute = 0;
constexpr GLuint normalAttribute = 1;
constexpr GLuint copyAttribute = 2;
constexpr GLuint colorAttribute = 3;
constexpr GLuint jointsAttribute = 4;
constexpr GLuint weightsAttribute = 5;

// The instance texture: four texels an instance (three rows of the placement, then the
// colour), this many instances a row.
constexpr int instancesPerRow = 256;
// Three rows are enough because the fourth row of a placement is always 0, 0, 0, 1. A texture row
// is 256 × 4 = 1024 texels wide.
constexpr int texelsPerInstance = 4;
// The joint texture: three texels a joint's matrix, this many joints a row.
constexpr int jointsPerRow = 256;
// A block of copies holds at most this many vertices.
constexpr int verticesPerBlock = 12288;

// Needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a
// triangle that contains the whole screen.
constexpr const char* skyVertex = R"(
uniform mat4 inverseViewProjection;
uniform vec3 cameraPosition;
out vec3 ray;
void main() {
  // One triangle that covers the screen. The far plane is flat, so the point under each
  // pixel, and the ray to it, interpolate exactly from the corners.
  vec2 ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  ray = far.xyz / far.w - cameraPosition;
  // On the far plane: drawn after the opaque scene, only where nothing covers it.
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The height is the sine of the ray's angle above the horizon. The square root makes the colour
// change fastest near the horizon: at height 0.25 it is already halfway to the top colour. Below
// the horizon it darkens to 80% of the horizon colour, reached at height -1/3. With fog on,
// everything at or below the horizon is plain fog colour, and the fog is gone from height 0.25 up.
constexpr const char* skyFragment = R"(
in vec3 ray;
uniform vec3 topColor;
uniform vec3 horizonColor;
uniform vec3 fogColor;
uniform vec4 fog;
layout(location = 0) out vec4 fragColor;
void main() {
  float height = ray.y * inversesqrt(dot(ray, ray));
  vec3 color = mix(horizonColor, topColor, sqrt(clamp(height, 0.0, 1.0)));
  color = mix(color, horizonColor * 0.8, clamp(-height * 3.0, 0.0, 1.0));
  // With fog, the far ground fades into the fog colour; the sky meets it at the horizon.
  if (fog.x > 0.0) color = mix(fogColor, color, smoothstep(0.0, 0.25, height));
  fragColor = vec4(color, 1.0);
}
)";

// After the instance texture's layout, given as constants on top. A vertex carries its
// surface colour and how much the instance's colour tints it.
constexpr const char* meshVertexBody = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in float copy;
layout(location = 3) in vec4 color;
uniform highp sampler2D instances;
uniform int firstInstance;
uniform int copiesPerBlock;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 surfaceColor;
void main() {
  int index = firstInstance + gl_InstanceID * copiesPerBlock + int(copy);
  ivec2 at = ivec2((index % instancesPerRow) * texelsPerInstance, index / instancesPerRow);
  vec4 row0 = texelFetch(instances, at, 0);
  vec4 row1 = texelFetch(instances, at + ivec2(1, 0), 0);
  vec4 row2 = texelFetch(instances, at + ivec2(2, 0), 0);
  vec4 tint = texelFetch(instances, at + ivec2(3, 0), 0);
  surfaceColor = vec4(color.rgb * mix(vec3(1.0), tint.rgb, color.a), tint.a);
  vec4 local = vec4(position, 1.0);
  worldPosition = vec3(dot(row0, local), dot(row1, local), dot(row2, local));
  // A normal turns with its surface but scales inversely: dividing by each axis's squared
  // scale before the placement does that for any turn and scale.
  vec3 scaled = normal / max(row0.xyz * row0.xyz + row1.xyz * row1.xyz + row2.xyz * row2.xyz, vec3(1e-8));
  worldNormal = vec3(dot(row0.xyz, scaled), dot(row1.xyz, scaled), dot(row2.xyz, scaled));
  gl_Position = viewProjection * vec4(worldPosition, 1.0);
}
)";

// Skinned meshes: one instance a model, its colour in the instance texture and its joints'
// world matrices (three rows each) in the joint texture. Each corner moves with up to four
// joints by their weights, as SkeletonPose's SkinPoint does on the CPU.
constexpr const char* skinnedVertexBody = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 3) in vec4 color;
layout(location = 4) in vec4 joints;
layout(location = 5) in vec4 weights;
uniform highp sampler2D instances;
uniform highp sampler2D jointMatrices;
uniform int firstInstance;
uniform int firstJoint;
uniform int jointCount;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 surfaceColor;
void main() {
  int index = firstInstance + gl_InstanceID;
  vec4 tint = texelFetch(instances, ivec2((index % instancesPerRow) * texelsPerInstance + 3, index / instancesPerRow), 0);
  surfaceColor = vec4(color.rgb * mix(vec3(1.0), tint.rgb, color.a), tint.a);
  int base = firstJoint + gl_InstanceID * jointCount;
  vec4 local = vec4(position, 1.0);
  vec3 placed = vec3(0.0);
  vec3 turned = vec3(0.0);
  for (int k = 0; k < 4; ++k) {
    float weight = weights[k];
    if (weight <= 0.0) continue;
    int joint = base + int(joints[k] + 0.5);
    ivec2 at = ivec2((joint % jointsPerRow) * 3, joint / jointsPerRow);
    vec4 row0 = texelFetch(jointMatrices, at, 0);
    vec4 row1 = texelFetch(jointMatrices, at + ivec2(1, 0), 0);
    vec4 row2 = texelFetch(jointMatrices, at + ivec2(2, 0), 0);
    placed += weight * vec3(dot(row0, local), dot(row1, local), dot(row2, local));
    turned += weight * vec3(dot(row0.xyz, normal), dot(row1.xyz, normal), dot(row2.xyz, normal));
  }
  worldPosition = placed;
  worldNormal = turned;
  gl_Position = viewProjection * vec4(worldPosition, 1.0);
}
)";

// Shared by static and skinned meshes. The normal is normalized here because interpolation and
// scaling change its length, while toLight must arrive with length 1. Visibility is the share of
// the lit colour that is kept: exponential fog of density 0.01 leaves 0.37 at distance 100, and
// linear fog from 10 to 110 leaves 0.5 at distance 60.
constexpr const char* meshFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 surfaceColor;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambientColor;
uniform vec3 cameraPosition;
uniform vec3 fogColor;
uniform vec4 fog;  // mode (0 none, 1 exponential, 2 linear), density, start, end
layout(location = 0) out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(worldNormal), toLight), 0.0);
  vec3 lit = surfaceColor.rgb * (ambientColor + lightColor * diffuse);
  float distance = length(worldPosition - cameraPosition);
  float visibility = 1.0;
  if (fog.x == 1.0) visibility = exp(-fog.y * distance);
  else if (fog.x == 2.0) visibility = clamp((fog.w - distance) / (fog.w - fog.z), 0.0, 1.0);
  fragColor = vec4(mix(fogColor, lit, visibility), surfaceColor.a);
}
)";

// Puts the layout constants in front of the shader body, so the shader reads the textures with the
// same numbers that Upload packs them by.
std::string VertexSource(const char* body) {
  return "const int instancesPerRow = " + std::to_string(instancesPerRow) +
         ";\nconst int texelsPerInstance = " + std::to_string(texelsPerInstance) +
         ";\nconst int jointsPerRow = " + std::to_string(jointsPerRow) + ";\n" + body;
}

glm::vec3 Rgb(const engine::Color& c) { return glm::vec3(c.r, c.g, c.b); }

// The fragment shader compares the mode with 1.0 and 2.0, so the values of FogMode have to keep to
// the numbering noted there.
glm::vec4 FogParameters(const engine::Environment& environment) {
  const auto mode = static_cast<float>(environment.fogMode());
  return glm::vec4(mode, environment.fogDensity, environment.fogStart, environment.fogEnd);
}

}  // namespace

WorldPass::WorldPass(const GlApi& gl)
    : gl(gl),
      skyProgram(gl, "sky", skyVertex, skyFragment),
      meshProgram(gl, "mesh", VertexSource(meshVertexBody), meshFragment),
      skinnedProgram(gl, "skinned mesh", VertexSource(skinnedVertexBody), meshFragment) {
  // A core profile draws nothing without a vertex array bound, even when the shader reads no
  // attributes, as the sky's does not.
  gl.GenVertexArrays(1, &emptyVertexArray);
  for (GLuint* texture : {&instanceTexture, &jointTexture}) {
    gl.GenTextures(1, texture);
    gl.BindTexture(GL_TEXTURE_2D, *texture);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and read as black. The shaders fetch exact texels, so no filtering is wanted.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

WorldPass::~WorldPass() {
  for (auto& [data, mesh] : meshes) {
    gl.DeleteVertexArrays(1, &mesh.vertexArray);
    gl.DeleteBuffers(1, &mesh.vertices);
    gl.DeleteBuffers(1, &mesh.indices);
  }
  gl.DeleteTextures(1, &instanceTexture);
  gl.DeleteTextures(1, &jointTexture);
  gl.DeleteVertexArrays(1, &emptyVertexArray);
}

// A mesh's buffers, made the first time it is drawn. A static mesh is held over and over,
// each copy's vertices marked with its number in the block; a skinned one once, with its
// joints and weights.
const WorldPass::GpuMesh& WorldPass::MeshFor(const engine::MeshData& data, bool skinned) {
  // The cache key is the address of the mesh data, and the data is read only once. A mesh must
  // therefore keep its address and contents while this pass lives, and always be asked for with
  // the same skinned flag, which fixes the vertex layout.
  if (const auto found = meshes.find(&data); found != meshes.end()) return found->second;
  GpuMesh mesh;
  // At least 1, so that a mesh without vertices does not divide by zero below.
  const int count = std::max(static_cast<int>(data.vertices.size()), 1);
  // A mesh of 1000 vertices fits 12 times into 12288, so it gets 12 copies unless copiesPerBlock
  // is lower. A mesh larger than the block still gets one copy.
  mesh.copies = skinned ? 1 : std::clamp(verticesPerBlock / count, 1, copiesPerBlock);
  mesh.indicesPerCopy = static_cast<GLsizei>(data.indices.size());
  // Both layouts start with position and normal, 6 floats. A static vertex adds copy number and
  // colour, 6 + 1 + 4 = 11; a skinned one adds colour, joints and weights, 6 + 4 + 4 + 4 = 18.
  const int floatsPerVertex = skinned ? 18 : 11;
  std::vector<float> vertices;
  std::vector<GLuint> indices;
  vertices.reserve(data.vertices.size() * static_cast<size_t>(mesh.copies * floatsPerVertex));
  for (int copy = 0; copy < mesh.copies; ++copy) {
    // Shifts the indices to this copy's own vertices: in a mesh of 24 vertices, copy 2 starts at
    // vertex 48.
    const auto base = static_cast<GLuint>(copy * data.vertices.size());
    for (const engine::MeshVertex& v : data.vertices) {
      vertices.insert(vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
      if (!skinned) vertices.push_back(static_cast<float>(copy));
      // The tint travels as the colour's fourth component, where the shaders read it as color.a.
      vertices.insert(vertices.end(), {v.color.r, v.color.g, v.color.b, v.tint});
      if (skinned) {
        vertices.insert(vertices.end(), {static_cast<float>(v.joints[0]), static_cast<float>(v.joints[1]),
                                         static_cast<float>(v.joints[2]), static_cast<float>(v.joints[3]), v.weights.x,
                                         v.weights.y, v.weights.z, v.weights.w});
      }
    }
    for (const std::uint32_t index : data.indices) indices.push_back(base + index);
  }
  gl.GenVertexArrays(1, &mesh.vertexArray);
  gl.BindVertexArray(mesh.vertexArray);
  gl.GenBuffers(1, &mesh.vertices);
  gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                GL_STATIC_DRAW);
  const GLsizei stride = floatsPerVertex * static_cast<GLsizei>(sizeof(float));
  const auto attribute = [&](GLuint location, int size, int offset) {
    gl.EnableVertexAttribArray(location);
    // With a buffer bound to GL_ARRAY_BUFFER the pointer argument is a byte offset into it. The
    // call also ties that buffer to the vertex array, so drawing needs only the vertex array
    // bound.
    gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(static_cast<size_t>(offset) * sizeof(float)));
  };
  attribute(positionAttribute, 3, 0);
  attribute(normalAttribute, 3, 3);
  if (skinned) {
    attribute(colorAttribute, 4, 6);
    attribute(jointsAttribute, 4, 10);
    attribute(weightsAttribute, 4, 14);
  } else {
    // The offsets differ from the skinned layout because the copy number sits before the colour.
    attribute(copyAttribute, 1, 6);
    attribute(colorAttribute, 4, 7);
  }
  gl.GenBuffers(1, &mesh.indices);
  // The vertex array remembers its index buffer, so this must be bound while the vertex array is.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot change this mesh.
  gl.BindVertexArray(0);
  return meshes.emplace(&data, mesh).first->second;
}

// Fills the pixels that no opaque surface covered. It leaves its own depth, culling and program
// state behind, so SetState has to run again before more batches are drawn.
void WorldPass::DrawSky(const WorldView& view) {
  gl.Enable(GL_DEPTH_TEST);
  // The sky lies at depth 1, the value the depth buffer is normally cleared to, so GL_LESS would
  // reject it everywhere.
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_FALSE);
  // The screen triangle runs counter-clockwise, which SetState makes a back face, so culling would
  // remove it.
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_BLEND);
  skyProgram.Use();
  // Takes the corners of the far plane back to world space, where the vertex shader subtracts the
  // camera position to get rays.
  const glm::mat4 inverse = glm::inverse(view.projection * view.view);
  gl.UniformMatrix4fv(skyProgram.Uniform("inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  gl.Uniform3fv(skyProgram.Uniform("cameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  gl.Uniform3fv(skyProgram.Uniform("topColor"), 1, glm::value_ptr(Rgb(view.environment.skyTopColor)));
  gl.Uniform3fv(skyProgram.Uniform("horizonColor"), 1, glm::value_ptr(Rgb(view.environment.skyHorizonColor)));
  gl.Uniform3fv(skyProgram.Uniform("fogColor"), 1, glm::value_ptr(Rgb(view.environment.fogColor)));
  gl.Uniform4fv(skyProgram.Uniform("fog"), 1, glm::value_ptr(FogParameters(view.environment)));
  gl.BindVertexArray(emptyVertexArray);
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

// Rows of `perRow` items of `texels` texels each into `texture`, which grows as needed.
void WorldPass::UploadRows(GLuint texture, int& rowsHeld, int items, int perRow, int texels) {
  // Rounds up to whole rows, and to at least one: 300 items at 256 a row take 2 rows.
  const int rows = std::max((items + perRow - 1) / perRow, 1);
  // The upload covers full rows, so the last one is padded with zeros. For 300 instances the 4800
  // packed floats grow to 2 × 256 × 4 × 4 = 8192.
  packed.resize(static_cast<size_t>(rows) * perRow * texels * 4, 0.0f);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  if (rows > rowsHeld) {
    // Growing to at least double keeps a slowly growing scene from reallocating each frame: a
    // texture of 4 rows that needs 5 gets 8. The old contents are lost, which does no harm as the
    // upload below starts at row 0 and writes all rows in use.
    rowsHeld = std::max(rows, rowsHeld * 2);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, perRow * texels, rowsHeld, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, perRow * texels, rows, GL_RGBA, GL_FLOAT, packed.data());
}

// Packs the frame's instances, and its joints if there are any, into the shared buffer one after
// the other and sends each to its texture. Runs once a frame, before the first batch. Instance 300
// ends up in row 1 at texel (300 % 256) × 4 = 176, where the vertex shader looks for it.
void WorldPass::Upload(const WorldView& view) {
  packed.clear();
  packed.resize(view.instances.size() * texelsPerInstance * 4);
  float* out = packed.data();
  for (const Instance& instance : view.instances) {
    for (int row = 0; row < 3; ++row) {
      // glm stores matrices by column, so the indices are swapped to write rows. The shader can
      // then get each coordinate with one dot product.
      for (int column = 0; column < 4; ++column) *out++ = instance.model[column][row];
    }
    *out++ = instance.color.r;
    *out++ = instance.color.g;
    *out++ = instance.color.b;
    *out++ = instance.color.a;
  }
  // The unit is selected first because UploadRows binds the texture to whichever unit is active.
  // Instances belong to unit 0 and joints to unit 1, as UseProgram tells the samplers.
  gl.ActiveTexture(GL_TEXTURE0);
  UploadRows(instanceTexture, instanceRows, static_cast<int>(view.instances.size()), instancesPerRow,
             texelsPerInstance);
  // The joint texture is left as it is when nothing skinned is drawn. Unit 0 is still active on
  // this path, as it is at the end of the other.
  if (view.joints.empty()) return;
  packed.clear();
  packed.resize(view.joints.size() * 3 * 4);
  out = packed.data();
  for (const engine::Matrix4& joint : view.joints) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) *out++ = joint[column][row];
    }
  }
  gl.ActiveTexture(GL_TEXTURE1);
  UploadRows(jointTexture, jointRows, static_cast<int>(view.joints.size()), jointsPerRow, 3);
  gl.ActiveTexture(GL_TEXTURE0);
}

// Whole blocks in one instanced call, the copies left over in one plain call; a skinned mesh
// one instance a model.
void WorldPass::DrawBatch(const render::DrawBatch& batch, Counts& counts) {
  const GpuMesh& mesh = MeshFor(*batch.mesh, batch.skinned);
  UseProgram(batch.skinned ? skinnedProgram : meshProgram);
  // Bound only after MeshFor, which leaves no vertex array bound when it has just made the mesh.
  gl.BindVertexArray(mesh.vertexArray);
  // UseProgram fills in these locations, so they are valid only after the call above.
  const Uniforms& uniforms = batch.skinned ? skinnedUniforms : meshUniforms;
  if (batch.skinned) {
    // gl_InstanceID starts from 0 in each call, so the batch's place in the textures is passed as
    // a uniform.
    gl.Uniform1i(uniforms.firstInstance, batch.first);
    gl.Uniform1i(uniforms.firstJoint, batch.firstJoint);
    gl.Uniform1i(uniforms.jointCount, batch.jointCount);
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indicesPerCopy, GL_UNSIGNED_INT, nullptr, batch.count);
    ++counts.drawCalls;
    counts.triangles += batch.count * mesh.indicesPerCopy / 3;
    return;
  }
  gl.Uniform1i(uniforms.copiesPerBlock, mesh.copies);
  // With 50 copies a block, 130 instances starting at 100 are drawn as 2 blocks, covering 100 to
  // 199, and a rest of 30 from 200 on.
  const int blocks = batch.count / mesh.copies;
  const int rest = batch.count % mesh.copies;
  if (blocks > 0) {
    gl.Uniform1i(uniforms.firstInstance, batch.first);
    // Each GL instance is a whole block here. The shader adds gl_InstanceID × copiesPerBlock and
    // the vertex's copy number to find which object it belongs to.
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indicesPerCopy * mesh.copies, GL_UNSIGNED_INT, nullptr, blocks);
    ++counts.drawCalls;
  }
  if (rest > 0) {
    gl.Uniform1i(uniforms.firstInstance, batch.first + blocks * mesh.copies);
    // The index buffer holds the copies in order, so its first part draws exactly the first `rest`
    // copies. In a plain call gl_InstanceID is 0.
    gl.DrawElements(GL_TRIANGLES, mesh.indicesPerCopy * rest, GL_UNSIGNED_INT, nullptr);
    ++counts.drawCalls;
  }
  // Counts objects, however they were split into calls: 130 cubes of 36 indices are 1560
  // triangles.
  counts.triangles += batch.count * mesh.indicesPerCopy / 3;
}

// Opaque batches, then the sky where they left the far plane, then the blended batches over
// both: covered sky is never shaded.
WorldPass::Counts WorldPass::Draw(const WorldView& view) {
  // Starts at one call and one triangle for the sky, which is drawn every time.
  Counts counts{1, 1};
  // Relies on the batches being ordered opaque first; an opaque batch after a blended one would be
  // drawn with the blended state.
  const auto firstBlended = std::find_if(view.batches.begin(), view.batches.end(),
                                         [](const render::DrawBatch& batch) { return batch.blended; });
  if (!view.batches.empty()) {
    Upload(view);
    SetState(view, false);
    for (auto batch = view.batches.begin(); batch != firstBlended; ++batch) DrawBatch(*batch, counts);
  }
  DrawSky(view);
  // The sky changed the depth test, culling and program, so the state is set afresh for the
  // blended batches.
  if (firstBlended != view.batches.end()) {
    SetState(view, true);
    for (auto batch = firstBlended; batch != view.batches.end(); ++batch) DrawBatch(*batch, counts);
  }
  // Clearing the depth buffer obeys the depth mask, so leaving writes off would make the next
  // clear do nothing. Blending is switched off here because SetState does not do so for opaque
  // batches.
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  gl.BindVertexArray(0);
  return counts;
}

void WorldPass::SetState(const WorldView& view, bool blend) {
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LESS);
  // Blended surfaces are still hidden by opaque ones in front, but write no depth, so they do not
  // cut each other out.
  gl.DepthMask(blend ? GL_FALSE : GL_TRUE);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  // Triangles that appear clockwise on screen are front faces; the others are culled.
  gl.FrontFace(GL_CW);
  if (blend) {
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  gl.ActiveTexture(GL_TEXTURE1);
  gl.BindTexture(GL_TEXTURE_2D, jointTexture);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, instanceTexture);
  // Points at the caller's view, so it may be used only while Draw is running.
  frameView = &view;
  // DrawSky switches programs without going through UseProgram, so the remembered one cannot be
  // relied on. Forgetting it makes the next batch select its program and set the uniforms again.
  activeProgram = nullptr;
}

// Each program gets the frame's view and light the first time a batch uses it.
void WorldPass::UseProgram(GlProgram& program) {
  // The uniforms are still in place from the earlier batch, so a run of batches with one program
  // pays for them once.
  if (activeProgram == &program) return;
  activeProgram = &program;
  program.Use();
  const WorldView& view = *frameView;
  Uniforms& uniforms = &program == &skinnedProgram ? skinnedUniforms : meshUniforms;
  gl.Uniform1i(program.Uniform("instances"), 0);
  if (&program == &skinnedProgram) gl.Uniform1i(program.Uniform("jointMatrices"), 1);
  const glm::mat4 viewProjection = view.projection * view.view;
  gl.UniformMatrix4fv(program.Uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The view holds the direction light travels in, while the shader wants the direction towards
  // the light. WorldBatcher has already normalized it.
  gl.Uniform3fv(program.Uniform("toLight"), 1, glm::value_ptr(-view.lightDirection));
  gl.Uniform3fv(program.Uniform("lightColor"), 1, glm::value_ptr(view.lightColor));
  gl.Uniform3fv(program.Uniform("ambientColor"), 1, glm::value_ptr(Rgb(view.environment.ambientColor)));
  gl.Uniform3fv(program.Uniform("cameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  gl.Uniform3fv(program.Uniform("fogColor"), 1, glm::value_ptr(Rgb(view.environment.fogColor)));
  gl.Uniform4fv(program.Uniform("fog"), 1, glm::value_ptr(FogParameters(view.environment)));
  // The locations that change with each batch are kept, so DrawBatch need not look them up by
  // name. Each shader declares only some of them: copiesPerBlock is for static meshes, firstJoint
  // and jointCount for skinned ones, and DrawBatch sets only those its program has.
  uniforms.firstInstance = program.Uniform("firstInstance");
  uniforms.copiesPerBlock = program.Uniform("copiesPerBlock");
  uniforms.firstJoint = program.Uniform("firstJoint");
  uniforms.jointCount = program.Uniform("jointCount");
}

}  // namespace render
