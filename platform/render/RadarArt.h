#pragma once
#include <vector>

#include "platform/engine/ui/Rect.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiResources.h"

namespace minimap {
class MinimapRadar;
}

namespace render {

// The mini-map's triangles in its window rect: the disc, its rim, faint cross-hairs, the
// player's arrow at the centre pointing up, and a dot per marker in range.
void AddRadar(const minimap::MinimapRadar& radar, const engine::Rect& rect, float scale, const UvRect& white,
              std::vector<UiVertex>& vertices);

}  // namespace render
