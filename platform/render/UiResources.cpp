/*
 * Fills one atlas on demand and hands out pointers to the places of what it holds. A request looks
 * in the map for its kind first; on a miss the item is drawn or its cache made, and kept there.
 * The pointers lead into those maps, so they hold only until BeginFrame empties them after an
 * overflow. BeginFrame therefore belongs before the frame's first request, never between a request
 * and the use of its result.
 */
#include "platform/render/UiResources.h"

#include <optional>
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
  AddWhite();
}

// Moves each edge inwards by `inset` texels: a region 4 wide at x = 10 with an inset of 1.5 spans
// 11.5 to 12.5.
UvRect UiResources::UvOf(const AtlasRegion& region, float inset) const {
  return UvRect{texture.Uv(region.x + inset, region.y + inset),
                texture.Uv(region.x + region.width - inset, region.y + region.height - inset)};
}

// Needs room for the patch; both callers run it while the atlas is empty.
void UiResources::AddWhite() {
  const std::vector<std::uint8_t> patch(16, 255);
  // Sampled in its middle only, so filtering never reaches the gap around it.
  white = UvOf(*texture.Add(4, 4, patch.data()), 1.5f);
}

void UiResources::BeginFrame() {
  if (!texture.overflowed()) return;
  engine::Log("The UI atlas ran full; it is filled again with the sprites and glyphs in use now");
  // The cached places refer to texels that Clear gives up, so the caches must go together with the
  // atlas, and the white patch must be put back before anything is drawn.
  glyphCaches.clear();
  sprites.clear();
  largeSprites.clear();
  texture.Clear();
  AddWhite();
}

const UvRect* UiResources::Sprite(std::string_view name) {
  // Map entries stay where they are when others are added, so earlier pointers survive later
  // requests. Failures are not stored: an unknown name is tried again at each call.
  if (const auto found = sprites.find(name); found != sprites.end()) return &found->second;
  const std::optional<std::vector<std::uint8_t>> pixels = DrawSprite(name, spriteSize);
  if (!pixels) return nullptr;
  const std::optional<AtlasRegion> region = texture.Add(spriteSize, spriteSize, pixels->data());
  // A full atlas is filled again at the next frame; until then the sprite shows as a plain rect.
  if (!region) return nullptr;
  return &sprites.emplace(std::string(name), UvOf(*region, 0.0f)).first->second;
}

const UvRect* UiResources::Sprite(std::string_view name, int pixels) {
  // Doubling keeps the number of baked sizes small: 96 pixels stay at 96, 100 give 192, and 500
  // stop at the limit of 384, which is then stretched.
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
  // The lookup inserts an empty pointer for a new face and size, and the reference lets the next
  // line fill it in place.
  std::unique_ptr<GlyphCache>& cache = glyphCaches[{boldFace, pixelSize}];
  if (!cache) cache = std::make_unique<GlyphCache>(*face, pixelSize, texture);
  return cache.get();
}

}  // namespace render
