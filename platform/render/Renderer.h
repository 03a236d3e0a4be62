#pragma once
#include <memory>
#include <vector>

#include "platform/render/GlApi.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTarget.h"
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
  // Sending buffers and draw calls to the driver, up to the copy to the window.
  double submitMilliseconds = 0.0;
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int culledRenderers = 0;
  int culledParts = 0;
  int uiTriangles = 0;
};

// Draws the live world: the 3D view of its camera, then every active canvas over it, or the
// rewarded video in their place while one is on screen. Needs a current GL context (Window)
// for its whole life.
class Renderer {
 public:
  // Throws RenderError when the driver rejects a shader or the off-screen frame.
  explicit Renderer(const GlApi& gl);

  // One frame of `width` × `height` pixels into the off-screen frame, then copied to the
  // window's back buffer.
  void Draw(const engine::World& world, int width, int height, const ads::VideoPlayer* video = nullptr);
  // Waits until the GPU has finished the frame.
  void Finish() const { gl.Finish(); }
  // The last frame drawn.
  PixelImage ReadFrame() const { return target.Read(); }
  const FrameStats& stats() const { return lastStats; }

 private:
  const GlApi& gl;
  UiResources uiResources;
  WorldBatcher worldBatcher;
  UiBatcher uiBatcher{uiResources};
  VideoOverlay videoOverlay{uiResources};
  WorldView worldView;
  std::vector<UiVertex> uiVertices;
  RenderTarget target;
  WorldPass worldPass;
  UiPass uiPass;
  FrameStats lastStats;
};

}  // namespace render
