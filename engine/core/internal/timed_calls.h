// Timed calls by name: once after a delay or repeating, in game time. The phase fires the calls
// due at its start, by due time then scheduling order; a call scheduled during the phase waits for
// a later frame, and a repeating call fires at most once a frame. They keep firing while their
// object is inactive or their component disabled; only CancelInvoke and Destroy remove them.
// Owned by the process (TimedCalls::Get()); the slot pool and heap keep their capacity, so
// scheduling in a running game does not allocate once warmed up.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class TimedCalls {
 public:
  static TimedCalls& Get();

  // Returns false (one CORE: line) when the component's type has no such method.
  bool Schedule(Component& target, std::string_view method, double delay, double period, MethodArg arg);
  void Cancel(Component& target, std::string_view method);
  void CancelAll(Component& target);
  bool IsPending(const Component& target, std::string_view method) const;
  bool IsPending(const Component& target) const { return target.invokeHead_ != 0; }

  // Timed-call phase: fire everything due at game time `now`.
  void Fire(double now);
  size_t PendingCount() const { return pending_; }
  // Entries in the schedule, cancelled ones not yet swept included.
  size_t ScheduledEntries() const { return heap_.size(); }
  void Clear();

 private:
  struct Call {
    double due = 0;
    double period = 0;  // 0: once
    uint64_t order = 0;
    Handle<Component> target;
    int method = -1;
    MethodArg arg;
    uint32_t generation = 1;
    uint32_t prev = 0, next = 0;  // this component's list
    bool used = false;
    bool inHeap = false;
  };
  struct HeapEntry {
    double due;
    uint64_t order;
    uint32_t slot;
    uint32_t generation;
  };

  uint32_t Allocate();
  void Release(uint32_t slot);
  void Link(Component& target, uint32_t slot);
  void Unlink(Component& target, uint32_t slot);
  void Push(uint32_t slot);
  void DropStaleEntries();

  static constexpr size_t kCallRoom = 1024;
  std::vector<Call> calls_{1};  // slot 0 means "none"
  std::vector<uint32_t> free_;
  std::vector<HeapEntry> heap_;
  std::vector<HeapEntry> due_;
  uint64_t nextOrder_ = 1;
  size_t pending_ = 0;
  size_t stale_ = 0;  // heap entries whose call was cancelled
};

}  // namespace engine
