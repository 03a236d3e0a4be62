/*
 * Gathers a frame on the CPU first, then clears the window's back buffer and lets the world pass
 * and the UI pass draw into it, timing the two halves apart. Video, UI and notice share
 * uiVertices, which is refilled for each frame. Draw also stores the frame's size, which ReadFrame
 * uses to read the same buffer back; until a first Draw that size is 0 and ReadFrame gives an
 * empty image.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace render {
namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// uiBatcher and videoOverlay take uiResources in their own initialisers, so it has to stay
// declared ahead of them in the class.
Renderer::Renderer(const GlApi& gl)
    : gl(gl),
      uiResources(regularFontFile, boldFontFile),
      worldPass(gl),
      uiPass(gl, UiResources::atlasSize) {}

void Renderer::Draw(const engine::World& world, int width, int height, const ads::VideoPlayer* video) {
  const auto start = std::chrono::steady_clock::now();
  uiResources.BeginFrame();
  const engine::Vector2 size(width, height);
  uiVertices.clear();
  // The video covers the whole window: neither the world nor its UI shows behind it.
  const bool videoShown = video && videoOverlay.Collect(*video, size, uiVertices);
  // The short circuit matters: UiBatcher::Collect clears the vertex list, so running it after the
  // video was collected would throw the video away.
  const bool worldHidden = videoShown || uiBatcher.Collect(world, size, uiVertices);
  if (!notice.empty() && std::chrono::steady_clock::now() >= noticeEnds) notice.clear();
  if (!notice.empty()) uiBatcher.AddNotice(notice, uiVertices);
  if (!worldHidden) worldBatcher.Collect(world, width, height, worldView);
  lastStats.collectMilliseconds = MillisecondsSince(start);

  const auto submit = std::chrono::steady_clock::now();
  // A window of size 0 still gets a 1 by 1 viewport, and a width above 0 tells ReadFrame that a
  // frame exists.
  frameWidth = std::max(width, 1);
  frameHeight = std::max(height, 1);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.Viewport(0, 0, frameWidth, frameHeight);
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // glClear obeys the depth mask: with depth writes left off, the old depth would survive the
  // clear.
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const WorldPass::Counts world3d = worldHidden ? WorldPass::Counts{} : worldPass.Draw(worldView);
  lastStats.drawCalls = world3d.drawCalls + uiPass.Draw(uiVertices, uiResources.atlas(), width, height);
  lastStats.triangles = world3d.triangles;
  lastStats.submitMilliseconds = MillisecondsSince(submit);
  lastStats.instances = worldHidden ? 0 : static_cast<int>(worldView.instances.size());
  lastStats.culledRenderers = worldHidden ? 0 : worldView.culledRenderers;
  lastStats.culledSmall = worldHidden ? 0 : worldView.culledSmall;
  lastStats.uiTriangles = static_cast<int>(uiVertices.size() / 3);
}

void Renderer::ShowNotice(std::string text, float seconds) {
  notice = std::move(text);
  noticeEnds = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(seconds));
}

PixelImage Renderer::ReadFrame() const {
  if (frameWidth == 0) return PixelImage{};
  PixelImage image{frameWidth, frameHeight, std::vector<std::uint8_t>(static_cast<size_t>(frameWidth) * frameHeight * 4)};
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows run bottom up.
  const size_t stride = static_cast<size_t>(frameWidth) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from both ends inward; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays.
  for (int y = 0; y < frameHeight / 2; ++y) {
    std::uint8_t* top = &image.rgba[y * stride];
    std::uint8_t* bottom = &image.rgba[(frameHeight - 1 - y) * stride];
    std::memcpy(row.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, row.data(), stride);
  }
  // The window's alpha is whatever blending left there; a picture of the screen is opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace render
