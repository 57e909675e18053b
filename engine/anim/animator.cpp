#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

Animator::Animator(const Animator& other)
    : ComponentT(other), unscaledTime(other.unscaledTime), controller_(other.controller_) {
  if (controller_) bindings_.resize(static_cast<size_t>(controller_->StateCount()));
  MakeRoom();
}

void Animator::SetController(ControllerRef controller) {
  controller_ = std::move(controller);
  bindings_.clear();
  state_ = -1;
  if (!controller_) return;
  bindings_.resize(static_cast<size_t>(controller_->StateCount()));
  MakeRoom();
  if (awake_ && controller_->DefaultState() >= 0) Enter(controller_->DefaultState());
}

void Animator::Awake() {
  awake_ = true;
  anim_detail::EnsureObserver();
  // The first activation is an activation too: triggers set on the sleeping object are dropped.
  triggers_.clear();
  if (controller_ && static_cast<int>(bindings_.size()) != controller_->StateCount()) {
    bindings_.resize(static_cast<size_t>(controller_->StateCount()));
  }
  MakeRoom();
  if (controller_ && controller_->DefaultState() >= 0) Enter(controller_->DefaultState());
}

void Animator::MakeRoom() {
  // Entering a state binds its clip and a trigger waits in a list: both get their room here, as
  // the animator comes into play, rather than in the running frame of the first entry or trigger.
  triggers_.reserve(kTriggerRoom);
  if (!controller_) return;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const AnimatorState& s = controller_->State(static_cast<int>(i));
    if (s.clip) bindings_[i].Reserve(s.clip->Tracks().size());
  }
}

bool Animator::ResetOwed() const {
  if (!resetOwed_) return false;
  const Object* o = OwnerHandle().Get();
  return o && o->ActiveInHierarchy();
}

void Animator::Settle() {
  if (!ResetOwed()) return;
  resetOwed_ = false;
  triggers_.clear();
  if (controller_ && controller_->DefaultState() >= 0) Enter(controller_->DefaultState());
}

void Animator::SetTrigger(std::string_view name) {
  Settle();
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  Settle();
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  if (ResetOwed()) return false;
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(std::string_view state) {
  Settle();
  const int index = controller_ ? controller_->StateIndex(state) : -1;
  if (index < 0) {
    Log("ANIM", "Animator on \"" + GetObject().Name() + "\": Play: no state \"" + std::string(state) + "\"",
        LogLevel::Warn);
    return;
  }
  Enter(index);
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  if (!controller_) return kNone;
  const int s = ResetOwed() ? controller_->DefaultState() : state_;
  return s < 0 ? kNone : controller_->State(s).name;
}

bool Animator::IsInState(std::string_view name) const {
  if (!controller_) return false;
  const int s = ResetOwed() ? controller_->DefaultState() : state_;
  return s >= 0 && controller_->State(s).name == name;
}

float Animator::StateTime() const { return ResetOwed() ? 0.0f : static_cast<float>(elapsed_); }

float Animator::NormalizedTime() const {
  if (ResetOwed()) return 0.0f;
  return Normalized();
}

float Animator::Normalized() const {
  if (!controller_ || state_ < 0) return 0.0f;
  const AnimatorState& s = controller_->State(state_);
  if (!s.clip || s.clip->Length() <= 0) return 1.0f;  // nothing to play: already done
  return static_cast<float>(elapsed_ / s.clip->Length());
}

void Animator::Enter(int state) {
  state_ = state;
  head_.Restart();
  elapsed_ = 0;
  ++entries_;
  const AnimatorState& s = controller_->State(state);
  if (!s.clip) return;
  anim_detail::ClipBinding& binding = bindings_[static_cast<size_t>(state)];
  // Bound at every entry: entries are rare and the tree may have changed since the last one.
  binding.Bind(GetObject(), *s.clip);
  binding.Sample(*s.clip, 0);
}

bool Animator::TakeTransition(const AnimatorTransition& t) {
  auto trigger = triggers_.end();
  if (!t.trigger.empty()) {
    trigger = std::find(triggers_.begin(), triggers_.end(), t.trigger);
    if (trigger == triggers_.end()) return false;
  }
  if (t.exitTime && Normalized() < *t.exitTime) return false;
  if (trigger != triggers_.end()) triggers_.erase(trigger);
  Enter(t.to);
  return true;
}

void Animator::Advance() {
  Settle();
  if (!controller_ || state_ < 0) return;
  const float dt = unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  if (dt <= 0) return;  // a scaled animator stands still while the game is paused
  // Held here so an event that swaps the controller cannot free the clip mid-pass.
  const ControllerRef controller = controller_;
  const int s = state_;
  const uint32_t entry = entries_;
  const AnimatorState& state = controller->State(s);
  const float d = dt * state.speed;
  if (state.clip) {
    const AnimationClip& clip = *state.clip;
    const WrapMode wrap = controller->StateWrap(s);
    Object& root = GetObject();
    anim_detail::ClipBinding& binding = bindings_[static_cast<size_t>(s)];
    if (!binding.IsBound()) binding.Bind(root, clip);
    const anim_detail::Step step = anim_detail::Move(head_, clip, wrap, d);
    elapsed_ = wrap == WrapMode::Once ? std::min(elapsed_ + d, static_cast<double>(clip.Length())) : elapsed_ + d;
    binding.Sample(clip, head_.time);
    anim_detail::FireEvents(step, head_, clip, root, *this);
    // An event that deactivated, disabled or re-entered this animator has had the last word.
    if (!IsAlive() || !IsActiveAndEnabled() || entries_ != entry) return;
  } else {
    elapsed_ += d;
  }
  for (const AnimatorTransition& t : controller->AnyStateTransitions()) {
    if (t.to == s) continue;  // any-state transitions never re-enter the current state
    if (TakeTransition(t)) return;
  }
  for (const AnimatorTransition& t : controller->TransitionsFrom(s)) {
    if (TakeTransition(t)) return;
  }
}

void Animator::OnAnimEnable() {
  for (anim_detail::ClipBinding& b : bindings_) b.Invalidate();
  Settle();
}

void Animator::OnAnimDisable() {
  const Object* o = OwnerHandle().Get();
  if (o && !o->ActiveInHierarchy()) resetOwed_ = true;
}

void Animator::OnObjectDeactivated() {
  if (awake_) resetOwed_ = true;
}

void Animator::OnObjectActivated() { Settle(); }

void Animator::VisitHandles(HandleVisitor& v) {
  for (anim_detail::ClipBinding& b : bindings_) b.VisitHandles(v);
}

}  // namespace engine
