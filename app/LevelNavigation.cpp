/*
 * Collects geometry from the roots of the whole scene and lets CampaignScene::SwitchedOn decide,
 * object by object, what counts for the level.
 */
#include "app/LevelNavigation.h"

#include "platform/nav/NavMeshSurface.h"

nav::NavGeometry LevelGeometry(const CampaignScene& scene, int level, const nav::NavMeshSurface& surface) {
  return nav::CollectStaticGeometry(scene.roots(), static_cast<std::uint32_t>(surface.layers),
                                    [&](const engine::GameObject& object) { return scene.SwitchedOn(object, level); });
}
