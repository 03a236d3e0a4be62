#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/Model.h"

namespace engine {

// A model file that cannot be used; the message names the file and what is wrong with it.
class ModelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a glTF 2.0 model (.gltf with its buffers, or .glb) into the engine's units and axes
// (glTF's +X is the model's left, the engine's right; its colours are linear). Every mesh of
// the default scene is joined into one, coloured by its materials ("tinted": true in a
// material's extras makes it follow the renderer's colour). A model with a skin keeps its
// skeleton, its mesh in bind pose and its animations as clips ("groundSpeed" in an
// animation's extras: metres a second). Throws ModelFileError.
Model ReadModelFile(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
