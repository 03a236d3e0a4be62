/*
 * Owns an off-screen frame made of a colour and a depth renderbuffer. Bind makes it the drawing
 * target, building it on first use and again whenever the size changes; after drawing, Present
 * copies it to the window's framebuffer and Read copies it to memory. Renderbuffers are enough
 * because the frame is only blitted or read, never sampled as a texture. The GL context must be
 * current in all of these, the destructor included.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "platform/render/RenderError.h"

namespace render {

RenderTarget::RenderTarget(const GlApi& gl) : gl(gl) {}

RenderTarget::~RenderTarget() { Release(); }

// A name of 0 means not made, so this works on a target never bound and can be repeated. Zeroing
// the names also makes the next Bind build anew.
void RenderTarget::Release() {
  if (framebuffer) gl.DeleteFramebuffers(1, &framebuffer);
  if (color) gl.DeleteRenderbuffers(1, &color);
  if (depth) gl.DeleteRenderbuffers(1, &depth);
  framebuffer = color = depth = 0;
}

void RenderTarget::Bind(int newWidth, int newHeight) {
  // A minimized window can report a size of 0, and a framebuffer with empty attachments is not
  // complete.
  newWidth = std::max(newWidth, 1);
  newHeight = std::max(newHeight, 1);
  // Renderbuffer storage is fixed in size here, so any change of width or height replaces all
  // three objects; the same size costs only the bind and viewport below.
  if (!framebuffer || newWidth != width || newHeight != height) {
    Release();
    width = newWidth;
    height = newHeight;
    gl.GenRenderbuffers(1, &color);
    gl.BindRenderbuffer(GL_RENDERBUFFER, color);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.GenRenderbuffers(1, &depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      throw RenderError("the off-screen frame of " + std::to_string(width) + "x" + std::to_string(height) +
                        " cannot be made");
    }
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.Viewport(0, 0, width, height);
}

void RenderTarget::Present() {
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Puts both the read and draw bindings back on this target, undoing the split made for the blit.
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

PixelImage RenderTarget::Read() const {
  PixelImage image{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
  // Before the first Bind there is nothing to read, so the picture is empty.
  if (!framebuffer) return PixelImage{};
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Rows are written without padding, the layout that the stride below and PixelImage::At rely on.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows run bottom up.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from the outside in. With height 5, rows 0 and 4 trade places, then 1 and 3, and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = &image.rgba[y * stride];
    std::uint8_t* bottom = &image.rgba[(height - 1 - y) * stride];
    std::memcpy(row.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, row.data(), stride);
  }
  return image;
}

}  // namespace render
