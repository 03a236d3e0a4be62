#include "platform/render/Renderer.h"

#include <chrono>

namespace render {
namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Renderer::Renderer(const GlApi& gl)
    : gl(gl),
      uiResources(regularFontFile, boldFontFile),
      target(gl),
      worldPass(gl),
      uiPass(gl, UiResources::atlasSize) {}

void Renderer::Draw(const engine::World& world, int width, int height, const ads::VideoPlayer* video) {
  const auto start = std::chrono::steady_clock::now();
  uiResources.BeginFrame();
  const engine::Vector2 size(width, height);
  uiVertices.clear();
  // The video covers the whole window: neither the world nor its UI shows behind it.
  const bool videoShown = video && videoOverlay.Collect(*video, size, uiVertices);
  const bool worldHidden = videoShown || uiBatcher.Collect(world, size, uiVertices);
  if (!worldHidden) worldBatcher.Collect(world, width, height, worldView);
  lastStats.collectMilliseconds = MillisecondsSince(start);

  const auto submit = std::chrono::steady_clock::now();
  target.Bind(width, height);
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const WorldPass::Counts world3d = worldHidden ? WorldPass::Counts{} : worldPass.Draw(worldView);
  lastStats.drawCalls = world3d.drawCalls + uiPass.Draw(uiVertices, uiResources.atlas(), width, height);
  lastStats.triangles = world3d.triangles;
  target.Present();
  lastStats.submitMilliseconds = MillisecondsSince(submit);
  lastStats.instances = worldHidden ? 0 : static_cast<int>(worldView.instances.size());
  lastStats.culledRenderers = worldHidden ? 0 : worldView.culledRenderers;
  lastStats.culledParts = worldHidden ? 0 : worldView.culledParts;
  lastStats.uiTriangles = static_cast<int>(uiVertices.size() / 3);
}

}  // namespace render
