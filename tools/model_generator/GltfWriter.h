#pragma once
#include <filesystem>

#include "tools/model_generator/ModelSpec.h"

namespace models {

// Write a model as a glTF 2.0 file (FILE.gltf and FILE.bin beside it), in glTF's axes (+X to
// the model's left) and linear colours. Throw std::runtime_error when a file cannot be written.

// One node per part under a root node named after the model; parts of one shape share one
// mesh's geometry, with a mesh per shape and material.
void WriteProp(const PropSpec& prop, const std::filesystem::path& file);
// One skinned mesh (a primitive per material; curved parts coarsely tessellated), the joints as a node tree, each clip an
// animation with its ground speed in the animation's extras.
void WriteFigure(const FigureSpec& figure, const std::filesystem::path& file);

}  // namespace models
