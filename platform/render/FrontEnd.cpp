#include "platform/render/FrontEnd.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderError.h"
#include "platform/render/Screenshot.h"

namespace render {

FrontEnd::FrontEnd(engine::Engine& engine) : engine(engine) {}

// The renderer's GL objects go before the context they live in.
FrontEnd::~FrontEnd() {
  frameRenderer.reset();
  shownWindow.reset();
}

bool FrontEnd::Open(const std::string& title, int width, int height, bool vsync) {
  frameRenderer.reset();
  shownWindow.reset();
  captured = PixelImage{};
  openFailure.clear();
  try {
    shownWindow = std::make_unique<Window>(title, width, height, vsync);
    frameRenderer = std::make_unique<Renderer>(shownWindow->gl());
  } catch (const RenderError& error) {
    openFailure = error.what();
    frameRenderer.reset();
    shownWindow.reset();
    return false;
  }
  engine::Log("Drawing with " + shownWindow->description());
  return true;
}

bool FrontEnd::Poll(const std::function<void(const SDL_Event&)>& onEvent) {
  return shownWindow ? shownWindow->Poll(onEvent) : true;
}

void FrontEnd::Draw(const engine::World& world) {
  if (!IsOpen()) return;
  const engine::Vector2 pixels = shownWindow->drawableSize();
  frameRenderer->Draw(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  if (captureNext) {
    captured = frameRenderer->ReadFrame();
    captureNext = false;
  }
  shownWindow->SwapBuffers();
}

void FrontEnd::Render() { Draw(engine.world()); }

void FrontEnd::ShowNotice(const std::string& text, float seconds) {
  if (frameRenderer) frameRenderer->ShowNotice(text, seconds);
}

bool FrontEnd::Screenshot(const std::filesystem::path& file) const {
  if (captured.rgba.empty()) {
    engine::Log("Screenshot " + file.string() + " not written: no frame has been captured");
    return false;
  }
  return WriteScreenshotPng(captured, file);
}

}  // namespace render
