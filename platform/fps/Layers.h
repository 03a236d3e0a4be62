#pragma once
#include <cstdint>

namespace fps {

// The layers the framework gives meaning to (the scene puts objects on them).
inline constexpr int worldLayer = 0;
inline constexpr int triggerLayer = 2;  // pickups, water, mission zones: shots pass through
inline constexpr int playerLayer = 8;   // the player's own colliders: shots and the aim ray ignore them
inline constexpr int ragdollLayer = 10;
inline constexpr int npcLayer = 13;  // non-player characters and the game's targets on them

inline constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

// What a player's shot can hit: everything but the player and the trigger volumes.
inline constexpr std::uint32_t shotLayers = ~(LayerBit(playerLayer) | LayerBit(triggerLayer));

// What the soldiers' rays meet: everything solid but the triggers, ragdolls and the characters,
// so a soldier sees and shoots past its own body and its squad.
inline constexpr std::uint32_t npcRayLayers = ~(LayerBit(triggerLayer) | LayerBit(ragdollLayer) | LayerBit(npcLayer));

}  // namespace fps
