/*
 * Checks that a picture is complete, then hands it to stb as four-channel PNG data.
 */
#include "platform/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include "platform/engine/Log.h"

namespace render {

bool WriteScreenshotPng(const PixelImage& image, const std::filesystem::path& file) {
  const auto expected = static_cast<size_t>(image.width) * image.height * 4;
  // The size tests are needed beside the byte count: an empty 0 by 0 image expects 0 bytes and
  // would pass that check.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    engine::Log("Screenshot " + file.string() + " not written: there is no frame to write");
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    engine::Log("Screenshot " + file.string() + " cannot be written (does the folder exist and is it writable?)");
    return false;
  }
  return true;
}

}  // namespace render
