#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Input;
}

namespace fps {

// The player's input for this frame, as one flat record that the framework's player,
// movement, camera, weapons and rack read every frame. Something on the player object fills
// it before they read it (put that component first on the player object): the game's own input
// component derives from this record; EngineInputSource fills it from the engine's inputs so
// the framework can be played and tested alone.
//
// Fields are public and have no accessors; each keeps its value until its writer changes it.
// "Press" fields are true in the one frame of a press; "Hold" fields while held.
class InputRecord : public engine::Component {
 public:
  bool autoShoot = false;
  bool fireHold = false;
  bool firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  bool deadzonePress = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool moveHold = false;
  bool movePress = false;
  bool throwHold = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  // Weapon change: the rack selects the next weapon while above 0, the previous while below.
  float mouseWheel = 0.0f;
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  float moveXButton = 0.0f;
  float moveYButton = 0.0f;
  float deadzone = 0.15f;
  engine::Vector2 moveInput{0.0f};
  engine::Vector2 lookInput{0.0f};
  // Movement in [-1, 1]: x sideways (right positive), y forward.
  float moveX = 0.0f;
  float moveY = 0.0f;
  // Look input of this frame (degrees per unit are the look controller's business).
  float lookX = 0.0f;
  float lookY = 0.0f;
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
  bool xbdpLstate = false;
  bool xbdpRstate = false;
  bool xbdpUstate = false;
  bool xbdpDstate = false;

  // "Select Weapon N" pressed this frame, N from 0 to 9.
  bool SelectWeaponPress(int number) const;

  // A stick's dead zone: nothing inside `deadzone`, and from its edge to full deflection the
  // length grows from 0 to 1 in the stick's direction.
  static engine::Vector2 DeadZone(engine::Vector2 stick, float deadzone);

 protected:
  // What every component that fills the record from the engine's inputs reads alike: the
  // direction keys into their holds and moveXButton / moveYButton (0 when both ways are held);
  // the direction pad ("Xbox Dpad X", "Xbox Dpad Y") into its holds, first-frame presses and
  // latches (a side let go keeps the press it showed); and the buttons that only keys and pad
  // buttons drive (touch::input_names::held and ::pressed).
  void ReadDirectionKeys(const engine::Input& input);
  void ReadDirectionPad(const engine::Input& input);
  void ReadKeyButtons(const engine::Input& input);
};

}  // namespace fps
