#pragma once
#include <memory>
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace engine {

// JSON text (comments allowed) parsed, or the parse kept from the last time the same file held
// exactly this text: a level loaded again reads its scene and prefab files, but parses only
// what changed. Throws Json::parse_error as Json::parse does. Main thread only.
std::shared_ptr<const Json> ParsedJson(const std::string& file, std::string text);

}  // namespace engine
