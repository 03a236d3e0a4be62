#pragma once
#include <cstdint>

namespace fps {

// What the soldiers' rays meet: everything solid but the triggers (2), ragdolls (10) and the
// characters (13), so a soldier sees and shoots past its own body and its squad.
inline constexpr std::uint32_t npcRayLayers = ~((1u << 2) | (1u << 10) | (1u << 13));

}  // namespace fps
