// The animation phase: the list of clip players and animators that advance each frame, the hook
// that runs them in frame phase 7, and the world observer that resets animators when their
// object becomes active.
// Owns the list (creation order, kept by the components' OnEnable/OnDisable, so the frame does
// not allocate) and nothing else: components own their clips' bindings and playheads. It does
// not advance particles; they have the next slot of phase 7. Lifetime: process-wide; Install() may
// be called any number of times (tests clear the frame hooks between cases and install again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/component.h"

namespace engine {

class Animation {
 public:
  // Sets the frame's clip slot (phase 7, before particles) to AdvanceAll(); again changes nothing.
  static void Install();
  // Advances every ClipPlayer and Animator that is started, enabled and on an object active in
  // hierarchy, in creation order. Ones enabled during the walk wait for the next frame.
  static void AdvanceAll();
  // How many are listed (enabled on active objects), for tests and benchmarks.
  static size_t ListedCount();
};

namespace anim_detail {

// The common base of ClipPlayer and Animator: listing, start tracking and the activation
// notices. Derived types get OnAnimEnable/OnAnimDisable instead of OnEnable/OnDisable so a
// subclass cannot forget to keep the list right.
class Animated : public Component {
 public:
  Animated() = default;
  // A copy is not listed and not started, like any fresh component.
  Animated(const Animated& other) : Component(other) {}

  void OnEnable() final;
  void OnDisable() final;
  void Start() final;
  void OnDestroy() final;

  virtual void Advance() = 0;
  bool Started() const { return started_; }

  // From the world observer, for every component of an object whose activity in hierarchy
  // changed, enabled or not.
  virtual void OnObjectActivated() {}
  virtual void OnObjectDeactivated() {}

 protected:
  virtual void OnAnimEnable() {}
  virtual void OnAnimDisable() {}

 private:
  friend class Registry;
  static constexpr size_t kNotListed = std::numeric_limits<size_t>::max();
  static constexpr size_t kPending = kNotListed - 1;
  size_t listIndex_ = kNotListed;
  bool started_ = false;
};

// Registers the observer that delivers OnObjectActivated/Deactivated (once per process).
void EnsureObserver();

}  // namespace anim_detail
}  // namespace engine
