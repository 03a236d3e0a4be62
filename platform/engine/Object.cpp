/*
 * Gives each new Object the next instance id, counting from 1.
 */
#include "platform/engine/Object.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId(nextInstanceId++) {}

Object::~Object() = default;

}  // namespace engine
