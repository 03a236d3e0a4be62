#pragma once
#include "platform/render/GlApi.h"
#include "platform/render/PixelImage.h"

namespace render {

// The frame being drawn, kept off screen (colour and depth) and copied to the window when
// done, so the last frame can be read back at any time, also after the window showed it.
class RenderTarget {
 public:
  explicit RenderTarget(const GlApi& gl);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Draws go here from now on; the buffers follow the size asked for.
  void Bind(int width, int height);
  // Copies the frame to the window's back buffer.
  void Present();
  PixelImage Read() const;

 private:
  void Release();

  const GlApi& gl;
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
};

}  // namespace render
