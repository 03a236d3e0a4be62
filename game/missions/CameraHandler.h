#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// On a security camera's hit collider (tag "Camera", the non-player-character layer): the first
// shot that hits it wrecks it in a shower of sparks and silences the alarm siren. A running alarm
// count of the camera goes on to its end.
class CameraHandler : public engine::Component {
 public:
  engine::Handle<engine::GameObject> originalCamera;
  engine::Handle<engine::GameObject> destroyedCamera;

  void DestroyCamera();
};
