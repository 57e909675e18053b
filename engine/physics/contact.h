// Contact: what OnContactEnter/Stay/Exit and OnTriggerEnter/Stay/Exit receive. A plain value
// built for each receiver during dispatch and valid for that call; copy what must outlive it.
// It owns nothing: the handles go null when their targets are destroyed, which is why the other
// object's instance id is carried as a number too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world space
  Vector3 normal{0, 0, 0};  // unit, pointing from the other collider towards this one
};

// At most one point: exits carry none, enters and stays one. A fixed array, so building a
// contact in the dispatch never allocates.
class ContactPoints {
 public:
  static constexpr size_t kCapacity = 1;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const ContactPoint& operator[](size_t i) const { return items_[i]; }
  const ContactPoint& front() const { return items_[0]; }
  const ContactPoint& back() const { return items_[count_ - 1]; }
  const ContactPoint* begin() const { return items_.data(); }
  const ContactPoint* end() const { return items_.data() + count_; }

  void push_back(const ContactPoint& p) {
    if (count_ < kCapacity) items_[count_++] = p;
  }
  void clear() { count_ = 0; }

 private:
  std::array<ContactPoint, kCapacity> items_{};
  size_t count_ = 0;
};

struct Contact {
  Handle<Collider> collider;  // this side's collider
  Handle<Collider> otherCollider;
  Handle<Object> otherObject;    // the object the other collider sits on
  uint64_t otherInstanceId = 0;  // that object's InstanceId(), readable after it is destroyed
  ContactPoints points;
};

}  // namespace engine
