// AnimationClip: a shareable, read-only-once-built asset — a length, keyed tracks and named
// events. A track drives one property of the object that plays it or of a descendant named by a
// "/"-joined path ("" is the object itself).
// Owns its tracks, keys and events. It does not know who plays it: bindings to objects and the
// playhead live in ClipPlayer and Animator. Lifetime: built by content/ at start-up, then held by
// std::shared_ptr<const AnimationClip> by every player (templates and copies share one).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class WrapMode { Loop, Once };

enum class TrackProperty {
  LocalPosition,     // Vector3, linear
  LocalScale,        // Vector3, linear
  LocalRotation,     // Quaternion keys, slerp along the shorter arc
  LocalEulerAngles,  // degrees, linear per axis, then converted: a 0 -> 360 key pair turns a full circle
  GroupAlpha,        // CanvasGroup::alpha on the target, linear
  Active,            // the target's own active flag; always stepped
  Color,             // the target's Image colour, else its Text colour; linear per channel
};

struct Keyframe {
  float time = 0;
  // Position, scale, Euler: xyz. Rotation: quaternion x, y, z, w. Alpha, active: x. Colour: rgba.
  Vector4 value{0, 0, 0, 0};
  // Holds this value until the next key instead of blending towards it.
  bool step = false;
};

class Track {
 public:
  std::string path;
  TrackProperty property = TrackProperty::LocalPosition;

  // Keys are inserted in time order; a key at an existing time replaces it.
  Track& Key(float time, float value, bool step = false);                 // alpha, active
  Track& Key(float time, const Vector3& value, bool step = false);        // position, scale, Euler
  Track& Key(float time, const Quaternion& value, bool step = false);     // rotation
  Track& Key(float time, const engine::Color& value, bool step = false);  // colour
  const std::vector<Keyframe>& Keys() const { return keys_; }

  // Set once a missing target has been logged, so a shared clip reports each path once per run
  // rather than once per frame or per copy.
  mutable bool reported = false;

 private:
  friend class AnimationClip;
  // Rotation only: each segment's arc, worked out once when keys are added rather than with an
  // acos per bone per frame.
  struct Arc {
    float angle = 0;
    float invSin = 0;  // 0: the keys are so close that a normalised lerp is exact enough
    float sign = 1;    // -1 flips the later key so the blend takes the shorter way round
  };
  void Insert(const Keyframe& key);

  std::vector<Keyframe> keys_;  // sorted by time
  std::vector<Arc> arcs_;       // arcs_[i] joins keys_[i] and keys_[i + 1]
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  MethodArg arg;
  mutable bool reported = false;  // "no receiver" logged once, like a missing track target
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Loop);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  // The mode a player starts from; ClipPlayer::SetWrapMode overrides it per player.
  WrapMode DefaultWrapMode() const { return wrap_; }

  // The reference stays valid while the clip lives (tracks never move), so builders may hold
  // several at once.
  Track& AddTrack(std::string path, TrackProperty property);
  // Events keep time order; equal times keep the order they were added in.
  void AddEvent(float time, std::string method, MethodArg arg = {});

  const std::deque<Track>& Tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }

  // The track's value at `time`: the first key's before it, the last key's after it. Rotation
  // comes back as a quaternion (x, y, z, w).
  static Vector4 Evaluate(const Track& track, float time);

 private:
  std::string name_;
  float length_;
  WrapMode wrap_;
  std::deque<Track> tracks_;
  std::vector<AnimationEvent> events_;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
