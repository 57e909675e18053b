// LaterFrameEvents: the phone services' queue of completions and events. What a call causes is
// handed over in the services phase of a later frame, never inside the call; what a timer of the
// services phase finds is due in that same phase. Delivered in the order queued; what a listener
// queues while being told waits for the next frame. The two buffers keep their room, so a frame
// with events does not allocate once warm.
// Owns its entries. Main thread only, like the services that hold one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/time.h"

namespace engine {

template <class T>
class LaterFrameEvents {
 public:
  // `dueNow`: found by the services phase's own timers, so due in this very phase.
  void Push(T item, bool dueNow = false) { queue_.push_back({std::move(item), Time::FrameCount() - (dueNow ? 1 : 0)}); }
  // Hands every entry queued before this frame to `deliver`, in order.
  template <class Deliver>
  void DeliverDue(Deliver&& deliver) {
    if (queue_.empty()) return;
    const int64_t now = Time::FrameCount();
    const auto due = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.frame >= now; });
    if (due == queue_.begin()) return;
    delivering_.clear();
    std::move(queue_.begin(), due, std::back_inserter(delivering_));
    queue_.erase(queue_.begin(), due);
    for (Entry& e : delivering_) deliver(e.item);
    delivering_.clear();
  }
  // Drops every waiting entry `match` holds true for.
  template <class Match>
  void DropIf(Match&& match) {
    std::erase_if(queue_, [&](const Entry& e) { return match(e.item); });
  }
  void Clear() {
    queue_.clear();
    delivering_.clear();
  }
  bool Empty() const { return queue_.empty(); }
  size_t Size() const { return queue_.size(); }

 private:
  struct Entry {
    T item;
    int64_t frame = 0;
  };
  std::vector<Entry> queue_, delivering_;
};

}  // namespace engine
