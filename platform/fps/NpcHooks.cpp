/*
 * Keeps one shared hook slot, created empty on first use.
 */
#include "platform/fps/NpcHooks.h"

namespace fps {

NpcHooks& npcHooks() {
  static NpcHooks slots;
  return slots;
}

}  // namespace fps
