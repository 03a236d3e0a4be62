#pragma once

// The engine's named buttons that keys and game-pad buttons drive for the player, grouped as
// the player's input record reads them. A bindings table may bind any of them
// (KeyBindings::InputNames).
namespace touch::input_names {

inline constexpr const char* movement[] = {"Forward", "Back", "Left", "Right"};
// Read with their held states ("Fire Mode" pressed, "Use" also pressed and released).
inline constexpr const char* held[] = {"Fire Mode", "Lean Left", "Lean Right", "Use", "Throw Grenade"};
// Read as pressed in this frame only, in the order the record lists their fields.
inline constexpr const char* pressed[] = {"Melee Attack",
                                          "Toggle Flashlight",
                                          "Drop Weapon",
                                          "Bullet Time",
                                          "Toggle Deadzone Aiming",
                                          "Help",
                                          "Main Menu",
                                          "Pause",
                                          "Select Next Weapon",
                                          "Select Previous Weapon",
                                          "Select Next Grenade",
                                          "Select Weapon 1",
                                          "Select Weapon 2",
                                          "Select Weapon 3",
                                          "Select Weapon 4",
                                          "Select Weapon 5",
                                          "Select Weapon 6",
                                          "Select Weapon 7",
                                          "Select Weapon 8",
                                          "Select Weapon 9",
                                          "Select Weapon 0"};
// Held like the on-screen buttons of the same names; "Walk" holds the framework's own input
// source out of its sprint.
inline constexpr const char* alongsideTheScreen[] = {"Jump",   "Fire",   "Aim",  "Reload", "Weapon Change",
                                                     "Crouch", "Sprint", "Walk"};

}  // namespace touch::input_names
