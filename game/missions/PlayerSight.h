#pragma once

namespace engine {
class GameObject;
}

// How the level's enemies find and see the player.
namespace player_sight {

// The player's body: the first object tagged "Player", or null.
engine::GameObject* TaggedPlayer();

// Whether `viewer`, with its eyes `eyeHeight` above its feet, sees the player's chest within
// `range` metres. Walls, props and vehicles block the view; characters, ragdolls and trigger
// volumes do not, nor the player's own colliders.
bool Sees(const engine::GameObject& viewer, float eyeHeight, const engine::GameObject& player, float range);

}  // namespace player_sight
