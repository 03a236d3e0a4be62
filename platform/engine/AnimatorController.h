#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/FrameSystem.h"

namespace engine {

class Engine;

// How an animator plays a model's clips: layers of named states and the transitions between
// them, read from content/animators/NAME.json. The first layer moves the whole body; each
// later one overrides the joints of its mask (a joint and everything below it) while it is in
// a state with motion, so a soldier aims and fires with his arms while his legs walk.
struct AnimatorController {
  // What a state plays: one clip, or a blend of clips by a parameter's value (each clip sits
  // at its ground speed), or nothing (the layers below show through).
  struct State {
    std::string name;
    std::vector<std::string> clips;
    std::string blendParameter;
    // Played once and held at its end (or followed by `next`), instead of looping.
    bool once = false;
    std::string next;
    float nextFade = 0.15f;
    // While it plays, the layers above give way (a death).
    bool fullBody = false;
  };
  // Leaves `from` ("*": any state) for `to` when the condition holds: a trigger is set (and
  // is then used up), a bool has a value, or a float is above or below a value.
  struct Transition {
    std::string from, to;
    std::string trigger;
    std::string boolParameter;
    bool boolValue = true;
    std::string floatParameter;
    float above = -INFINITY, below = INFINITY;
    float fade = 0.2f;
  };
  struct Layer {
    std::string name;
    // Empty: every joint.
    std::string maskJoint;
    std::vector<State> states;
    std::vector<Transition> transitions;
  };

  std::string name;
  std::vector<Layer> layers;
  // The fade of a state started by Play.
  float playFade = 0.2f;
};

// Throws std::runtime_error naming what is wrong.
AnimatorController ReadAnimatorController(const Json& json, const std::string& name);

// The controllers of the content folder's animators/, each read the first time it is named.
class AnimatorControllerLibrary : public FrameSystem {
 public:
  explicit AnimatorControllerLibrary(Engine& engine);
  static AnimatorControllerLibrary& current();
  // nullptr for a name without a file; throws std::runtime_error for a file that cannot be used.
  const AnimatorController* Find(std::string_view name);

 private:
  std::filesystem::path folder;
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> loaded;
};

// A controller field is written as its name, or null for none.
template <>
struct FieldCodec<const AnimatorController*> {
  static void Read(const AnimatorController*& field, const Json& json, LoadContext& context);
  static Json Write(const AnimatorController* field, SaveContext&);
};

}  // namespace engine
