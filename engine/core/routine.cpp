// Routine scheduling: resume in start order; a routine stopped while it runs is destroyed as soon
// as it suspends.
#include "engine/core/routine.h"

#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

// Keeps started coroutines in one list and resumes those whose wait is over. Start takes the frame
// out of its Routine and runs it to its first suspension; each co_await leaves its wake condition
// in the promise, where Due reads it before RunOnce resumes. Stopping or finishing destroys the
// frame but leaves an entry with an empty handle, which Compact removes after the pass, so indices
// hold while Resume walks the list.
void Routine::promise_type::unhandled_exception() {
  Log("CORE", "a routine threw; routines must not throw", LogLevel::Error);
  std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  if (seconds <= 0) {
    p.wait = Routine::WaitKind::Frame;
    // The next frame's number, so a second pass within this frame would not resume it.
    p.wakeFrame = Time::FrameCount() + 1;
  } else {
    p.wait = Routine::WaitKind::Seconds;
    // Counted from the frame's beginning, not from this moment: in a frame that began at 10.0, a
    // wait of 0.5 is due once now reaches 10.5.
    p.wakeTime = Time::TimeSinceStart() + seconds;
  }
}

void WaitFrame::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::WaitKind::Frame;
  p.wakeFrame = Time::FrameCount() + 1;
}

void WaitFor::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::WaitKind::Waitable;
  // Only the address is kept, so the target must outlive the wait.
  p.waitable = &target;
}

Routines& Routines::Get() {
  static Routines routines;
  return routines;
}

uint32_t Routines::Start(Component& owner, Routine routine) {
  Routine::CoHandle h = routine.Release();
  if (!h) return 0;
  Object& o = owner.GetObject();
  if (!owner.IsAlive() || !o.ActiveInHierarchy()) {
    Log("CORE",
        std::string("StartRoutine: ") + owner.TypeName() + " on \"" + o.Name() +
            "\" is not active in hierarchy; the routine does not start",
        LogLevel::Warn);
    h.destroy();
    return 0;
  }
  uint32_t id = nextId_++;
  entries_.push_back({id, h, owner.Self(), false, false});
  ++owner.routineCount_;
  RunOnce(entries_.size() - 1);
  return id;
}

void Routines::RunOnce(size_t index) {
  entries_[index].running = true;
  entries_[index].handle.resume();
  Entry& e = entries_[index];  // the list may have grown while it ran
  e.running = false;
  if (e.stopped) {
    // Kill already lowered the owner's count when it set stopped, so only the frame is left to
    // free.
    Release(e);  // stopped from inside itself: its frame can go now that it has suspended
  } else if (e.handle.done()) {
    // Final suspension keeps a finished frame alive for done() to read; running is already false,
    // so Kill frees it at once.
    Kill(e);
  }
}

void Routines::Kill(Entry& e) {
  if (!e.handle || e.stopped) return;
  e.stopped = true;
  if (Component* owner = e.owner.Get(); owner && owner->routineCount_ > 0) --owner->routineCount_;
  // A running frame cannot be destroyed under its own feet; RunOnce releases it after it suspends.
  if (!e.running) Release(e);
}

void Routines::Release(Entry& e) {
  if (!e.handle) return;
  e.handle.destroy();
  e.handle = {};
  needsCompaction_ = true;
}

void Routines::Stop(Component& owner, uint32_t id) {
  for (Entry& e : entries_) {
    if (e.id == id && e.owner == owner.Self()) {
      Kill(e);
      return;
    }
  }
}

void Routines::StopAll(Component& owner) {
  Handle<Component> self = owner.Self();
  for (Entry& e : entries_) {
    if (e.owner == self) Kill(e);
  }
  owner.routineCount_ = 0;
}

bool Routines::Due(const Entry& e, double now, int64_t frame) const {
  const auto& p = e.handle.promise();
  switch (p.wait) {
    case Routine::WaitKind::Seconds: return now >= p.wakeTime;
    case Routine::WaitKind::Frame: return frame >= p.wakeFrame;
    case Routine::WaitKind::Waitable: return p.waitable == nullptr || p.waitable->IsDone();
    case Routine::WaitKind::None: return true;
  }
  return true;
}

void Routines::Resume(double now, int64_t frame) {
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next one.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].stopped || !entries_[i].handle) continue;
    if (!Due(entries_[i], now, frame)) continue;
    RunOnce(i);
  }
  Compact();
}

void Routines::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  size_t w = 0;
  for (size_t r = 0; r < entries_.size(); ++r) {
    // Moving entries down in order preserves the start order that Resume follows.
    if (entries_[r].handle) entries_[w++] = entries_[r];
  }
  entries_.resize(w);
}

size_t Routines::RunningCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.handle ? 1 : 0;
  return n;
}

void Routines::Clear() {
  for (Entry& e : entries_) {
    if (e.handle && !e.running) e.handle.destroy();
  }
  entries_.clear();
}

uint32_t Component::StartRoutine(Routine routine) { return Routines::Get().Start(*this, std::move(routine)); }
void Component::StopRoutine(uint32_t id) { Routines::Get().Stop(*this, id); }
void Component::StopAllRoutines() { Routines::Get().StopAll(*this); }

}  // namespace engine
