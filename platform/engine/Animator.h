#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Model.h"

namespace engine {

struct AnimatorController;
class SkinnedMeshRenderer;

// Plays a skinned model's clips through a controller (content/animators): states with
// crossfades, parameters that behaviours set each frame, a blend of standing, walking and
// running by speed whose playback follows the speed the body moves at, and layers that
// override the upper body. Time runs on game time times `speed`, so animations hold while the
// game is paused; a stopped or disabled animator holds its pose.
//
// The model is the one shown by the SkinnedMeshRenderer on this object or below it. Without a
// controller the animator only keeps the name of its current state (`states`).
class Animator : public Component {
 public:
  const AnimatorController* controller = nullptr;
  // States known without a controller.
  std::vector<std::string> states;
  // The state on waking; empty means the first state (of the first layer).
  std::string defaultState;
  float speed = 1.0f;

  // Crossfades the state's layer to a known state (over the controller's play fade),
  // restarting its time; playing the current state keeps it going. Resumes a stopped
  // animator. An unknown name is logged with the object and changes nothing.
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float seconds);
  // Holds the pose as it is until the next Play.
  void Stop();
  bool stopped() const { return isStopped; }
  // The first layer's state.
  const std::string& currentState() const;
  // Whether any layer is in the state.
  bool IsInState(const std::string& state) const;
  // Seconds in the first layer's state, scaled by speed.
  float stateTime() const;

  // Named parameters that behaviours set each frame (a soldier's "Speed", "Aiming",
  // "Crouch") and that the transitions and blends read. An unset parameter reads 0 / false.
  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools[name] = value; }
  bool GetBool(const std::string& name) const;
  // Set until a transition uses it, or until ResetTrigger (a "Fire" or "Hit").
  void SetTrigger(const std::string& name) { bools[name] = true; }
  void ResetTrigger(const std::string& name) { bools[name] = false; }

  // The skeleton's pose now (the rest pose without a model or clips).
  const Pose& CurrentPose();
  const Model* model() const;

  void Awake() override;
  void Update() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;
    // Blends: where in their cycle the clips are, 0 to 1.
    float phase = 0.0f;
  };
  struct LayerState {
    Playing current, previous;
    float fade = 0.0f, fadeTime = 0.0f;
    std::vector<float> mask;
  };

  bool Knows(const std::string& state) const;
  // Layer and state index of a state name; false when no layer has it.
  bool Locate(const std::string& state, int& layer, int& index) const;
  void Enter(int layer, int state, float fade);
  void FollowTransitions(int layer);
  void Advance(Playing& playing, int layer, float seconds) const;
  // The layer's pose for one playing state into `pose`; false for a state without motion.
  bool Sample(int layer, const Playing& playing, Pose& pose);
  void Evaluate();

  std::string current;
  float elapsed = 0.0f;
  bool isStopped = false;
  std::unordered_map<std::string, float> floats;
  std::unordered_map<std::string, bool> bools;
  std::vector<LayerState> layers;
  mutable const Model* cachedModel = nullptr;
  Pose pose, scratch, layerPose;
  bool poseDirty = true;
};

}  // namespace engine
