#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/PixelImage.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiPass.h"
#include "platform/render/UiResources.h"
#include "platform/render/VideoOverlay.h"
#include "platform/render/WorldBatcher.h"
#include "platform/render/WorldPass.h"

namespace ads {
class VideoPlayer;
}
namespace engine {
class World;
}

namespace render {

// What the last frame cost and held.
struct FrameStats {
  // Walking the world and the canvases, batching, text layout: the game's own work.
  double collectMilliseconds = 0.0;
  // Sending buffers and draw calls to the driver.
  double submitMilliseconds = 0.0;
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int culledRenderers = 0;
  int culledSmall = 0;
  int uiTriangles = 0;
};

// Draws the live world: the 3D view of its camera, then every active canvas over it, or the
// rewarded video in their place while one is on screen. Needs a current GL context (Window)
// for its whole life.
class Renderer {
 public:
  // Throws RenderError when the driver rejects a shader.
  explicit Renderer(const GlApi& gl);

  // One frame of `width` × `height` pixels straight into the window's back buffer, with the
  // rewarded video in place of the world and its UI while one is on screen.
  void Draw(const engine::World& world, int width, int height, const ads::VideoPlayer* video = nullptr);
  // Waits until the GPU has finished the frame.
  void Finish() const { gl.Finish(); }
  // The frame just drawn, read from the back buffer: only between Draw and the swap that
  // shows it (after the swap the back buffer holds nothing defined).
  PixelImage ReadFrame() const;
  // Shows a notice over every frame drawn in the next `seconds` of real time (UiBatcher::AddNotice).
  void ShowNotice(std::string text, float seconds);
  const FrameStats& stats() const { return lastStats; }

 private:
  const GlApi& gl;
  UiResources uiResources;
  WorldBatcher worldBatcher;
  UiBatcher uiBatcher{uiResources};
  VideoOverlay videoOverlay{uiResources};
  WorldView worldView;
  std::vector<UiVertex> uiVertices;
  int frameWidth = 0;
  int frameHeight = 0;
  std::string notice;
  std::chrono::steady_clock::time_point noticeEnds;
  WorldPass worldPass;
  UiPass uiPass;
  FrameStats lastStats;
};

}  // namespace render
