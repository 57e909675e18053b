// Timed calls: a slot pool, a min-heap on (due, order), and a per-component list for cancels.
#include "engine/core/internal/timed_calls.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
bool Later(const auto& a, const auto& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.order > b.order;
}
}  // namespace

TimedCalls& TimedCalls::Get() {
  static TimedCalls calls = [] {
    // Room for a scene's worth of pending calls from the start: a game's calls in flight climb
    // to their usual high-water mark over its first minutes, which would grow these in frames.
    TimedCalls made;
    made.calls_.reserve(kCallRoom);
    made.free_.reserve(kCallRoom);
    made.heap_.reserve(kCallRoom);
    made.due_.reserve(kCallRoom);
    return made;
  }();
  return calls;
}

uint32_t TimedCalls::Allocate() {
  if (!free_.empty()) {
    uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  calls_.emplace_back();
  return static_cast<uint32_t>(calls_.size() - 1);
}

void TimedCalls::Release(uint32_t slot) {
  Call& c = calls_[slot];
  if (c.inHeap) ++stale_;
  c.inHeap = false;
  c.used = false;
  c.arg = std::monostate{};
  if (++c.generation == 0) c.generation = 1;
  free_.push_back(slot);
  --pending_;
}

void TimedCalls::Link(Component& target, uint32_t slot) {
  Call& c = calls_[slot];
  c.prev = 0;
  c.next = target.invokeHead_;
  if (c.next) calls_[c.next].prev = slot;
  target.invokeHead_ = slot;
}

void TimedCalls::Unlink(Component& target, uint32_t slot) {
  Call& c = calls_[slot];
  if (c.prev) {
    calls_[c.prev].next = c.next;
  } else {
    target.invokeHead_ = c.next;
  }
  if (c.next) calls_[c.next].prev = c.prev;
  c.prev = c.next = 0;
}

void TimedCalls::DropStaleEntries() {
  // Cancelled calls leave their entries behind; sweep them once they are half the heap, so a
  // game that cancels and reschedules long delays keeps a small heap (and no new memory).
  size_t w = 0;
  for (const HeapEntry& e : heap_) {
    const Call& c = calls_[e.slot];
    if (c.used && c.generation == e.generation) heap_[w++] = e;
  }
  heap_.resize(w);
  std::make_heap(heap_.begin(), heap_.end(), [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); });
  stale_ = 0;
}

void TimedCalls::Push(uint32_t slot) {
  if (stale_ > 32 && stale_ * 2 > heap_.size()) DropStaleEntries();
  Call& c = calls_[slot];
  c.inHeap = true;
  heap_.push_back({c.due, c.order, slot, c.generation});
  std::push_heap(heap_.begin(), heap_.end(), [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); });
}

bool TimedCalls::Schedule(Component& target, std::string_view method, double delay, double period, MethodArg arg) {
  const MethodTableBase* table = target.Methods();
  int index = table ? table->IndexOf(method) : -1;
  if (index < 0) {
    Log("CORE",
        std::string("Invoke: ") + target.TypeName() + " has no method named \"" + std::string(method) +
            "\"; register it in RegisterMethods",
        LogLevel::Warn);
    return false;
  }
  uint32_t slot = Allocate();
  Call& c = calls_[slot];
  c.used = true;
  c.due = Time::TimeSinceStart() + std::max(0.0, delay);
  c.period = period;
  c.order = nextOrder_++;
  c.target = target.Self();
  c.method = index;
  c.arg = std::move(arg);
  ++pending_;
  Link(target, slot);
  Push(slot);
  return true;
}

void TimedCalls::Cancel(Component& target, std::string_view method) {
  const MethodTableBase* table = target.Methods();
  int index = table ? table->IndexOf(method) : -1;
  if (index < 0) return;
  for (uint32_t slot = target.invokeHead_; slot;) {
    uint32_t next = calls_[slot].next;
    if (calls_[slot].method == index) {
      Unlink(target, slot);
      Release(slot);
    }
    slot = next;
  }
}

void TimedCalls::CancelAll(Component& target) {
  for (uint32_t slot = target.invokeHead_; slot;) {
    uint32_t next = calls_[slot].next;
    calls_[slot].prev = calls_[slot].next = 0;
    Release(slot);
    slot = next;
  }
  target.invokeHead_ = 0;
}

