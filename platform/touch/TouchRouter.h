#pragma once
#include <optional>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace engine {
class EventSystem;
}

namespace touch {

// Sends each finger where it went down, for as long as it stays down:
// - over a widget: to the UI's pointer dispatch, which presses, holds and taps the widget;
// - elsewhere on the left half: a floating movement stick, centred where the finger landed;
// - elsewhere on the right half: the look pad, which reports the finger's movement per frame.
// The mouse is one more finger while its button is held. Points arrive in window pixels with
// the window's size and are routed in reference pixels, so a stick feels the same on every
// screen.
class TouchRouter {
 public:
  // The finger distance of a full stick deflection, in reference pixels.
  static constexpr float stickRadius = 110.0f;
  // Reference pixels of look-pad movement per unit of look value: a drag of 10 pixels in a
  // frame reads as 1.
  static constexpr float lookPixelsPerUnit = 10.0f;
  // The pointer id of the mouse; fingers use any other.
  static constexpr int mousePointerId = -1;

  explicit TouchRouter(engine::EventSystem& ui);

  void FingerDown(int fingerId, engine::Vector2 windowPoint, engine::Vector2 windowSize);
  void FingerMove(int fingerId, engine::Vector2 windowPoint, engine::Vector2 windowSize);
  void FingerUp(int fingerId, engine::Vector2 windowPoint, engine::Vector2 windowSize);

  void MouseButton(bool down, engine::Vector2 windowPoint, engine::Vector2 windowSize);
  // Movement with the button up touches nothing.
  void MouseMove(engine::Vector2 windowPoint, engine::Vector2 windowSize);

  // Point 1 of the frame: the look-pad movement gathered since the last frame becomes this
  // frame's.
  void BeginFrame();

  // A finger holds the stick.
  bool stickHeld() const { return stickFinger.has_value(); }
  // Where the stick finger went down, in reference pixels.
  engine::Vector2 stickCentre() const { return centre; }
  // The stick's deflection, of length 1 at most; x right, y up (forward).
  engine::Vector2 stick() const { return deflection; }
  // A finger held the look pad in this frame, or moved it before lifting.
  bool lookDriven() const { return lookDrivenThisFrame; }
  // The look pad's movement in this frame in look units; x right, y up.
  engine::Vector2 look() const { return frameLook; }

 private:
  enum class Route { Ui, Stick, Look, Ignored };
  struct Finger {
    Route route = Route::Ignored;
    engine::Vector2 last{0.0f, 0.0f};  // reference pixels
  };

  Route RouteFor(engine::Vector2 point) const;
  void Follow(Finger& finger, engine::Vector2 point);
  void Release(int fingerId);

  engine::EventSystem& ui;
  std::unordered_map<int, Finger> fingers;
  std::optional<int> stickFinger;
  std::optional<int> lookFinger;
  engine::Vector2 centre{0.0f, 0.0f};
  engine::Vector2 deflection{0.0f, 0.0f};
  engine::Vector2 pendingLook{0.0f, 0.0f};  // reference pixels, y down
  engine::Vector2 frameLook{0.0f, 0.0f};
  bool lookDrivenThisFrame = false;
};

}  // namespace touch
