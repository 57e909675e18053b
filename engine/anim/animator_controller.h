// AnimatorController: the authored state machine an Animator runs — states (a clip, a speed, a
// wrap mode), a default state and transitions from one state or from any state, each gated by an
// optional trigger and an optional normalised exit time.
// Owns the states and transitions; holds its clips shared. It has no run-time state (the
// current state, time and triggers are the Animator's), so one controller serves every copy of a
// dialog. Lifetime: built by content/, then held by std::shared_ptr<const AnimatorController>.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  ClipRef clip;                  // none: an empty state that samples nothing (a dialog's "Idle")
  float speed = 1;               // >= 0
  std::optional<WrapMode> wrap;  // unset: the clip's own (once for an empty state)
};

struct AnimatorTransition {
  int from = -1;  // kAnyState or a state index
  int to = 0;
  std::string trigger;            // empty: no trigger needed
  std::optional<float> exitTime;  // normalised time of `from` at or past which it may leave
};

class AnimatorController {
 public:
  static constexpr int kAnyState = -1;

  // The first state added is the default until SetDefaultState names another. Names are unique
  // (a repeat asserts). No clip: an empty state. Returns the state's index.
  int AddState(std::string name, ClipRef clip = {}, std::optional<WrapMode> wrap = {}, float speed = 1);
  void SetDefaultState(std::string_view name);
  // Authoring errors (unknown state names) assert with the name to fix.
  void AddTransition(std::string_view from, std::string_view to, std::string trigger = {},
                     std::optional<float> exitTime = {});
  void AddAnyStateTransition(std::string_view to, std::string trigger = {}, std::optional<float> exitTime = {});

  int StateIndex(std::string_view name) const;  // -1 when unknown
  int StateCount() const { return static_cast<int>(states_.size()); }
  const AnimatorState& State(int index) const { return states_[static_cast<size_t>(index)]; }
  WrapMode StateWrap(int index) const;
  int DefaultState() const { return defaultState_; }
  // In authored order.
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }
  const std::vector<AnimatorTransition>& TransitionsFrom(int state) const {
    return fromState_[static_cast<size_t>(state)];
  }

 private:
  int Require(std::string_view name, const char* what) const;

  std::vector<AnimatorState> states_;
  std::vector<std::vector<AnimatorTransition>> fromState_;  // per state
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = -1;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
