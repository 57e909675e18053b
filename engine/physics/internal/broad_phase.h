// The broad phase for static colliders: one list sorted by the low z of each shape as tested in
// the step, kept sorted incrementally. Internal to engine/physics. Owns the list and its running
// maximum of high z; the shapes themselves stay in the physics world's records.
// Lifetime: one per physics world; Clear() empties it.
//
// Why z: the track moves statics along z all together, so their order along z hardly ever
// changes and re-sorting after a step is a single pass that moves nothing. A piece recycled ahead
// moves a run of entries at once; each is placed by binary search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::physics_internal {

class ZSweep {
 public:
  struct Entry {
    float minZ;
    float maxZ;
    int32_t record;
  };

  void Clear() {
    entries_.clear();
    runningMaxZ_.clear();
  }
  void Reserve(size_t n) {
    entries_.reserve(n);
    runningMaxZ_.reserve(n);
  }
  // Appended; placed by the next Update().
  void Add(int32_t record) { entries_.push_back({0, 0, record}); }

  // Refreshes every entry's z range through `range(record, minZ, maxZ)` (false drops the entry),
  // restores the order and the running maximum.
  template <class RangeFn>
  void Update(RangeFn&& range) {
    // One pass refreshes, compacts, restores the order and builds the running maximum. An entry
    // that came out of order (a recycled piece, a newcomer, a static the track moved past) is
    // placed by binary search among those already done; only the maxima after it are redone.
    runningMaxZ_.resize(entries_.size());
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry e = entries_[i];
      if (!range(e.record, e.minZ, e.maxZ)) continue;
      if (kept == 0 || !(e.minZ < entries_[kept - 1].minZ)) {
        entries_[kept] = e;
        runningMaxZ_[kept] = std::max(kept == 0 ? kNone : runningMaxZ_[kept - 1], e.maxZ);
      } else {
        const auto begin = entries_.begin();
        const auto end = begin + static_cast<std::ptrdiff_t>(kept);
        const auto pos = std::upper_bound(begin, end, e.minZ, [](float z, const Entry& x) { return z < x.minZ; });
        std::move_backward(pos, end, end + 1);
        *pos = e;
        const auto from = static_cast<size_t>(pos - begin);
        float m = from == 0 ? kNone : runningMaxZ_[from - 1];
        for (size_t j = from; j <= kept; ++j) {
          m = std::max(m, entries_[j].maxZ);
          runningMaxZ_[j] = m;
        }
      }
      ++kept;
    }
    entries_.resize(kept);
    runningMaxZ_.resize(kept);
  }

  // Calls fn(record) for every entry whose z range meets [minZ, maxZ] (in no particular order).
  template <class Fn>
  void Query(float minZ, float maxZ, Fn&& fn) const {
    auto end =
        std::upper_bound(entries_.begin(), entries_.end(), maxZ, [](float z, const Entry& e) { return z < e.minZ; });
    for (size_t i = static_cast<size_t>(end - entries_.begin()); i-- > 0;) {
      if (runningMaxZ_[i] < minZ) break;  // nothing at or before i reaches minZ
      if (entries_[i].maxZ >= minZ) fn(entries_[i].record);
    }
  }

  size_t Size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
  std::vector<float> runningMaxZ_;
};

}  // namespace engine::physics_internal
