#pragma once
#include <SDL2/SDL.h>

#include <map>

namespace engine {
class Engine;
class FocusNavigator;
class Input;
}  // namespace engine

namespace touch {

class KeyBindings;
class OnScreenControls;

// Game pads through SDL's game-controller API, plugged in and out while the game runs. The
// left stick is the on-screen movement stick, the right stick the look pad, the direction pad
// the engine axes "Xbox Dpad X" and "Xbox Dpad Y", and the buttons and triggers hold the
// engine inputs the bindings table gives them ("righttrigger" → "Fire", "start" → "Pause").
//
// While a menu that takes the focus is on screen (FocusNavigator), the direction pad and a
// flick of the left stick move the focus, A taps the focused button and B the menu's cancel
// button; those presses are not the game's ("a" does not jump behind the pause panel).
class GamePads {
 public:
  // Look-pad units a frame at full deflection of the right stick (a finger's 80 pixels).
  static constexpr float lookPerFrame = 8.0f;

  GamePads(engine::Engine& engine, const KeyBindings& bindings);
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Every event of the frame, before the frame is stepped. A stick holds its on-screen axis at
  // its deflection until it moves again.
  void HandleEvent(const SDL_Event& event);

 private:
  void Button(const char* name, bool down);
  void DirectionPad(SDL_GameController* pad, SDL_GameControllerButton pressed);
  void Stick(SDL_GameControllerAxis axis, float value);
  // A left stick pushed past half way moves a menu's focus once per push.
  void Flick(SDL_GameControllerAxis axis, float value);
  void LetGo();

  engine::Input& input;
  OnScreenControls& screen;
  engine::FocusNavigator& menus;
  float stickX = 0.0f;
  float stickY = 0.0f;
  const KeyBindings& bindings;
  std::map<SDL_JoystickID, SDL_GameController*> pads;
};

}  // namespace touch
