/*
 * Sends the atlas rows that changed and the frame's triangles to the GPU, then draws them with one
 * alpha-blended call. The constructor records the vertex layout in a vertex array once, so each
 * later Draw only refills the texture and the buffer behind it. The texture's width must match
 * that of the atlas given to Draw, since whole rows are sent. Construction, drawing and
 * destruction all need the GL context to be current.
 */
#include "platform/render/UiPass.h"

namespace render {
namespace {

// Maps window pixels to clip space and negates y, because GL's y axis points up. In a 1280×720
// window, (320, 180) becomes (-0.5, -0.5) and then (-0.5, 0.5), the middle of the upper left
// quarter.
constexpr const char* uiVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 atlasUv;
out vec4 tint;
void main() {
  atlasUv = uv;
  tint = color;
  vec2 ndc = position / screenSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The atlas has one channel, used as coverage: it scales alpha only, so a full texel shows the
// vertex colour unchanged.
constexpr const char* uiFragment = R"(
in vec2 atlasUv;
in vec4 tint;
uniform sampler2D atlas;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(tint.rgb, tint.a * texture(atlas, atlasUv).r);
}
)";

}  // namespace

UiPass::UiPass(const GlApi& gl, int atlasSize) : gl(gl), program(gl, "ui", uiVertex, uiFragment) {
  gl.GenTextures(1, &texture);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  // Texels are one byte with no padding between rows, while GL's default expects rows to start on
  // four-byte boundaries.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  gl.GenVertexArrays(1, &vertexArray);
  gl.BindVertexArray(vertexArray);
  gl.GenBuffers(1, &vertexBuffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                         reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                         reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  gl.EnableVertexAttribArray(2);
  // GL_TRUE makes the shader see the bytes 0..255 as 0..1.
  gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                         reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  gl.BindVertexArray(0);
}

UiPass::~UiPass() {
  gl.DeleteTextures(1, &texture);
  gl.DeleteBuffers(1, &vertexBuffer);
  gl.DeleteVertexArrays(1, &vertexArray);
}

int UiPass::Draw(const std::vector<UiVertex>& vertices, Atlas& atlas, int width, int height) {
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  // This comes before the check for an empty list, so changed rows reach the texture even in a
  // frame without triangles. For rows 10 to 14, four rows are sent, starting at texel 10 × size.
  if (const auto [first, end] = atlas.TakeChangedRows(); end > first) {
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.size(), end - first, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.texels().data() + static_cast<size_t>(first) * atlas.size());
  }
  if (vertices.empty()) return 0;

  gl.BindVertexArray(vertexArray);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  const size_t bytes = vertices.size() * sizeof(UiVertex);
  // The buffer grows by half more than needed and never shrinks, which keeps reallocations rare. A
  // vertex takes 20 bytes, so a first frame of 600 needs 12000 bytes and reserves 18000, enough
  // for 900.
  if (bytes > capacity) {
    capacity = bytes + bytes / 2;
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  // Depth testing and culling stay off after the return; only blending is switched back off at the
  // end.
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program.Use();
  gl.Uniform1i(program.Uniform("atlas"), 0);
  gl.Uniform2f(program.Uniform("screenSize"), static_cast<GLfloat>(width), static_cast<GLfloat>(height));
  gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  gl.Disable(GL_BLEND);
  gl.BindVertexArray(0);
  return 1;
}

}  // namespace render
