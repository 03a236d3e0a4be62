#pragma once
#include "app/CampaignScene.h"
#include "platform/nav/NavGeometry.h"

namespace nav {
class NavMeshSurface;
}

// What a level's navigation mesh is built from when it is played: the static colliders on the
// surface's layers that are switched on while that level is.
nav::NavGeometry LevelGeometry(const CampaignScene& scene, int level, const nav::NavMeshSurface& surface);
