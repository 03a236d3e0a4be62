#include "platform/render/WorldPass.h"

#include <algorithm>
#include <string>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/PrimitiveMesh.h"

namespace render {
namespace {

constexpr GLuint positionAttribute = 0;
constexpr GLuint normalAttribute = 1;
constexpr GLuint copyAttribute = 2;

// The instance texture: four texels an instance (three rows of the placement, then the
// colour), this many instances a row.
constexpr int instancesPerRow = 256;
constexpr int texelsPerInstance = 4;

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

// After the instance texture's layout, given as constants on top.
constexpr const char* meshVertexBody = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in float copy;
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
  surfaceColor = texelFetch(instances, at + ivec2(3, 0), 0);
  vec4 local = vec4(position, 1.0);
  worldPosition = vec3(dot(row0, local), dot(row1, local), dot(row2, local));
  // A normal turns with its surface but scales inversely: dividing by each axis's squared
  // scale before the placement does that for any turn and scale.
  vec3 scaled = normal / max(row0.xyz * row0.xyz + row1.xyz * row1.xyz + row2.xyz * row2.xyz, vec3(1e-8));
  worldNormal = vec3(dot(row0.xyz, scaled), dot(row1.xyz, scaled), dot(row2.xyz, scaled));
  gl_Position = viewProjection * vec4(worldPosition, 1.0);
}
)";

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

std::string MeshVertexSource() {
  return "const int instancesPerRow = " + std::to_string(instancesPerRow) +
         ";\nconst int texelsPerInstance = " + std::to_string(texelsPerInstance) + ";\n" + meshVertexBody;
}

glm::vec3 Rgb(const engine::Color& c) { return glm::vec3(c.r, c.g, c.b); }

glm::vec4 FogParameters(const engine::Environment& environment) {
  const auto mode = static_cast<float>(environment.fogMode());
  return glm::vec4(mode, environment.fogDensity, environment.fogStart, environment.fogEnd);
}

}  // namespace

WorldPass::WorldPass(const GlApi& gl)
    : gl(gl), skyProgram(gl, "sky", skyVertex, skyFragment), meshProgram(gl, "mesh", MeshVertexSource(), meshFragment) {
  gl.GenVertexArrays(1, &emptyVertexArray);
  gl.GenTextures(1, &instanceTexture);
  gl.BindTexture(GL_TEXTURE_2D, instanceTexture);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  for (int i = 0; i < engine::primitiveCount * meshDetailCount; ++i) {
    const auto primitive = static_cast<engine::Primitive>(i / meshDetailCount);
    const auto detail = static_cast<MeshDetail>(i % meshDetailCount);
    const MeshData data = BuildPrimitiveMesh(primitive, detail);
    // The mesh over and over, each copy's vertices marked with its number in the block.
    std::vector<float> vertices;
    std::vector<GLuint> indices;
    for (int copy = 0; copy < copiesPerBlock; ++copy) {
      const auto base = static_cast<GLuint>(copy * data.vertices.size());
      for (const MeshVertex& v : data.vertices) {
        vertices.insert(vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                         static_cast<float>(copy)});
      }
      for (const std::uint16_t index : data.indices) indices.push_back(base + index);
    }
    GpuMesh& mesh = meshes[static_cast<size_t>(primitive)][static_cast<size_t>(detail)];
    mesh.indicesPerCopy = static_cast<GLsizei>(data.indices.size());
    gl.GenVertexArrays(1, &mesh.vertexArray);
    gl.BindVertexArray(mesh.vertexArray);
    gl.GenBuffers(1, &mesh.vertices);
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                  GL_STATIC_DRAW);
    constexpr GLsizei stride = 7 * sizeof(float);
    gl.EnableVertexAttribArray(positionAttribute);
    gl.VertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(normalAttribute);
    gl.VertexAttribPointer(normalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(copyAttribute);
    gl.VertexAttribPointer(copyAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(6 * sizeof(float)));
    gl.GenBuffers(1, &mesh.indices);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                  GL_STATIC_DRAW);
  }
  gl.BindVertexArray(0);
}

WorldPass::~WorldPass() {
  for (auto& details : meshes) {
    for (GpuMesh& mesh : details) {
      gl.DeleteVertexArrays(1, &mesh.vertexArray);
      gl.DeleteBuffers(1, &mesh.vertices);
      gl.DeleteBuffers(1, &mesh.indices);
    }
  }
  gl.DeleteTextures(1, &instanceTexture);
  gl.DeleteVertexArrays(1, &emptyVertexArray);
}

