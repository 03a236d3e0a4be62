// A game pad on a menu: the left stick moves the focus, A taps and B goes back, and those presses
// are not the game's; without a menu on screen A is the game's "Jump" again.
#ifdef FPS_HAS_FRONTEND
#include <SDL2/SDL.h>

#include "platform/engine/Input.h"
#include "platform/engine/ui/FocusNavigator.h"
#include "platform/touch/KeyBindings.h"
#include "platform/touch/sdl/GamePads.h"
#include "tests/engine/ui/UiTestSupport.h"

using Calls = std::vector<std::string>;

namespace {

// Two buttons in one focus group, Play at y 300 and Back at y 500. A click reaches the recorder as
// Take with 1 for Play and 2 for Back, so the calls tell which button was used. The group names
// Back as its cancel button.
constexpr const char* menuScene = R"({"objects": [
  {"id": "rec", "name": "Recorder", "components": [{"type": "UiRecorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Menu", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "FocusGroup", "cancelButton": "back"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 300], "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "rec", "method": "Take", "argument": 1}]}]},
      {"id": "back", "name": "Back", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 500], "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "rec", "method": "Take", "argument": 2}]}]}
    ]}
  ]}]})";

SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}

// Scales -1 to 1 onto SDL's 16-bit axis range, so 0.3 becomes 9830. Positive values mean the stick
// is pulled down.
SDL_Event LeftStickY(float value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  event.caxis.value = static_cast<Sint16>(value * 32767.0f);
  return event;
}

class GamePadMenuTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    Load(menuScene);
    Step();
  }
  // The step between the two events lets one frame see the button held. No step follows the
  // release.
  void Press(SDL_GameControllerButton button) {
    pads.HandleEvent(PadButton(button, true));
    Step();
    pads.HandleEvent(PadButton(button, false));
  }
  bool Jumping() { return engine->Service<engine::Input>().GetButton("Jump"); }
  std::string Focused() {
    engine::Selectable* focused = engine->Service<engine::FocusNavigator>().focused();
    return focused ? focused->gameObject().name : "nothing";
  }

  // Declared before `pads`, which is built from it. Both pad buttons carry a game action here, so
  // a press that leaked past the menu could show up as "Jump".
  touch::KeyBindings bindings =
      touch::KeyBindings::Parse(nlohmann::json::parse(R"({"keys": {}, "pad": {"a": "Jump", "b": "Crouch"}})"), "test");
  touch::GamePads pads{*engine, bindings};
};

}  // namespace

TEST_F(GamePadMenuTest, OnAMenuTheStickMovesTheFocusAndATapsWithoutJumping) {
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Focused(), "Play") << "the first press shows the focus";
  // 0.3 is too small to count, 0.8 moves the focus, 1.0 is still the same push, and 0.0 lets the
  // stick go so that the next push counts again.
  for (float y : {0.3f, 0.8f, 1.0f, 0.0f}) pads.HandleEvent(LeftStickY(y));
  EXPECT_EQ(Focused(), "Back") << "one push past half way, one step";
  pads.HandleEvent(LeftStickY(-0.9f));
  EXPECT_EQ(Focused(), "Play");
  Press(SDL_CONTROLLER_BUTTON_A);
  Press(SDL_CONTROLLER_BUTTON_B);
  // The first A only showed the focus, so it left no call. The second one clicked Play, and B
  // clicked Back although the focus was on Play.
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 2"}));
  EXPECT_FALSE(Jumping());
}

TEST_F(GamePadMenuTest, WithNoMenuOnScreenAIsTheGamesJump) {
  Object("Canvas/Menu").SetActive(false);
  // A frame runs with the menu hidden before A is pressed, so the press meets a screen without a
  // focus group.
  Step();
  pads.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Step();
  EXPECT_TRUE(Jumping());
  pads.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
  Step();
  EXPECT_FALSE(Jumping());
  EXPECT_TRUE(calls().empty());
}
#endif
