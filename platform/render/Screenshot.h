#pragma once
#include <filesystem>

#include "platform/render/PixelImage.h"

namespace render {

// Writes the picture as a PNG file. A file that cannot be written is reported in the log,
// naming the path, and gives false.
bool WriteScreenshotPng(const PixelImage& image, const std::filesystem::path& file);

}  // namespace render
