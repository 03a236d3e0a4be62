#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// The built-in sprites an Image can name, drawn in code as white shapes on transparency
// (a coverage byte a pixel) and tinted by the Image's colour: "star_filled", "star_empty",
// "lock", "crosshair", "hit_marker", "scope_mask", "circle", "ring" and the "icon_*" set (pause,
// play, close, back, settings, sound, music, vibration, grenade, health, cash, reload, jump, aim,
// fire and "icon_gun_0".."icon_gun_5", one per gun of the armory).
const std::vector<std::string>& SpriteNames();

// A square sprite of `size` × `size` pixels, rows top first; nullopt for an unknown name.
std::optional<std::vector<std::uint8_t>> DrawSprite(std::string_view name, int size);

}  // namespace render
