/*
 * Ties the window, the renderer and the engine's frame together. Open builds the window first and
 * then the renderer on its GL functions; teardown runs the other way. In each frame BeginFrame
 * passes the window size to the Screen, and Render draws the world, takes a requested capture and
 * swaps. With no window open these calls do nothing, so the engine can step headless.
 */
#include "platform/render/FrontEnd.h"

#include "platform/ads/MobileAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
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
  // A second Open replaces the first: the old renderer goes while its context still exists, and
  // the old capture and failure text are dropped.
  frameRenderer.reset();
  shownWindow.reset();
  captured = PixelImage{};
  openFailure.clear();
  try {
    shownWindow = std::make_unique<Window>(title, width, height, vsync);
    frameRenderer = std::make_unique<Renderer>(shownWindow->gl());
  } catch (const RenderError& error) {
    openFailure = error.what();
    // The window may already exist when the renderer throws. Dropping both keeps Poll, which tests
    // the window, in agreement with IsOpen, which tests the renderer.
    frameRenderer.reset();
    shownWindow.reset();
    return false;
  }
  engine::Screen::SetSize(shownWindow->size());
  engine::Log("Drawing with " + shownWindow->description());
  return true;
}

bool FrontEnd::Poll(const std::function<void(const SDL_Event&)>& onEvent) {
  if (!shownWindow) return true;
  ads::MobileAds* sdk = engine.FindService<ads::MobileAds>();
  if (!sdk) return shownWindow->Poll(onEvent);
  const engine::Vector2 windowSize = shownWindow->size();
  return shownWindow->Poll([&](const SDL_Event& event) {
    // The video overlay sees each event first; only those it does not take reach the caller.
    if (!VideoOverlay::TakeEvent(event, windowSize, sdk->Player())) onEvent(event);
  });
}

void FrontEnd::Draw(const engine::World& world) {
  if (!IsOpen()) return;
  // Drawing uses real pixels, which on a high-density display can outnumber the window units given
  // to the Screen.
  const engine::Vector2 pixels = shownWindow->drawableSize();
  const ads::MobileAds* sdk = engine.FindService<ads::MobileAds>();
  frameRenderer->Draw(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y), sdk ? &sdk->Player() : nullptr);
  if (captureNext) {
    // Must come before the swap, after which the back buffer's contents are undefined.
    captured = frameRenderer->ReadFrame();
    captureNext = false;
  }
  shownWindow->SwapBuffers();
}

void FrontEnd::BeginFrame() {
  // The canvas is laid out for the window as it is in this frame.
  if (shownWindow) engine::Screen::SetSize(shownWindow->size());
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
