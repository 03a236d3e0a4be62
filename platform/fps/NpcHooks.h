#pragma once
#include <functional>

namespace fps {

// The hook slot of the framework's soldiers (NpcBrain, NpcGun): while `frozen` says so, the
// travel-to-point step does nothing, the stop points of the attack, patrol, turn-towards, shoot
// and stand-watch routines skip their stop, and the gun does not fire. Filled once by the game.
struct NpcHooks {
  std::function<bool()> frozen;
};
NpcHooks& npcHooks();

}  // namespace fps
