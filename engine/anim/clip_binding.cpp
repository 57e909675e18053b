#include "engine/anim/clip_binding.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/anim/canvas_group.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::anim_detail {
namespace {

// A loop clip far shorter than a frame would otherwise fire its events thousands of times in
// one advance; past this many whole passes the rest are dropped.
constexpr int kMaxWholePassesPerAdvance = 64;

// Walks one child per path segment: "a/b" looks up "a" under the root, then "b" under that. An
// empty path gives the root itself, and a missing child ends the walk with null.
Object* ResolvePath(Object& root, std::string_view path) {
  Object* o = &root;
  while (o && !path.empty()) {
    const size_t slash = path.find('/');
    o = o->FindChild(path.substr(0, slash)).Get();
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return o;
}

void ReportMissing(const AnimationClip& clip, const Track& track, const Object& root, const char* what) {
  if (track.reported) return;
  // Every track on the same path is skipped for the same reason: one line for all of them.
  for (const Track& t : clip.Tracks()) {
    if (t.path == track.path) t.reported = true;
  }
  Log("ANIM",
      "clip \"" + clip.Name() + "\" on \"" + root.Name() + "\": " + what + " at path \"" + track.path +
          "\"; its tracks are skipped",
      LogLevel::Warn);
}

}  // namespace

void ClipBinding::Bind(Object& root, const AnimationClip& clip) {
  const auto& tracks = clip.Tracks();
  targets_.resize(tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& track = tracks[i];
    Target& t = targets_[i];
    t = Target{};
    Object* o = ResolvePath(root, track.path);
    if (!o) {
      ReportMissing(clip, track, root, "no object");
      continue;
    }
    t.object = o->Self();
    switch (track.property) {
      case TrackProperty::GroupAlpha:
        t.component = o->GetComponent<CanvasGroup>();
        t.sink = Sink::Group;
        if (!t.component.Get()) ReportMissing(clip, track, root, "no CanvasGroup");
        break;
      case TrackProperty::Color:
        if (Handle<Image> image = o->GetComponent<Image>(); image.Get()) {
          t.component = image;
          t.sink = Sink::Image;
        } else if (Handle<Text> text = o->GetComponent<Text>(); text.Get()) {
          t.component = text;
          t.sink = Sink::Text;
        } else {
          ReportMissing(clip, track, root, "no Image or Text");
        }
        break;
      default: t.sink = Sink::Object; break;
    }
  }
  bound_ = true;
}

void ClipBinding::Sample(const AnimationClip& clip, float time) const {
  const auto& tracks = clip.Tracks();
  // Keeps the indexing in range should the clip have another number of tracks than when it was
  // bound.
  const size_t n = std::min(tracks.size(), targets_.size());
  for (size_t i = 0; i < n; ++i) {
    const Target& t = targets_[i];
    if (t.sink == Sink::None) continue;
    Object* o = t.object.Get();
    if (!o) continue;  // destroyed since binding
    const Track& track = tracks[i];
    if (track.Keys().empty()) continue;
    const Vector4 v = AnimationClip::Evaluate(track, time);
    switch (track.property) {
      case TrackProperty::LocalPosition: o->SetLocalPosition(Vector3(v)); break;
      case TrackProperty::LocalScale: o->SetLocalScale(Vector3(v)); break;
      case TrackProperty::LocalRotation: o->SetLocalRotation(Quaternion(v.w, v.x, v.y, v.z)); break;
      case TrackProperty::LocalEulerAngles: o->SetLocalEulerAngles(Vector3(v)); break;
      case TrackProperty::Active: o->SetActive(v.x >= 0.5f); break;
      case TrackProperty::GroupAlpha:
        if (Component* c = t.component.Get()) static_cast<CanvasGroup*>(c)->alpha = v.x;
        break;
      case TrackProperty::Color: {
        Component* c = t.component.Get();
        if (!c) break;
        const Color color(v.x, v.y, v.z, v.w);
        if (t.sink == Sink::Image) {
          static_cast<Image*>(c)->SetColor(color);
        } else {
          static_cast<Text*>(c)->SetColor(color);
        }
        break;
      }
    }
  }
}

void ClipBinding::VisitHandles(HandleVisitor& v) {
  for (Target& t : targets_) {
    v(t.object);
    v(t.component);
  }
}

Step Move(Playhead& head, const AnimationClip& clip, WrapMode wrap, float d) {
  Step s;
  s.from = head.time;
  // Taken and then cleared even when d is 0, so a start's time-0 event falls into one step only.
  s.includeFrom = head.fresh;
  s.serial = head.serial;
  head.fresh = false;
  const float length = clip.Length();
  d = std::max(d, 0.0f);
  if (wrap == WrapMode::Once || length <= 0) {
    // With length 0.25, time 0.2 and d 0.1, end is 0.3: the playhead stops at 0.25 and ended is
    // set. A loop clip of length zero also comes here, which avoids dividing by it, and does not
    // end.
    const float end = head.time + d;
    s.ended = wrap == WrapMode::Once && end >= length;
    s.to = std::min(end, length);
  } else {
    // Double keeps the wrap count exact when the playhead lands on the end.
    const double end = static_cast<double>(head.time) + d;
    // With length 0.5, time 0.4 and d 0.8, end is 1.2: two passes are complete, so wraps is 2 and
    // the new time 0.2.
    const double passes = std::floor(end / length);
    // The cap keeps the cast within int; the time below is worked out from the uncapped passes.
    s.wraps = static_cast<int>(std::min(passes, 1.0e6));
    s.to = s.wraps > 0 ? static_cast<float>(end - passes * length) : static_cast<float>(end);
    if (s.to >= length) {  // rounding left it on the end: that is the start of the next pass
      s.to = 0;
      ++s.wraps;
    }
    // Rounding in the division can count one pass too many and leave a tiny negative time.
    s.to = std::max(s.to, 0.0f);
  }
  head.time = s.to;
  return s;
}

namespace {

bool StillRunning(const Component& self, const Playhead& head, uint32_t serial) {
  return self.IsAlive() && self.IsActiveAndEnabled() && head.serial == serial;
}

void Deliver(const AnimationEvent& e, const AnimationClip& clip, Object& root) {
  int calls = 0;
  // Components added by a receiver are not offered this event; index, since the list may grow.
  const size_t n = root.ComponentsView().size();
  for (size_t i = 0; i < n && i < root.ComponentsView().size(); ++i) {
    Component* c = root.ComponentsView()[i];
    if (!c->IsAlive()) continue;
    const MethodTableBase* table = c->Methods();
    const int index = table ? table->IndexOf(e.method) : -1;
    if (index < 0) continue;
    table->Call(*c, index, e.arg);
    ++calls;
  }
  if (calls == 0 && !e.reported) {
    e.reported = true;
    Log("ANIM",
        "event \"" + e.method + "\" of clip \"" + clip.Name() + "\" on \"" + root.Name() + "\": no component takes it",
        LogLevel::Warn);
  }
}

// Fires the events in [from, to] (includeFrom) or (from, to]. False once the pass must stop.
bool FireRange(const AnimationClip& clip, float from, float to, bool includeFrom, Object& root, const Component& self,
               const Playhead& head, uint32_t serial) {
  const auto& events = clip.Events();
  auto it = includeFrom ? std::lower_bound(events.begin(), events.end(), from,
                                           [](const AnimationEvent& e, float t) { return e.time < t; })
                        : std::upper_bound(events.begin(), events.end(), from,
                                           [](float t, const AnimationEvent& e) { return t < e.time; });
  for (size_t i = static_cast<size_t>(it - events.begin()); i < events.size() && events[i].time <= to; ++i) {
    Deliver(events[i], clip, root);
    if (!StillRunning(self, head, serial)) return false;
  }
  return true;
}

}  // namespace

void FireEvents(const Step& step, const Playhead& head, const AnimationClip& clip, Object& root,
                const Component& self) {
  if (clip.Events().empty()) return;
  if (step.wraps == 0) {
    FireRange(clip, step.from, step.to, step.includeFrom, root, self, head, step.serial);
    return;
  }
  const float length = clip.Length();
  if (!FireRange(clip, step.from, length, step.includeFrom, root, self, head, step.serial)) return;
  // The last wrap leads into the partial pass below, hence the minus one: going from 0.8 to 0.3 in
  // a clip of length 1 with wraps 2 fires (0.8, 1], [0, 1], then [0, 0.3].
  const int whole = std::min(step.wraps - 1, kMaxWholePassesPerAdvance);
  for (int k = 0; k < whole; ++k) {
    if (!FireRange(clip, 0, length, true, root, self, head, step.serial)) return;
  }
  // Runs even when the step ends at 0, so a time-0 event fires now; the next step starts after 0
  // and does not repeat it.
  FireRange(clip, 0, step.to, true, root, self, head, step.serial);
}

}  // namespace engine::anim_detail
