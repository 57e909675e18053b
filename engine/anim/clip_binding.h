// What ClipPlayer and Animator share: a clip bound to the object that plays it (each track's
// target resolved once, not every frame) and a playhead that moves through the clip and fires
// the events it passes.
// A ClipBinding owns handles to the targets only; the clip is the caller's. Playheads own their
// time. Lifetime: members of the playing component, rebuilt (not copied) in a copy.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/pool_allocator.h"

namespace engine {
class Object;
}

namespace engine::anim_detail {

class ClipBinding {
 public:
  ClipBinding() = default;
  // Bindings point into the source's tree: a copy binds afresh on its first sample.
  ClipBinding(const ClipBinding&) {}
  ClipBinding& operator=(const ClipBinding&) {
    Invalidate();
    return *this;
  }
  ClipBinding(ClipBinding&&) = default;
  ClipBinding& operator=(ClipBinding&&) = default;

  // Resolves every track's path from `root`. A missing object or component is logged once per
  // clip and path (the clip remembers) and its tracks are skipped. Reuses its storage.
  void Bind(Object& root, const AnimationClip& clip);
  bool IsBound() const { return bound_; }
  // The next sample binds again: the tree may have changed since (OnEnable, a restart).
  void Invalidate() { bound_ = false; }
  // Room for a clip of `tracks` tracks, so binding it later does not allocate.
  void Reserve(size_t tracks) { targets_.reserve(tracks); }
  // Writes every bound track's value at `time`.
  void Sample(const AnimationClip& clip, float time) const;
  void VisitHandles(HandleVisitor& v);

 private:
  enum class Sink : uint8_t { None, Object, Group, Image, Text };
  struct Target {
    Handle<Object> object;
    Handle<Component> component;  // the CanvasGroup, Image or Text a track writes
    Sink sink = Sink::None;
  };
  PooledVector<Target> targets_;  // one per track, in track order; from the block pool
  bool bound_ = false;
};

struct Playhead {
  float time = 0;       // clip-local, in [0, length]
  bool fresh = true;    // the next advance is a start's first: an event at time 0 fires
  uint32_t serial = 0;  // bumped by every restart, so an event that restarts ends the old pass

  void Restart() {
    time = 0;
    fresh = true;
    ++serial;
  }
};

// One advance of a playhead: where it went and which stretches of the clip it crossed.
struct Step {
  float from = 0;            // the time before
  float to = 0;              // the time after (wrapped for loops)
  bool includeFrom = false;  // a start's first advance: [from, ...] rather than (from, ...]
  int wraps = 0;             // loop only: times the playhead crossed the end
  bool ended = false;        // once only: reached the end on this advance
  uint32_t serial = 0;
};

// Moves the playhead by d >= 0 clip seconds: loop clips wrap, once clips stop at the length.
Step Move(Playhead& head, const AnimationClip& clip, WrapMode wrap, float d);

// Fires the events the step crossed, to `root`'s components by name in component order:
// (from, to] without a wrap, else (from, length], then [0, length] for each whole pass, then
// [0, to]. Stops early when `self` stops being active and enabled or the playhead restarts.
void FireEvents(const Step& step, const Playhead& head, const AnimationClip& clip, Object& root, const Component& self);

}  // namespace engine::anim_detail
