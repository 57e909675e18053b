#include "engine/anim/clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

[[maybe_unused]] bool TakesVector3(TrackProperty p) {
  return p == TrackProperty::LocalPosition || p == TrackProperty::LocalScale || p == TrackProperty::LocalEulerAngles;
}

}  // namespace

void Track::Insert(const Keyframe& key) {
  auto it =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;  // authoring the same time twice means "this value", not a zero-length ramp
  } else {
    keys_.insert(it, key);
  }
  if (property != TrackProperty::LocalRotation) return;
  arcs_.assign(keys_.size() > 0 ? keys_.size() - 1 : 0, Arc{});
  for (size_t i = 0; i + 1 < keys_.size(); ++i) {
    const Vector4& a = keys_[i].value;
    const Vector4& b = keys_[i + 1].value;
    float c = glm::dot(a, b);
    Arc& arc = arcs_[i];
    if (c < 0) {
      c = -c;
      arc.sign = -1;
    }
    // The same cut-off as glm::slerp, so the two agree where both apply.
    if (c > 1.0f - glm::epsilon<float>()) continue;
    arc.angle = std::acos(c);
    arc.invSin = 1.0f / std::sin(arc.angle);
  }
}

Track& Track::Key(float time, float value, bool step) {
  assert((property == TrackProperty::GroupAlpha || property == TrackProperty::Active) &&
         "Track::Key(float): use it for alpha and active tracks; other properties take a vector, quaternion or colour");
  Insert({time, Vector4(value, 0, 0, 0), step});
  return *this;
}

Track& Track::Key(float time, const Vector3& value, bool step) {
  assert(TakesVector3(property) && "Track::Key(Vector3): use it for position, scale and Euler tracks");
  Insert({time, Vector4(value, 0), step});
  return *this;
}

Track& Track::Key(float time, const Quaternion& value, bool step) {
  assert(property == TrackProperty::LocalRotation &&
         "Track::Key(Quaternion): use it for rotation tracks (Euler keys go on a LocalEulerAngles track)");
  // Unit length makes the dot product in Insert the cosine of the angle between two keys, as acos
  // needs.
  Quaternion q = glm::normalize(value);
  Insert({time, Vector4(q.x, q.y, q.z, q.w), step});
  return *this;
}

Track& Track::Key(float time, const engine::Color& value, bool step) {
  assert(property == TrackProperty::Color && "Track::Key(Color): use it for colour tracks");
  Insert({time, Vector4(value.r, value.g, value.b, value.a), step});
  return *this;
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), wrap_(wrap) {}

Track& AnimationClip::AddTrack(std::string path, TrackProperty property) {
  Track& t = tracks_.emplace_back();
  t.path = std::move(path);
  t.property = property;
  return t;
}

void AnimationClip::AddEvent(float time, std::string method, MethodArg arg) {
  AnimationEvent e;
  // An event authored at 1.2 on a clip of length 1 is kept at 1, within reach of the playhead.
  e.time = std::clamp(time, 0.0f, length_);
  e.method = std::move(method);
  e.arg = std::move(arg);
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(it, std::move(e));
}

Vector4 AnimationClip::Evaluate(const Track& track, float time) {
  const std::vector<Keyframe>& keys = track.keys_;
  if (keys.empty()) return Vector4(0);
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  if (a.step || track.property == TrackProperty::Active) return a.value;
  const float u = (time - a.time) / (b.time - a.time);
  if (track.property == TrackProperty::LocalRotation) {
    const Track::Arc& arc = track.arcs_[static_cast<size_t>(next - keys.begin()) - 1];
    if (arc.invSin == 0) return glm::normalize(a.value + (b.value * arc.sign - a.value) * u);
    const float wa = std::sin((1 - u) * arc.angle) * arc.invSin;
    const float wb = std::sin(u * arc.angle) * arc.invSin * arc.sign;
    return a.value * wa + b.value * wb;
  }
  return a.value + (b.value - a.value) * u;
}

}  // namespace engine
