#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/GlApi.h"

namespace render {

// A resizable SDL window with an OpenGL ES 3.0 context, or a desktop OpenGL 3.3 core one
// where the system has no ES. The context is current on the thread that made the window.
class Window {
 public:
  // Throws RenderError with SDL's reason when there is no display or no usable context.
  Window(const std::string& title, int width, int height, bool vsync = true);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event (input, resizes, ...) to onEvent; false once the user has asked
  // to close the window.
  bool Poll(const std::function<void(const SDL_Event&)>& onEvent);
  // In window coordinates, the ones pointer events use.
  engine::Vector2 size() const;
  // In pixels, what is drawn (larger than size() on high-density screens).
  engine::Vector2 drawableSize() const;
  void SwapBuffers();

  const GlApi& gl() const { return api; }
  // The context's version and renderer, e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
  const std::string& description() const { return contextDescription; }

 private:
  bool TryContext(const std::string& title, int width, int height, bool es);
  void Close();

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlApi api;
  std::string contextDescription;
  bool closeRequested = false;
};

}  // namespace render
