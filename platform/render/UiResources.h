#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Math.h"
#include "platform/render/Atlas.h"
#include "platform/render/FontFace.h"
#include "platform/render/GlyphCache.h"

namespace render {

struct UvRect {
  engine::Vector2 uv0{0.0f};
  engine::Vector2 uv1{0.0f};
};

// What the UI draws from: one atlas holding the built-in sprites, a white patch for plain
// rects, and the glyphs of the regular and bold faces at each size in use. Sprites and glyphs
// are drawn into the atlas the first time they are asked for.
class UiResources {
 public:
  static constexpr int atlasSize = 2048;
  static constexpr int spriteSize = 96;

  // A face that cannot be read is reported in the log; texts in it are then not drawn.
  UiResources(const std::filesystem::path& regularFont, const std::filesystem::path& boldFont);

  // After a frame that found the atlas full (sizes change with the window): empties it and
  // fills it again with what is asked for from now on.
  void BeginFrame();

  Atlas& atlas() { return texture; }
  // nullptr for a name that is not a built-in sprite.
  // Made on first use.
  const UvRect* Sprite(std::string_view name);
  // The sprite drawn for showing `pixels` wide, so a large one stays crisp: the built-in size,
  // or one baked at a larger size on first use (at most largestSpriteSize).
  const UvRect* Sprite(std::string_view name, int pixels);
  static constexpr int largestSpriteSize = 4 * spriteSize;
  const UvRect& White() const { return white; }
  // nullptr when that face could not be read.
  GlyphCache* Glyphs(bool bold, int pixelSize);

 private:
  void AddWhite();
  UvRect UvOf(const AtlasRegion& region, float inset) const;

  Atlas texture{atlasSize};
  std::unique_ptr<FontFace> regular;
  std::unique_ptr<FontFace> bold;
  UvRect white;
  std::map<std::string, UvRect, std::less<>> sprites;
  std::map<std::pair<std::string, int>, UvRect, std::less<>> largeSprites;
  std::map<std::pair<bool, int>, std::unique_ptr<GlyphCache>> glyphCaches;
};

}  // namespace render
