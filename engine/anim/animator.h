// Animator: runs an AnimatorController on its object — one current state playing its clip,
// triggers the game sets ("TriOpen", "TriClose") and the transitions they and exit times take.
// Every dialog and panel has one, and so does the main camera.
// Owns its run-time state: the current state, its time, the trigger set and the bindings of the
// states' clips. The controller and clips are shared assets. Lifetime: a component; a copy gets
// the controller and `unscaledTime` and starts in the default state with no triggers.
//
// When its object becomes active in hierarchy it returns to the default state at time 0 with
// every trigger cleared. The return happens at the start of that activation, so a trigger set or
// a state played by any OnEnable of the same activation survives it; enabling the component
// alone resets nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/pool_allocator.h"

namespace engine {

class Animator : public ComponentT<Animator, anim_detail::Animated> {
 public:
  Animator() = default;
  Animator(const Animator& other);
  const char* TypeName() const override { return "Animator"; }

  // Enters the default state (at once when awake, else when it wakes).
  void SetController(ControllerRef controller);
  const ControllerRef& Controller() const { return controller_; }

  // A trigger stays set until a transition consumes it or it is reset, also while disabled.
  // Setting it twice before it is consumed counts once.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Enters the state at time 0 now (sampled at once); unknown: logged, nothing changes.
  void Play(std::string_view state);
  bool IsInState(std::string_view name) const;
  // "" without a controller.
  const std::string& CurrentStateName() const;
  // Seconds in the current state (loops keep counting; once states stop at the length).
  float StateTime() const;
  // StateTime / length (an empty state reads 1); what exit times compare against.
  float NormalizedTime() const;

  // Advance on unscaled dt: runs while the game is paused (resume count-down, pause dialogs).
  bool unscaledTime = false;

  void Awake() override;
  void Advance() override;
  void VisitHandles(HandleVisitor& v) override;
  void OnObjectActivated() override;
  void OnObjectDeactivated() override;

 protected:
  void OnAnimEnable() override;
  void OnAnimDisable() override;

 private:
  void Enter(int state);
  // Room for every state's clip binding and for the waiting triggers (see kTriggerRoom).
  void MakeRoom();
  // Applies a return to the default state owed since the object was deactivated, once the object
  // is active again.
  void Settle();
  bool ResetOwed() const;
  bool TakeTransition(const AnimatorTransition& t);
  float Normalized() const;

  // Triggers set and not yet taken; a controller rarely has more than a handful, so this many
  // wait without the list growing in a frame.
  static constexpr size_t kTriggerRoom = 8;

  ControllerRef controller_;
  // From the block pool, and sized when the animator is copied: a copy made in a frame (a panel,
  // a new menu's characters) takes the room of one destroyed before it.
  PooledVector<std::string> triggers_;
  PooledVector<anim_detail::ClipBinding> bindings_;  // per state
  anim_detail::Playhead head_;
  double elapsed_ = 0;  // unwrapped state time, for exit times
  int state_ = -1;
  uint32_t entries_ = 0;  // bumped by every entry, so an event that changes state ends the advance
  bool awake_ = false;
  bool resetOwed_ = false;
};

}  // namespace engine
