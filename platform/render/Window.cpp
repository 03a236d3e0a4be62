/*
 * Opens an SDL window with an OpenGL context and holds both until the object is destroyed. The
 * constructor first narrows SDL's choice of video driver, then starts the video subsystem, tries
 * an ES context before a desktop one, and loads the entry points through the context it got. The
 * later failures undo the earlier steps before throwing, because a constructor that throws gets no
 * destructor call. After that the owner pumps events and swaps buffers, and the close request is
 * remembered between calls.
 */
#include "platform/render/Window.h"

#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/render/RenderError.h"

namespace render {
namespace {

std::string Text(const GLubyte* text) { return text ? reinterpret_cast<const char*>(text) : "?"; }

// A variable set to an empty string counts as not set.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL tries every video driver it has and may end in one that shows nothing (an off-screen
// window) when the display it was pointed at is not there. Only the kinds of display the
// environment names are tried, unless the user chose SDL's driver. Gives the display tried.
std::string UseTheNamedDisplay() {
  if (Named("SDL_VIDEODRIVER")) return std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER");
  const bool wayland = Named("WAYLAND_DISPLAY");
  const bool x11 = Named("DISPLAY");
  // SDL tries the listed drivers in order, so Wayland goes first when both are named. With neither
  // named, x11 is still asked for, so SDL does not fall back to a driver of its own choice.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && x11 ? "wayland,x11" : wayland ? "wayland" : "x11");
  std::string named;
  if (wayland) named = std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
  if (x11) named += (named.empty() ? "DISPLAY=" : " or DISPLAY=") + std::string(std::getenv("DISPLAY"));
  return named.empty() ? "no display named" : named;
}

}  // namespace

Window::Window(const std::string& title, int width, int height, bool vsync) {
  // Has to come before SDL_InitSubSystem, which is where SDL picks the driver.
  const std::string display = UseTheNamedDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw RenderError("no window can be opened on " + display + ": " + SDL_GetError());
  }
  std::string failures;
  for (const bool es : {true, false}) {
    if (TryContext(title, width, height, es)) break;
    // SDL's error is read here, before the next attempt can replace it.
    failures +=
        std::string(failures.empty() ? "" : "; ") + (es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError();
  }
  if (!context) {
    // Close() would do nothing here, as it ends the subsystem only when a window or context
    // exists.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw RenderError("no OpenGL context can be made (" + failures + ")");
  }
  // Entry points can be looked up only now, with the new context current.
  if (const std::vector<std::string> missing = api.Load(SDL_GL_GetProcAddress); !missing.empty()) {
    Close();
    throw RenderError("the OpenGL driver lacks " + missing.front() + " and " + std::to_string(missing.size() - 1) +
                      " other entry points");
  }
  // ES version strings start with "OpenGL ES"; desktop ones with the bare number.
  contextDescription = std::string(api.es ? "" : "OpenGL ") + Text(api.GetString(GL_VERSION)) + " (" +
                       Text(api.GetString(GL_RENDERER)) + ")";
  // A refused swap interval is only logged: the window works without it.
  if (vsync && SDL_GL_SetSwapInterval(1) != 0) {
    engine::Log("The display offers no vertical sync; frames are shown as soon as they are drawn");
  } else if (!vsync) {
    SDL_GL_SetSwapInterval(0);
  }
}

bool Window::TryContext(const std::string& title, int width, int height, bool es) {
  // Clears what a failed ES attempt asked for. The attributes must be set before SDL_CreateWindow,
  // which chooses the window's pixel format by them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The frame is drawn straight into the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return false;
  context = SDL_GL_CreateContext(window);
  if (!context) {
    // The window was made for this attempt's attributes, so the next attempt starts with a new
    // one.
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  api.es = es;
  return true;
}

Window::~Window() { Close(); }

// The context goes before its window, and the subsystem last. Clearing both pointers makes a
// second call do nothing.
void Window::Close() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  if (context || window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context = nullptr;
  window = nullptr;
}

// Empties the event queue, handing over the closing events too. Once closing is requested, this
// and later calls return false.
bool Window::Poll(const std::function<void(const SDL_Event&)>& onEvent) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      closeRequested = true;
    }
    if (onEvent) onEvent(event);
  }
  return !closeRequested;
}

engine::Vector2 Window::size() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  return engine::Vector2(width, height);
}

engine::Vector2 Window::drawableSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  return engine::Vector2(width, height);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window); }

}  // namespace render
