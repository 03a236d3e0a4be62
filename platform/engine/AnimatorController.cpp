/*
 * Turns a controller's JSON into an AnimatorController and hands it out by name. Reading runs from
 * the controller down through its layers to their states and transitions, and the first mistake
 * throws a std::runtime_error whose text says where it is. The library loads a controller when it
 * is first asked for and keeps it, so later requests for that name get the same object. The field
 * codec stores a controller pointer as its name and resolves it through the library again on
 * reading.
 */
#include "platform/engine/AnimatorController.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// An absent optional key and an empty text both come back as "", which callers take as "not
// given". A key holding null counts as present and throws. The contains check must come before
// json[key], since reading an absent key of a const Json is undefined.
std::string TextOf(const Json& json, const char* key, const std::string& where, bool required = false) {
  if (!json.contains(key)) {
    if (required) throw std::runtime_error(where + ": no \"" + key + "\"");
    return {};
  }
  if (!json[key].is_string()) throw std::runtime_error(where + ": \"" + key + "\" is not a text");
  return json[key].get<std::string>();
}

// Callers pass the field's own default as `fallback`, so the defaults stay in the struct. Integers
// are accepted as well as fractions.
float NumberOf(const Json& json, const char* key, float fallback, const std::string& where) {
  if (!json.contains(key)) return fallback;
  if (!json[key].is_number()) throw std::runtime_error(where + ": \"" + key + "\" is not a number");
  return json[key].get<float>();
}

bool FlagOf(const Json& json, const char* key, bool fallback, const std::string& where) {
  if (!json.contains(key)) return fallback;
  if (!json[key].is_boolean()) throw std::runtime_error(where + ": \"" + key + "\" is not true or false");
  return json[key].get<bool>();
}

// A state with neither "clip" nor "blend" is accepted and has no clips. "clips" is read only
// alongside "blend", and its order is kept.
AnimatorController::State ReadState(const Json& json, const std::string& where) {
  AnimatorController::State state;
  state.name = TextOf(json, "name", where, true);
  const std::string at = where + ", state \"" + state.name + "\"";
  if (json.contains("clip")) state.clips.push_back(TextOf(json, "clip", at));
  if (json.contains("blend")) {
    state.blendParameter = TextOf(json, "blend", at);
    if (!json.contains("clips") || !json["clips"].is_array() || json["clips"].empty()) {
      throw std::runtime_error(at + ": a blend needs a list of \"clips\"");
    }
    for (const Json& clip : json["clips"]) {
      if (!clip.is_string()) throw std::runtime_error(at + ": \"clips\" holds something other than a name");
      state.clips.push_back(clip.get<std::string>());
    }
  }
  state.once = FlagOf(json, "once", false, at);
  // Only stored here: the state it names may come later in the list, so the caller checks it once
  // the whole layer is read.
  state.next = TextOf(json, "next", at);
  state.nextFade = NumberOf(json, "nextFade", state.nextFade, at);
  state.fullBody = FlagOf(json, "fullBody", false, at);
  return state;
}

AnimatorController::Transition ReadTransition(const Json& json, const std::string& where) {
  AnimatorController::Transition transition;
  transition.from = TextOf(json, "from", where, true);
  transition.to = TextOf(json, "to", where, true);
  const std::string at = where + ", transition to \"" + transition.to + "\"";
  transition.trigger = TextOf(json, "trigger", at);
  transition.boolParameter = TextOf(json, "bool", at);
  // Without "is" the flag is wanted true: "bool": "Aiming" alone gives boolValue true.
  transition.boolValue = FlagOf(json, "is", true, at);
  transition.floatParameter = TextOf(json, "float", at);
  transition.above = NumberOf(json, "above", transition.above, at);
  transition.below = NumberOf(json, "below", transition.below, at);
  transition.fade = NumberOf(json, "fade", transition.fade, at);
  // "above" and "below" are limits for the "float" parameter and are no condition by themselves: a
  // transition with just "above": 0.5 is refused here.
  if (transition.trigger.empty() && transition.boolParameter.empty() && transition.floatParameter.empty()) {
    throw std::runtime_error(at + ": no condition (\"trigger\", \"bool\" or \"float\")");
  }
  return transition;
}

}  // namespace

