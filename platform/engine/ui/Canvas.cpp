/*
 * Supplies the drawing and hit order of the UI: InDrawOrder sorts the live canvases and
 * VisibleGraphics walks the tree of one canvas, both back to front, so a hit test reads the two
 * lists in reverse.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/CanvasScaling.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
namespace {

const Registration<Canvas> registration("Canvas", [](TypeBuilder<Canvas>& type) {
  type.Field("sortingOrder", &Canvas::sortingOrder);
});

void CollectVisible(const GameObject& object, std::vector<Graphic*>& out) {
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->isActiveAndEnabled()) out.push_back(graphic);
  }
  for (const GameObject* child : object.children()) {
    // A child carrying a Canvas is skipped with its subtree, or its graphics would be listed under
    // both canvases.
    if (child->activeInHierarchy() && !child->GetComponent<Canvas>()) CollectVisible(*child, out);
  }
}

}  // namespace

Rect Canvas::ReferenceRect() {
  const Vector2 size = CanvasScaling::CanvasSize(Screen::size());
  return Rect{0.0f, 0.0f, size.x, size.y};
}

std::vector<Graphic*> Canvas::VisibleGraphics() const {
  std::vector<Graphic*> graphics;
  if (isActiveAndEnabled()) CollectVisible(gameObject(), graphics);
  return graphics;
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
  std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
  // Canvases arrive in creation order and the stable sort keeps it among equals: orders 0, 1, 0
  // give first, third, second.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace engine
