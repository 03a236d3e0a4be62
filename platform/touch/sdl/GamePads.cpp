/*
 * Turns SDL game-controller events into engine inputs, on-screen axes and menu moves. HandleEvent
 * sorts the events: buttons and triggers end in Button, which looks up the bindings table or hands
 * "a" and "b" to an engaged menu; the direction pad drives both the menu focus and two engine
 * axes; the sticks go to the on-screen controls, and the left one also to the menu as flicks. Open
 * pads are kept by SDL instance id. Unplugging one puts the axes and the listed buttons back to
 * rest.
 */
#include "platform/touch/sdl/GamePads.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/FocusNavigator.h"
#include "platform/touch/KeyBindings.h"
#include "platform/touch/OnScreenControls.h"

namespace touch {
namespace {

// Stick travel below this is the pad's own rest noise.
constexpr float stickRest = 0.12f;
// The part of a trigger's travel from which it counts as a held button: raw 16384 of 32767 is
// pressed, 16383 is not.
constexpr float triggerPressed = 0.5f;
// Stick travel that counts as a push for a menu's focus.
constexpr float stickPush = 0.5f;

// Scales a raw axis value to -1..1. Values outside the rest zone are not rescaled, so the result
// steps from 0 straight to about 0.12: raw 3932 gives 0, raw 3933 gives 0.12003. The clamp is for
// raw -32768, which would land just beyond -1.
float Deflection(Sint16 raw) {
  const float value = raw / 32767.0f;
  return std::fabs(value) < stickRest ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

// Keeps a reference to the bindings table, so the table must outlive this object. If SDL's
// controller subsystem does not start, the reason is logged and construction goes on.
GamePads::GamePads(engine::Engine& engine, const KeyBindings& bindings)
    : input(engine.Service<engine::Input>()),
      screen(engine.Service<OnScreenControls>()),
      menus(engine.Service<engine::FocusNavigator>()),
      bindings(bindings) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) engine::Log(std::string("no game pads: ") + SDL_GetError());
}

GamePads::~GamePads() {
  // Pads are closed while the subsystem they belong to is still running.
  for (const auto& [id, pad] : pads) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // An added event carries a device index, but later events carry the instance id, so the id
        // is asked of the opened pad.
        pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        engine::Log(std::string("game pad connected: ") + SDL_GameControllerName(pad));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto it = pads.find(event.cdevice.which); it != pads.end()) {
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        LetGo();
        engine::Log("game pad disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      // Direction buttons bypass the bindings table. A release is passed on as INVALID: it moves
      // no focus, but the axes are still worked out again.
      if (button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (const auto it = pads.find(event.cbutton.which); it != pads.end()) {
          DirectionPad(it->second, down ? button : SDL_CONTROLLER_BUTTON_INVALID);
        }
      } else if (const char* name = SDL_GameControllerGetStringForButton(button)) {
        Button(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
      if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        Button(axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "lefttrigger" : "righttrigger",
               event.caxis.value / 32767.0f >= triggerPressed);
      } else {
        Stick(axis, Deflection(event.caxis.value));
        Flick(axis, event.caxis.value / 32767.0f);
      }
      break;
    }
    default: break;
  }
}

void GamePads::Button(const char* name, bool down) {
  const std::string_view button = name;
  // Only the press is kept from the game. A release still goes to the bindings, so a button held
  // since before the menu came up is let go.
  if (down && (button == "a" || button == "b") && menus.Engaged()) {
    if (button == "a") {
      menus.Submit();
    } else {
      menus.Cancel();
    }
    return;
  }
  if (const std::string* bound = bindings.InputOfPadButton(name)) input.SetButton(*bound, down);
}

void GamePads::DirectionPad(SDL_GameController* pad, SDL_GameControllerButton pressed) {
  switch (pressed) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: menus.Move({0.0f, -1.0f}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: menus.Move({0.0f, 1.0f}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: menus.Move({-1.0f, 0.0f}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: menus.Move({1.0f, 0.0f}); break;
    default: break;
  }
  // Reads the pad's present state, not the event, so opposite directions cancel and releasing left
  // while right is held gives X = 1. Y is positive upwards here, while the menu moves above count
  // down as positive.
  const auto held = [pad](SDL_GameControllerButton button) { return SDL_GameControllerGetButton(pad, button) ? 1.0f : 0.0f; };
  input.SetAxis("Xbox Dpad X", held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  input.SetAxis("Xbox Dpad Y", held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
}

// SDL counts stick y downwards, so both y axes are negated. A right stick at 0.5 to the right
// gives 0.5 * 8 = 4 look units a frame.
void GamePads::Stick(SDL_GameControllerAxis axis, float value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: screen.HoldAxis("Horizontal", value); break;
    case SDL_CONTROLLER_AXIS_LEFTY: screen.HoldAxis("Vertical", -value); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: screen.HoldAxis("Mouse X", value * lookPerFrame); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: screen.HoldAxis("Mouse Y", -value * lookPerFrame); break;
    default: break;
  }
}

void GamePads::Flick(SDL_GameControllerAxis axis, float value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  float& last = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX : stickY;
  // Only the crossing of half way counts: 0.3 to 0.6 moves the focus, 0.6 to 0.9 does not, and the
  // stick must drop below 0.5 before it can move it again.
  const bool pushed = std::fabs(value) >= stickPush && std::fabs(last) < stickPush;
  last = value;
  if (!pushed) return;
  const float way = value > 0.0f ? 1.0f : -1.0f;
  menus.Move(axis == SDL_CONTROLLER_AXIS_LEFTX ? engine::Vector2(way, 0.0f) : engine::Vector2(0.0f, way));
}

// A pad pulled out mid-move lets go of everything it held.
void GamePads::LetGo() {
  // A pad that is gone sends no more motion events, so its held axes have to be zeroed here.
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) screen.HoldAxis(axis, 0.0f);
  input.SetAxis("Xbox Dpad X", 0.0f);
  input.SetAxis("Xbox Dpad Y", 0.0f);
  for (const char* button : {"a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "leftstick",
                             "rightstick", "lefttrigger", "righttrigger"}) {
    Button(button, false);
  }
}

}  // namespace touch
