#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// On a backup wave's root: the scene's waves are shared by all its levels, so a wave cannot be
// placed where a level's alarm will sound. When the wave is sent (its root switched on), this
// moves `rallyPoint` to where the latest camera alarm was raised and, once the soldiers below
// it have started, alerts each of them to that place: they run there ready to fight, and the
// rally point, which their rounds lead to, keeps them there when they calm down. With no alarm
// raised the point stays where the scene put it.
class BackupRally : public engine::Component {
 public:
  engine::Handle<engine::GameObject> rallyPoint;

  void OnEnable() override;
  void Update() override;

 private:
  bool alerted = false;
};