bool TimedCalls::IsPending(const Component& target, std::string_view method) const {
  const MethodTableBase* table = target.Methods();
  int index = table ? table->IndexOf(method) : -1;
  if (index < 0) return false;
  for (uint32_t slot = target.invokeHead_; slot; slot = calls_[slot].next) {
    if (calls_[slot].method == index) return true;
  }
  return false;
}

void TimedCalls::Fire(double now) {
  auto cmp = [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); };
  // Take what is due at the start of the phase; anything scheduled while firing waits.
  due_.clear();
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), cmp);
    HeapEntry e = heap_.back();
    heap_.pop_back();
    Call& c = calls_[e.slot];
    if (c.used && c.generation == e.generation) {
      c.inHeap = false;
      due_.push_back(e);
    } else if (stale_ > 0) {
      --stale_;
    }
  }
  for (const HeapEntry& e : due_) {
    Call& c = calls_[e.slot];
    if (!c.used || c.generation != e.generation) continue;  // cancelled by an earlier call
    Component* target = c.target.Get();
    if (!target) continue;
    const MethodTableBase* table = target->Methods();
    int method = c.method;
    if (c.period > 0) {
      // Reschedule first, so a CancelInvoke inside the call also cancels the next firing.
      c.due += c.period;
      c.order = nextOrder_++;
      Push(e.slot);
      MethodArg arg = c.arg;
      table->Call(*target, method, arg);
    } else {
      MethodArg arg = std::move(c.arg);
      Unlink(*target, e.slot);
      Release(e.slot);
      table->Call(*target, method, arg);
    }
  }
}

void TimedCalls::Clear() {
  calls_.assign(1, Call{});
  free_.clear();
  heap_.clear();
  due_.clear();
  pending_ = 0;
  stale_ = 0;
}

// Component entry points.

void Component::Invoke(std::string_view method, float delay, MethodArg arg) {
  if (!alive_) return;
  TimedCalls::Get().Schedule(*this, method, delay, 0, std::move(arg));
}

void Component::InvokeRepeating(std::string_view method, float first, float period) {
  assert(period > 0 && "InvokeRepeating: the period must be positive");
  if (!alive_ || period <= 0) return;
  TimedCalls::Get().Schedule(*this, method, first, period, {});
}

void Component::CancelInvoke(std::string_view method) { TimedCalls::Get().Cancel(*this, method); }
void Component::CancelInvoke() { TimedCalls::Get().CancelAll(*this); }
bool Component::IsInvoking(std::string_view method) const { return TimedCalls::Get().IsPending(*this, method); }
bool Component::IsInvoking() const { return invokeHead_ != 0; }

namespace {
// The components of `o` that register `method`, each visited once: the ones present when the walk
// began (a receiver may add components; removals wait for the destroy queue, so indices hold).
template <class Fn>
int ForEachTaker(Object& o, std::string_view method, Fn&& fn) {
  int takers = 0;
  const auto& components = o.ComponentsView();
  const size_t n = components.size();
  for (size_t i = 0; i < n && i < components.size(); ++i) {
    Component* c = components[i];
    const MethodTableBase* table = c->IsAlive() ? c->Methods() : nullptr;
    const int index = table ? table->IndexOf(method) : -1;
    if (index < 0) continue;
    ++takers;
    fn(*c, *table, index);
  }
  return takers;
}
}  // namespace

int SendMessage(Handle<Object> object, std::string_view method, const MethodArg& arg) {
  Object* o = object.Get();
  if (!o) return 0;
  const int calls = ForEachTaker(*o, method, [&](Component& c, const MethodTableBase& table, int index) {
    table.Call(c, index, arg);
  });
  if (calls == 0) {
    Log("CORE", "SendMessage: nothing on \"" + o->Name() + "\" takes \"" + std::string(method) + "\"", LogLevel::Warn);
  }
  return calls;
}

bool TakesMessage(Handle<Object> object, std::string_view method) {
  Object* o = object.Get();
  return o && ForEachTaker(*o, method, [](Component&, const MethodTableBase&, int) {}) > 0;
}

// Method tables.

int MethodTableBase::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void MethodTableBase::Call(Component& target, int index, const MethodArg& arg) const {
  const Entry& e = entries_[static_cast<size_t>(index)];
  e.thunk(target, e.fn, arg);
}

}  // namespace engine
