#include "platform/render/UiResources.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/RenderError.h"
#include "platform/render/SpriteArt.h"

namespace render {
namespace {

std::unique_ptr<FontFace> ReadFace(const std::filesystem::path& file) {
  try {
    return std::make_unique<FontFace>(file);
  } catch (const RenderError& error) {
    engine::Log(std::string(error.what()) + "; texts in it are not drawn");
    return nullptr;
  }
}

}  // namespace

UiResources::UiResources(const std::filesystem::path& regularFont, const std::filesystem::path& boldFont)
    : regular(ReadFace(regularFont)), bold(ReadFace(boldFont)) {
  AddBuiltIns();
}

void UiResources::AddBuiltIns() {
  const auto uvOf = [&](const AtlasRegion& region, float inset) {
    return UvRect{texture.Uv(region.x + inset, region.y + inset),
                  texture.Uv(region.x + region.width - inset, region.y + region.height - inset)};
  };
  const std::vector<std::uint8_t> patch(16, 255);
  // Sampled in its middle only, so filtering never reaches the gap around it.
  white = uvOf(*texture.Add(4, 4, patch.data()), 1.5f);
  for (const std::string& name : SpriteNames()) {
    const std::vector<std::uint8_t> pixels = *DrawSprite(name, spriteSize);
    sprites[name] = uvOf(*texture.Add(spriteSize, spriteSize, pixels.data()), 0.0f);
  }
}

void UiResources::BeginFrame() {
  if (!texture.overflowed()) return;
  engine::Log("The UI atlas ran full; it is filled again with the glyphs in use now");
  glyphCaches.clear();
  sprites.clear();
  largeSprites.clear();
  texture.Clear();
  AddBuiltIns();
}

const UvRect* UiResources::Sprite(std::string_view name) const {
  const auto found = sprites.find(name);
  return found == sprites.end() ? nullptr : &found->second;
}

const UvRect* UiResources::Sprite(std::string_view name, int pixels) {
  int size = spriteSize;
  while (size < pixels && size < largestSpriteSize) size *= 2;
  if (size == spriteSize) return Sprite(name);
  const std::pair<std::string, int> key{std::string(name), size};
  if (const auto found = largeSprites.find(key); found != largeSprites.end()) return &found->second;
  const std::optional<std::vector<std::uint8_t>> drawn = DrawSprite(name, size);
  if (!drawn) return nullptr;
  const std::optional<AtlasRegion> region = texture.Add(size, size, drawn->data());
  // A full atlas is filled again next frame; until then the small one serves.
  if (!region) return Sprite(name);
  const UvRect uv{texture.Uv(static_cast<float>(region->x), static_cast<float>(region->y)),
                  texture.Uv(static_cast<float>(region->x + size), static_cast<float>(region->y + size))};
  return &largeSprites.emplace(key, uv).first->second;
}

GlyphCache* UiResources::Glyphs(bool boldFace, int pixelSize) {
  const FontFace* face = boldFace ? bold.get() : regular.get();
  if (!face) return nullptr;
  std::unique_ptr<GlyphCache>& cache = glyphCaches[{boldFace, pixelSize}];
  if (!cache) cache = std::make_unique<GlyphCache>(*face, pixelSize, texture);
  return cache.get();
}

}  // namespace render
