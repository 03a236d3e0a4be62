#pragma once
#include <vector>

#include "platform/render/Atlas.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/UiBatcher.h"

namespace render {

// Draws the UI's triangles over the frame in one call, from the atlas texture (kept in step
// with the atlas: only the rows written since the last frame are sent).
class UiPass {
 public:
  UiPass(const GlApi& gl, int atlasSize);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Gives the number of draw calls made.
  int Draw(const std::vector<UiVertex>& vertices, Atlas& atlas, int width, int height);

 private:
  const GlApi& gl;
  GlProgram program;
  GLuint texture = 0;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  size_t capacity = 0;
};

}  // namespace render
