#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/FrameSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace render {

// The game's window and what draws into it. As a frame system it draws the engine's world
// at the frame's render point, after every LateUpdate and before deferred destruction:
//
//   render::FrontEnd& frontEnd = engine.Service<render::FrontEnd>();   // driven from now on
//   if (!frontEnd.Open("Game", 1280, 720)) { ... run headless ... }
//   while (frontEnd.Poll(forwardToTouchLayer) && !engine.Finished()) engine.Step(elapsed);
//   frontEnd.CaptureNextFrame();  engine.Step(elapsed);  frontEnd.Screenshot("shot.png");
class FrontEnd : public engine::FrameSystem {
 public:
  explicit FrontEnd(engine::Engine& engine);
  ~FrontEnd() override;

  // Opens the window and its renderer; false when there is no display or no usable OpenGL
  // (whyNotOpen() says which). Without vsync frames are shown as fast as they are drawn.
  bool Open(const std::string& title, int width, int height, bool vsync = true);
  bool IsOpen() const { return frameRenderer != nullptr; }
  const std::string& whyNotOpen() const { return openFailure; }

  // A line shown over everything at the bottom of the window for `seconds` of real time, for
  // what the player must know and no screen of the game shows (a level that cannot be loaded).
  void ShowNotice(const std::string& text, float seconds);

  // Window events for the input layer (see Window::Poll); false once the user closed the
  // window. Without a window: true, and no events.
  bool Poll(const std::function<void(const SDL_Event&)>& onEvent);

  // Draws a frame of the world and shows it; nothing without a window.
  void Draw(const engine::World& world);
  // Point 1 of the frame: the window's size becomes the Screen's.
  void BeginFrame() override;
  // Point 6 of the frame: draws the engine's world while the window is open.
  void Render() override;

  // Keeps a copy of the next frame drawn, read from the window before it is shown. Frames
  // are drawn straight into the window, so only a frame asked for beforehand can be read.
  void CaptureNextFrame() { captureNext = true; }
  // The frame last captured; empty before any.
  const PixelImage& capturedFrame() const { return captured; }
  // Writes the frame last captured as a PNG; false, with the reason in the log, when there is
  // none or the file cannot be written.
  bool Screenshot(const std::filesystem::path& file) const;

  Window* window() const { return shownWindow.get(); }
  Renderer* renderer() const { return frameRenderer.get(); }

 private:
  engine::Engine& engine;
  std::unique_ptr<Window> shownWindow;
  std::unique_ptr<Renderer> frameRenderer;
  std::string openFailure;
  bool captureNext = false;
  PixelImage captured;
};

}  // namespace render
