#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A file's whole text (empty when nothing could be read from it), or nothing when it cannot be
// opened. Read straight into the text, with no stream buffer between: a scene load reads its
// scene file and every prefab file it places.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace engine
