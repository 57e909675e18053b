#include "engine/anim/clip_player.h"

#include <cassert>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

ClipPlayer::ClipPlayer(const ClipPlayer& other) : ComponentT(other) {
  for (const Entry& e : other.entries_) {
    Entry& copy = entries_.emplace_back();
    copy.clip = e.clip;
    copy.speed = e.speed;
    copy.wrap = e.wrap;
    // The copy's room to bind the clip comes with the copy (see OnAnimEnable).
    if (copy.clip) copy.binding.Reserve(copy.clip->Tracks().size());
  }
}

void ClipPlayer::AddClip(ClipRef clip) {
  if (!clip) {
    Log("ANIM", "ClipPlayer on \"" + GetObject().Name() + "\": AddClip with no clip", LogLevel::Warn);
    return;
  }
  for (Entry& e : entries_) {
    if (e.clip->Name() != clip->Name()) continue;
    e.clip = std::move(clip);
    e.wrap = e.clip->DefaultWrapMode();
    e.playing = false;
    e.endedFrame = -1;
    e.head.Restart();
    e.binding.Invalidate();
    return;
  }
  Entry& e = entries_.emplace_back();
  e.wrap = clip->DefaultWrapMode();
  e.clip = std::move(clip);
}

bool ClipPlayer::HasClip(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.clip->Name() == name) return true;
  }
  return false;
}

ClipPlayer::Entry* ClipPlayer::Find(std::string_view name, const char* operation) {
  return const_cast<Entry*>(static_cast<const ClipPlayer*>(this)->Find(name, operation));
}

const ClipPlayer::Entry* ClipPlayer::Find(std::string_view name, const char* operation) const {
  for (const Entry& e : entries_) {
    if (e.clip->Name() == name) return &e;
  }
  Log("ANIM",
      std::string("ClipPlayer on \"") + GetObject().Name() + "\": " + operation + ": no clip \"" + std::string(name) +
          "\"",
      LogLevel::Warn);
  return nullptr;
}

bool ClipPlayer::Playing(const Entry& e) { return e.playing || e.endedFrame == engine::Time::FrameCount(); }

float ClipPlayer::Length(std::string_view name) const {
  const Entry* e = Find(name, "Length");
  return e ? e->clip->Length() : 0.0f;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
  assert(speed >= 0 && "ClipPlayer::SetSpeed: speeds are >= 0; play a clip keyed the other way to reverse");
  if (Entry* e = Find(name, "SetSpeed")) e->speed = speed < 0 ? 0.0f : speed;
}

void ClipPlayer::SetWrapMode(std::string_view name, WrapMode mode) {
  if (Entry* e = Find(name, "SetWrapMode")) e->wrap = mode;
}

void ClipPlayer::Rewind(std::string_view name) {
  if (Entry* e = Find(name, "Rewind")) e->head.Restart();
}

bool ClipPlayer::IsPlaying() const {
  for (const Entry& e : entries_) {
    if (Playing(e)) return true;
  }
  return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const Entry* e = Find(name, "IsPlaying");
  return e && Playing(*e);
}

void ClipPlayer::Stop() {
  for (Entry& e : entries_) {
    e.playing = false;
    e.endedFrame = -1;
  }
}

void ClipPlayer::Play(std::string_view name) {
  Entry* target = Find(name, "Play");
  if (!target) return;
  for (Entry& e : entries_) {
    if (&e == target) continue;
    e.playing = false;
    e.endedFrame = -1;
  }
  // A once clip that ended this frame is over even though it still reads playing: play it again.
  if (target->playing) return;
  target->playing = true;
  target->endedFrame = -1;
  target->head.Restart();
  target->binding.Invalidate();
}

float ClipPlayer::ClipTime(std::string_view name) const {
  const Entry* e = Find(name, "ClipTime");
  return e ? e->head.time : 0.0f;
}

void ClipPlayer::OnAnimEnable() {
  // The tree may have changed while it was off. Room for every clip's binding is made now, as
  // the player comes into play, rather than in the running frame that first plays the clip.
  for (Entry& e : entries_) {
    e.binding.Invalidate();
    if (e.clip) e.binding.Reserve(e.clip->Tracks().size());
  }
}

void ClipPlayer::Advance() {
  const float dt = engine::Time::DeltaTime();
  if (dt <= 0) return;  // paused: clip players stand still
  Object& root = GetObject();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.playing) continue;
    // Held here so an event replacing the clip (AddClip) cannot free it mid-pass.
    const ClipRef clip = e.clip;
    if (!e.binding.IsBound()) e.binding.Bind(root, *clip);
    const anim_detail::Step step = anim_detail::Move(e.head, *clip, e.wrap, dt * e.speed);
    e.binding.Sample(*clip, e.head.time);
    if (step.ended) {
      // Marked before the events, so an end event that calls Play restarts the clip.
      e.playing = false;
      e.endedFrame = engine::Time::FrameCount();
    }
    anim_detail::FireEvents(step, e.head, *clip, root, *this);
    if (!IsAlive() || !IsActiveAndEnabled()) return;
  }
}

void ClipPlayer::VisitHandles(HandleVisitor& v) {
  for (Entry& e : entries_) e.binding.VisitHandles(v);
}

}  // namespace engine
