/*
 * Plays named states on one or more layers and turns them into a skeleton pose. Update takes
 * transitions, moves clip times and fades on, and only marks the pose stale; CurrentPose evaluates
 * it when asked. Evaluation starts from the rest pose and blends the layers over it in order, each
 * a mix of its current state and the one fading out. The layers are filled by Awake, or by a
 * CrossFade to a controller state that comes earlier. Without a controller the states are mere
 * names with a running time.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SkeletonPose.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

const Registration<Animator> registration("Animator", [](TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controller)
      .Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Method("Play", &Animator::Play)
      .Method("Stop", &Animator::Stop);
});

// A duration of 0 or less gives 0, where fmod by zero would give NaN.
float Wrapped(float time, float duration) { return duration > 0.0f ? std::fmod(time, duration) : 0.0f; }

// The two clips of a blend around `value` (clips sit at their ground speeds) and how far
// towards the second it lies.
struct BlendPick {
  const AnimationClip* low = nullptr;
  const AnimationClip* high = nullptr;
  float toward = 0.0f;
};

// Needs at least one clip, sorted by ground speed. With speeds 0, 2 and 6, a value of 3 passes the
// first pair and lands 0.25 of the way from the second clip to the third. Values outside the range
// give the end clip alone.
BlendPick Pick(const std::vector<const AnimationClip*>& clips, float value) {
  BlendPick pick{clips.front(), clips.front(), 0.0f};
  for (size_t i = 0; i + 1 < clips.size(); ++i) {
    const float from = clips[i]->groundSpeed, to = clips[i + 1]->groundSpeed;
    if (value <= from) return pick;
    pick = {clips[i], clips[i + 1], to > from ? std::min((value - from) / (to - from), 1.0f) : 1.0f};
    if (value < to) return pick;
    pick = {clips[i + 1], clips[i + 1], 0.0f};
  }
  return pick;
}

// Metres the feet cover in one cycle of the clip at its own speed.
float Stride(const AnimationClip& clip) { return clip.groundSpeed * clip.duration; }

// A state's clips found in the model.
std::vector<const AnimationClip*> ClipsOf(const Model* shown, const AnimatorController::State& state) {
  std::vector<const AnimationClip*> clips;
  if (!shown) return clips;
  for (const std::string& name : state.clips) {
    if (const AnimationClip* clip = shown->FindClip(name)) clips.push_back(clip);
  }
  // A blend's clips sit at their ground speeds, slowest first.
  if (!state.blendParameter.empty()) {
    // Pick relies on this order; clips of equal speed keep the order the state lists them in.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const AnimationClip* a, const AnimationClip* b) { return a->groundSpeed < b->groundSpeed; });
  }
  return clips;
}

// A blend state's parameter in the model's own scale: speeds are in the world's metres, the
// clips' in the model's, which a scaled body changes.
float BlendValue(const Animator& animator, const AnimatorController::State& state) {
  const Vector3 scale = animator.transform().lossyScale();
  // The largest axis counts as the size, with a floor against dividing by zero. At scale 2, a
  // parameter of 3 becomes 1.5.
  const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z), 1e-3f});
  return std::max(animator.GetFloat(state.blendParameter), 0.0f) / size;
}

}  // namespace

const Model* Animator::model() const {
  // Only a found model is cached; a failed search is repeated on the next call, so a renderer
  // added later is still picked up.
  if (!cachedModel) {
    const auto* renderer = gameObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (renderer && renderer->mesh && renderer->mesh->skinned()) cachedModel = renderer->mesh;
  }
  return cachedModel;
}

// The first match in layer order wins when layers share a state name. On false, layer and index
// are left unset.
bool Animator::Locate(const std::string& state, int& layer, int& index) const {
  if (!controller) return false;
  for (size_t l = 0; l < controller->layers.size(); ++l) {
    const auto& layerStates = controller->layers[l].states;
    for (size_t s = 0; s < layerStates.size(); ++s) {
      if (layerStates[s].name == state) {
        layer = static_cast<int>(l);
        index = static_cast<int>(s);
        return true;
      }
    }
  }
  return false;
}

bool Animator::Knows(const std::string& state) const {
  int layer, index;
  return Locate(state, layer, index) || std::find(states.begin(), states.end(), state) != states.end();
}

// At most two states blend on a layer: starting a fade during another drops the older outgoing
// state and fades from the current one. With no fade time, or nothing playing yet, the new state
// shows in full at once.
void Animator::Enter(int layer, int state, float fade) {
  LayerState& l = layers[static_cast<size_t>(layer)];
  if (fade > 0.0f && l.current.state >= 0) {
    l.previous = l.current;
    l.fade = 0.0f;
    l.fadeTime = fade;
  } else {
    l.previous = Playing{};
    l.fade = 1.0f;
  }
  l.current = Playing{state, 0.0f, 0.0f};
  if (layer == 0) {
    current = controller->layers[0].states[static_cast<size_t>(state)].name;
    elapsed = 0.0f;
  }
  poseDirty = true;
}

void Animator::CrossFade(const std::string& state, float seconds) {
  if (!Knows(state)) {
    Log("Animator on \"" + gameObject().Path() + "\": no state \"" + state + "\"");
    return;
  }
  isStopped = false;
  int layer, index;
  if (!Locate(state, layer, index)) {
    if (state == current) return;
    current = state;
    elapsed = 0.0f;
    return;
  }
  // When a state is played before waking, the layers are built here so that it can be entered; the
  // later Awake finds them filled and leaves them.
  if (layers.empty()) Awake();
  if (layers[static_cast<size_t>(layer)].current.state == index) return;
  Enter(layer, index, seconds);
}

void Animator::Play(const std::string& state) { CrossFade(state, controller ? controller->playFade : 0.0f); }

void Animator::Stop() { isStopped = true; }

const std::string& Animator::currentState() const { return current; }

bool Animator::IsInState(const std::string& state) const {
  if (state == current) return true;
  for (size_t l = 0; l < layers.size(); ++l) {
    const int index = layers[l].current.state;
    if (index >= 0 && controller->layers[l].states[static_cast<size_t>(index)].name == state) return true;
  }
  return false;
}

float Animator::stateTime() const { return layers.empty() ? elapsed : layers[0].current.time; }

void Animator::Awake() {
  if (controller && layers.empty()) {
    layers.resize(controller->layers.size());
    int defaultLayer = -1, defaultIndex = -1;
    const bool known = !defaultState.empty() && Locate(defaultState, defaultLayer, defaultIndex);
    if (!defaultState.empty() && !known) {
      Log("Animator on \"" + gameObject().Path() + "\": default state \"" + defaultState +
          "\" is not one of its states; starting in \"" + controller->layers[0].states[0].name + "\"");
    }
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
      // FollowTransitions indexes with the current state unchecked, so each layer needs one from
      // the start: its first, except on the default state's layer.
      Enter(l, l == defaultLayer ? defaultIndex : 0, 0.0f);
    }
    // A state played before the object first woke stands.
    return;
  }
  if (!current.empty() || states.empty()) return;
  if (defaultState.empty()) {
    current = states.front();
  } else if (Knows(defaultState)) {
    current = defaultState;
  } else {
    Log("Animator on \"" + gameObject().Path() + "\": default state \"" + defaultState +
        "\" is not one of its states; starting in \"" + states.front() + "\"");
    current = states.front();
  }
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools.find(name);
  return it != bools.end() && it->second;
}

// Takes at most one transition a call, the first in list order whose conditions all hold. A
// finished state's move to its next is tried only when none did.
void Animator::FollowTransitions(int layer) {
  const AnimatorController::Layer& definition = controller->layers[static_cast<size_t>(layer)];
  const LayerState& l = layers[static_cast<size_t>(layer)];
  const AnimatorController::State& state = definition.states[static_cast<size_t>(l.current.state)];
  for (const AnimatorController::Transition& t : definition.transitions) {
    if (t.from != "*" && t.from != state.name) continue;
    // Without a trigger, a transition into the running state would restart it on every update; a
    // triggered one may restart it.
    if (t.trigger.empty() && t.to == state.name) continue;
    if (!t.trigger.empty() && !GetBool(t.trigger)) continue;
    if (!t.boolParameter.empty() && GetBool(t.boolParameter) != t.boolValue) continue;
    if (!t.floatParameter.empty()) {
      const float value = GetFloat(t.floatParameter);
      if (!(value > t.above && value < t.below)) continue;
    }
    // Cleared only after every other condition held, so a trigger that arrives too early stays set
    // for a later update.
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    int target = 0, index = 0;
    for (const auto& candidate : definition.states) {
      if (candidate.name == t.to) target = index;
      ++index;
    }
    Enter(layer, target, t.fade);
    return;
  }
  if (state.once && !state.next.empty()) {
    const Model* shown = model();
    const AnimationClip* clip = shown && !state.clips.empty() ? shown->FindClip(state.clips.front()) : nullptr;
    if (clip && l.current.time >= clip->duration) {
      int index = 0;
      for (const auto& candidate : definition.states) {
        if (candidate.name == state.next) break;
        ++index;
      }
      Enter(layer, index, state.nextFade);
    }
  }
}

void Animator::Advance(Playing& playing, int layer, float seconds) const {
  playing.time += seconds;
  const AnimatorController::State& state =
      controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
  if (state.blendParameter.empty()) return;
  const std::vector<const AnimationClip*> clips = ClipsOf(model(), state);
  if (clips.empty()) return;
  // The feet keep pace with the body: the cycle turns over once for every stride the blended
  // clips cover, strides measured in the body's own scale.
  const float value = BlendValue(*this, state);
  // Clips with ground speeds 2 and 6 and durations 1 and 0.5 have strides 2 and 3. At value 3 the
  // blend is 0.25 and the stride 2.25, so 0.1 seconds move the phase by about 0.133.
  const BlendPick pick = Pick(clips, value);
  // A standing clip has no stride, so the faster clip's is used alone; mixing in zero would
  // shorten the stride and turn the cycle too fast.
  const float stride =
      Stride(*pick.low) > 0.0f ? glm::mix(Stride(*pick.low), Stride(*pick.high), pick.toward) : Stride(*pick.high);
  if (stride <= 0.0f) return;
  playing.phase = Wrapped(playing.phase + seconds * value / stride, 1.0f);
}

bool Animator::Sample(int layer, const Playing& playing, Pose& out) {
  const AnimatorController::State& state =
      controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
  const std::vector<const AnimationClip*> clips = ClipsOf(model(), state);
  if (clips.empty()) return false;
  const auto at = [&](const AnimationClip& clip) {
    if (state.once) return std::min(playing.time, clip.duration);
    // Moving clips of a blend are read at the same share of their length, which keeps their cycles
    // aligned while the mix changes.
    if (!state.blendParameter.empty() && clip.groundSpeed > 0.0f) return playing.phase * clip.duration;
    return Wrapped(playing.time, clip.duration);
  };
  if (state.blendParameter.empty()) {
    SampleClip(*clips.front(), at(*clips.front()), out);
    return true;
  }
  const BlendPick pick = Pick(clips, BlendValue(*this, state));
  SampleClip(*pick.low, at(*pick.low), out);
  if (pick.toward > 0.0f) {
    scratch = out;
    SampleClip(*pick.high, at(*pick.high), scratch);
    BlendPose(out, scratch, pick.toward);
  }
  return true;
}

void Animator::Evaluate() {
  poseDirty = false;
  const Model* shown = model();
  if (!shown) {
    pose.clear();
    return;
  }
  pose = RestPose(*shown);
  if (!controller || layers.empty()) return;
  float fullBody = 0.0f;
  for (size_t l = 0; l < layers.size(); ++l) {
    LayerState& layer = layers[l];
    const AnimatorController::Layer& definition = controller->layers[l];
    // Built on first use, as it needs the model's joints. An unknown joint leaves the mask all
    // zeros but no longer empty, so the log line is not repeated.
    if (layer.mask.empty() && !definition.maskJoint.empty()) {
      layer.mask.assign(shown->joints.size(), 0.0f);
      const int root = shown->FindJoint(definition.maskJoint);
      if (root < 0) Log("Animator on \"" + gameObject().Path() + "\": no joint \"" + definition.maskJoint + "\"");
      for (size_t j = 0; j < shown->joints.size(); ++j) {
        const int parent = shown->joints[j].parent;
        // One forward pass marks the whole subtree only if parents come before their children in
        // the joint list.
        if (static_cast<int>(j) == root || (parent >= 0 && layer.mask[static_cast<size_t>(parent)] > 0.0f)) {
          layer.mask[j] = 1.0f;
        }
      }
    }
    // A state without motion shows the layers below it.
    Pose below = pose;
    Pose output = below;
    if (layer.current.state >= 0 && !Sample(static_cast<int>(l), layer.current, output)) output = below;
    if (layer.fade < 1.0f && layer.previous.state >= 0) {
      layerPose = below;
      if (!Sample(static_cast<int>(l), layer.previous, layerPose)) layerPose = below;
      BlendPose(layerPose, output, layer.fade);
      output = layerPose;
    }
    // The base layer sets fullBody at the end of its own turn, so it must be visited before the
    // layers that yield to it.
    const float weight = l == 0 ? 1.0f : 1.0f - fullBody;
    BlendPose(pose, output, weight, definition.maskJoint.empty() ? nullptr : &layer.mask);
    if (l == 0) {
      const auto isFullBody = [&](const Playing& p) {
        return p.state >= 0 && definition.states[static_cast<size_t>(p.state)].fullBody;
      };
      // A quarter into a fade from an ordinary state to a full-body one this is 0.25, leaving
      // upper layers 0.75; fading the other way it is 0.75, and between two full-body states it
      // stays 1.
      fullBody = (isFullBody(layer.current) ? layer.fade : 0.0f) +
                 (layer.fade < 1.0f && isFullBody(layer.previous) ? 1.0f - layer.fade : 0.0f);
    }
  }
}

const Pose& Animator::CurrentPose() {
  if (poseDirty) Evaluate();
  return pose;
}

void Animator::Update() {
  if (isStopped) return;
  const float seconds = Time::deltaTime() * speed;
  elapsed += seconds;
  if (!controller || layers.empty()) return;
  for (size_t l = 0; l < layers.size(); ++l) {
    LayerState& layer = layers[l];
    // Transitions come first, so a state entered now already advances by this frame's time.
    FollowTransitions(static_cast<int>(l));
    Advance(layer.current, static_cast<int>(l), seconds);
    if (layer.fade < 1.0f) {
      if (layer.previous.state >= 0) Advance(layer.previous, static_cast<int>(l), seconds);
      // Seconds are already scaled by speed, so fades speed up or slow down with it. A fade time
      // of 0.2 gains 0.25 from an update of 0.05 seconds.
      layer.fade = layer.fadeTime > 0.0f ? std::min(layer.fade + seconds / layer.fadeTime, 1.0f) : 1.0f;
    }
  }
  poseDirty = true;
}

}  // namespace engine