// Errors thrown here don't know the file; Find puts its path in front.
AnimatorController ReadAnimatorController(const Json& json, const std::string& name) {
  AnimatorController controller;
  controller.name = name;
  if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array() || json["layers"].empty()) {
    throw std::runtime_error("a controller needs a list of \"layers\"");
  }
  controller.playFade = NumberOf(json, "playFade", controller.playFade, "the controller");
  for (const Json& entry : json["layers"]) {
    AnimatorController::Layer layer;
    layer.name = TextOf(entry, "name", "a layer", true);
    const std::string where = "layer \"" + layer.name + "\"";
    layer.maskJoint = TextOf(entry, "mask", where);
    if (!entry.contains("states") || !entry["states"].is_array() || entry["states"].empty()) {
      throw std::runtime_error(where + ": no \"states\"");
    }
    // Names are unique within one layer only; two layers may each have an "Idle".
    std::set<std::string> names;
    for (const Json& state : entry["states"]) {
      layer.states.push_back(ReadState(state, where));
      if (!names.insert(layer.states.back().name).second) {
        throw std::runtime_error(where + ": two states named \"" + layer.states.back().name + "\"");
      }
    }
    // A second pass, so that "next" can name a state further down or the state itself.
    for (const AnimatorController::State& state : layer.states) {
      if (!state.next.empty() && !names.contains(state.next)) {
        throw std::runtime_error(where + ", state \"" + state.name + "\": no state \"" + state.next + "\" to go on to");
      }
    }
    if (entry.contains("transitions")) {
      for (const Json& transition : entry["transitions"]) {
        layer.transitions.push_back(ReadTransition(transition, where));
        const AnimatorController::Transition& t = layer.transitions.back();
        // "*" stands for no single state, so it skips the lookup.
        for (const std::string& end : {t.from, t.to}) {
          if (end != "*" && !names.contains(end)) throw std::runtime_error(where + ": a transition names no state \"" + end + "\"");
        }
      }
    }
    controller.layers.push_back(std::move(layer));
  }
  return controller;
}

AnimatorControllerLibrary::AnimatorControllerLibrary(Engine& engine)
    : folder(engine.options().contentFolder / "animators") {}

AnimatorControllerLibrary& AnimatorControllerLibrary::current() {
  return Engine::current().Service<AnimatorControllerLibrary>();
}

// Returns null when the file can't be opened and throws when its content is bad. Neither outcome
// is stored, so the next call tries the file again. A returned pointer stays good while the
// library keeps its entry, because each controller has its own heap allocation that doesn't move
// as `loaded` grows.
const AnimatorController* AnimatorControllerLibrary::Find(std::string_view name) {
  if (const auto found = loaded.find(name); found != loaded.end()) return found->second.get();
  const std::filesystem::path file = folder / (std::string(name) + ".json");
  std::ifstream in(file);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The last two arguments make the parser throw on bad syntax and let the files contain
    // comments.
    const Json json = Json::parse(text.str(), nullptr, true, true);
    auto controller = std::make_unique<AnimatorController>(ReadAnimatorController(json, std::string(name)));
    return loaded.emplace(std::string(name), std::move(controller)).first->second.get();
  } catch (const std::exception& failure) {
    throw std::runtime_error(file.string() + ": " + failure.what());
  }
}

void FieldCodec<const AnimatorController*>::Read(const AnimatorController*& field, const Json& json,
                                                  LoadContext& context) {
  // Find's failures are turned into FieldError, which also names the controller asked for; a
  // missing file, null from Find, gets its own message.
  ReadEntryField(field, json, context, [](const std::string& name) {
    const AnimatorController* controller = nullptr;
    try {
      controller = AnimatorControllerLibrary::current().Find(name);
    } catch (const std::runtime_error& failure) {
      throw FieldError("controller \"" + name + "\": " + failure.what());
    }
    if (!controller) throw FieldError("no animator controller \"" + name + "\" in content/animators");
    return controller;
  });
}

Json FieldCodec<const AnimatorController*>::Write(const AnimatorController* field, SaveContext&) {
  // The name is the one Find was given, the file name without ".json", so reading it back finds
  // the same file.
  return field ? Json(field->name) : Json(nullptr);
}

}  // namespace engine
