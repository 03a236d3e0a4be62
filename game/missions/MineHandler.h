#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace fps {
class ExplosiveProp;
}

// On a land mine's defuse zone (tag "DeactivateMine", a sphere trigger), a child of the mine's
// root, which carries the mine's ExplosiveProp; the blast zone (tag "MineBlast") is another
// child of that root. A completed hold in the defuse zone defuses the mine: its sound, its light
// and blast zone off, its explosive gone (damage can no longer set it off), the defuse zone gone.
// A mine that goes off instead (shot, or caught in a blast) takes its light and both zones with
// it, so nobody dies on, or defuses, a crater.
class MineHandler : public engine::Component {
 public:
  engine::Handle<engine::GameObject> mineLight;
  engine::Handle<engine::GameObject> blastTrigger;
  std::shared_ptr<const engine::AudioClip> mineDefuseAudio;

  void OnMineDeactivationCall();

  void Start() override;
  // Before the step's trigger reports: a mine gone off since the last step has no zones left.
  void FixedUpdate() override;

 private:
  engine::Handle<fps::ExplosiveProp> explosive;
};
