#include "engine/anim/animator_controller.h"

#include <cassert>
#include <string>

#include "engine/core/log.h"

namespace engine {

int AnimatorController::AddState(std::string name, ClipRef clip, std::optional<WrapMode> wrap, float speed) {
  assert(StateIndex(name) < 0 && "AnimatorController::AddState: state names are unique; rename one");
  assert(speed >= 0 && "AnimatorController::AddState: speeds are >= 0");
  AnimatorState& state = states_.emplace_back();
  state.name = std::move(name);
  state.clip = std::move(clip);
  state.wrap = wrap;
  // With asserts compiled out a negative speed becomes 0, so Animator::Advance never moves its
  // playhead by a negative step.
  state.speed = speed < 0 ? 0.0f : speed;
  // Grows in step with states_, because TransitionsFrom indexes it without a range check.
  fromState_.emplace_back();
  if (defaultState_ < 0) defaultState_ = 0;
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
  const int index = Require(name, "SetDefaultState");
  if (index >= 0) defaultState_ = index;
}

int AnimatorController::Require(std::string_view name, const char* what) const {
  const int index = StateIndex(name);
  if (index < 0) {
    // Content is built at start-up, so this shows in every run until the name is fixed.
    Log("ANIM",
        std::string("AnimatorController::") + what + ": no state \"" + std::string(name) +
            "\"; add the state before its transitions",
        LogLevel::Error);
    assert(false && "AnimatorController: a transition or default names a state that was not added");
  }
  return index;
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string trigger,
                                       std::optional<float> exitTime) {
  const int f = Require(from, "AddTransition");
  const int t = Require(to, "AddTransition");
  // Both names are looked up before this test, so with asserts off two unknown names are both
  // logged; the transition is then dropped.
  if (f < 0 || t < 0) return;
  fromState_[static_cast<size_t>(f)].push_back({f, t, std::move(trigger), exitTime});
}

void AnimatorController::AddAnyStateTransition(std::string_view to, std::string trigger,
                                               std::optional<float> exitTime) {
  const int t = Require(to, "AddAnyStateTransition");
  if (t < 0) return;
  // Kept apart from fromState_, as kAnyState is -1 and cannot index it. Animator::Advance tries
  // this list before the current state's own.
  anyState_.push_back({kAnyState, t, std::move(trigger), exitTime});
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

WrapMode AnimatorController::StateWrap(int index) const {
  const AnimatorState& s = State(index);
  if (s.wrap) return *s.wrap;
  return s.clip ? s.clip->DefaultWrapMode() : WrapMode::Once;
}

}  // namespace engine
