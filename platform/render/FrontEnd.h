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
//   frontEnd.Screenshot("shot.png");
class FrontEnd : public engine::FrameSystem {
 public:
  explicit FrontEnd(engine::Engine& engine);
  ~FrontEnd() override;

  // Opens the window and its renderer; false, with the reason in the log, when there is no
  // display or no usable OpenGL. Without vsync frames are shown as fast as they are drawn.
  bool Open(const std::string& title, int width, int height, bool vsync = true);
  bool IsOpen() const { return frameRenderer != nullptr; }

  // Window events for the input layer (see Window::Poll); false once the user closed the
  // window. Without a window: true, and no events.
  bool Poll(const std::function<void(const SDL_Event&)>& onEvent);

  // Draws a frame of the world and shows it; nothing without a window.
  void Draw(const engine::World& world);
  // Point 6 of the frame: draws the engine's world while the window is open.
  void Render() override;

  // Writes the last frame drawn as a PNG; false, with the reason in the log, when there is
  // none or the file cannot be written.
  bool Screenshot(const std::filesystem::path& file) const;

  Window* window() const { return shownWindow.get(); }
  Renderer* renderer() const { return frameRenderer.get(); }

 private:
  engine::Engine& engine;
  std::unique_ptr<Window> shownWindow;
  std::unique_ptr<Renderer> frameRenderer;
  bool drawn = false;
};

}  // namespace render
