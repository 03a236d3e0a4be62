#pragma once
#include "platform/engine/Model.h"

namespace engine {

// A coarser copy of a static mesh for drawing it small on screen: its corners snapped together
// on a grid of `cell` metres (each to the average of the corners in its cell), triangles whose
// corners fall into fewer than three cells left out. Corners keep apart by their facing and
// colour, so flat faces stay flat and colours do not run into each other.
MeshData ClusterVertices(const MeshData& mesh, float cell);

}  // namespace engine