void WorldPass::DrawSky(const WorldView& view) {
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_BLEND);
  skyProgram.Use();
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

void WorldPass::Upload(const std::vector<Instance>& instances) {
  const int rows = (static_cast<int>(instances.size()) + instancesPerRow - 1) / instancesPerRow;
  packed.resize(static_cast<size_t>(rows) * instancesPerRow * texelsPerInstance * 4);
  float* out = packed.data();
  for (const Instance& instance : instances) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) *out++ = instance.model[column][row];
    }
    *out++ = instance.color.r;
    *out++ = instance.color.g;
    *out++ = instance.color.b;
    *out++ = instance.color.a;
  }
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, instanceTexture);
  if (rows > instanceRows) {
    instanceRows = std::max(rows, instanceRows * 2);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, instancesPerRow * texelsPerInstance, instanceRows, 0, GL_RGBA, GL_FLOAT,
                  nullptr);
  }
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, instancesPerRow * texelsPerInstance, rows, GL_RGBA, GL_FLOAT, packed.data());
}

// Whole blocks in one instanced call, the copies left over in one plain call.
void WorldPass::DrawBatch(const render::DrawBatch& batch, Counts& counts) {
  const GpuMesh& mesh = meshes[static_cast<size_t>(batch.primitive)][static_cast<size_t>(batch.detail)];
  gl.BindVertexArray(mesh.vertexArray);
  const int blocks = batch.count / copiesPerBlock;
  const int rest = batch.count % copiesPerBlock;
  if (blocks > 0) {
    gl.Uniform1i(firstInstanceUniform, batch.first);
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indicesPerCopy * copiesPerBlock, GL_UNSIGNED_INT, nullptr, blocks);
    ++counts.drawCalls;
  }
  if (rest > 0) {
    gl.Uniform1i(firstInstanceUniform, batch.first + blocks * copiesPerBlock);
    gl.DrawElements(GL_TRIANGLES, mesh.indicesPerCopy * rest, GL_UNSIGNED_INT, nullptr);
    ++counts.drawCalls;
  }
  counts.triangles += batch.count * mesh.indicesPerCopy / 3;
}

// Opaque batches, then the sky where they left the far plane, then the blended batches over
// both: covered sky is never shaded.
WorldPass::Counts WorldPass::Draw(const WorldView& view) {
  Counts counts{1, 1};
  const auto firstBlended = std::find_if(view.batches.begin(), view.batches.end(),
                                         [](const render::DrawBatch& batch) { return batch.blended; });
  if (!view.batches.empty()) {
    Upload(view.instances);
    UseMeshProgram(view);
    for (auto batch = view.batches.begin(); batch != firstBlended; ++batch) {
      DrawBatch(*batch, counts);
      // A software rasterizer starts on what it has been handed while the next batch is
      // prepared; a GPU takes the hint for what it is.
      gl.Flush();
    }
  }
  DrawSky(view);
  if (firstBlended != view.batches.end()) {
    UseMeshProgram(view);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    for (auto batch = firstBlended; batch != view.batches.end(); ++batch) DrawBatch(*batch, counts);
  }
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  gl.BindVertexArray(0);
  return counts;
}

void WorldPass::UseMeshProgram(const WorldView& view) {
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LESS);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  gl.FrontFace(GL_CW);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, instanceTexture);
  meshProgram.Use();
  gl.Uniform1i(meshProgram.Uniform("instances"), 0);
  gl.Uniform1i(meshProgram.Uniform("copiesPerBlock"), copiesPerBlock);
  const glm::mat4 viewProjection = view.projection * view.view;
  gl.UniformMatrix4fv(meshProgram.Uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  gl.Uniform3fv(meshProgram.Uniform("toLight"), 1, glm::value_ptr(-view.lightDirection));
  gl.Uniform3fv(meshProgram.Uniform("lightColor"), 1, glm::value_ptr(view.lightColor));
  gl.Uniform3fv(meshProgram.Uniform("ambientColor"), 1, glm::value_ptr(Rgb(view.environment.ambientColor)));
  gl.Uniform3fv(meshProgram.Uniform("cameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  gl.Uniform3fv(meshProgram.Uniform("fogColor"), 1, glm::value_ptr(Rgb(view.environment.fogColor)));
  gl.Uniform4fv(meshProgram.Uniform("fog"), 1, glm::value_ptr(FogParameters(view.environment)));
  firstInstanceUniform = meshProgram.Uniform("firstInstance");
}

}  // namespace render
