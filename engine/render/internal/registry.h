// Lists of the components the renderer walks each frame (mesh renderers, cameras, curved
// worlds, shadows, particle systems), kept up to date by the components' own enable and
// disable callbacks, so a frame never searches the world or allocates.
// Owns only pointers; a component removes itself (disable, destroy) before it is freed. One
// registry per component type, for the whole process. Internal to engine/render.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::detail {

// A component's place in a registry. Copies (templates to instances) start unregistered.
struct RegistryIndex {
  int value = -1;
  RegistryIndex() = default;
  RegistryIndex(const RegistryIndex&) {}
  RegistryIndex& operator=(const RegistryIndex&) { return *this; }
};

template <class T>
class Registry {
 public:
  void Add(T* item, RegistryIndex& index) {
    if (index.value >= 0) return;
    index.value = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&index);
    sorted_ = false;
  }
  void Remove(RegistryIndex& index) {
    if (index.value < 0) return;
    const size_t i = static_cast<size_t>(index.value);
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    slots_[i]->value = static_cast<int>(i);
    items_.pop_back();
    slots_.pop_back();
    index.value = -1;
    sorted_ = false;
  }
  // Room for `count` members, so enabling up to that many never grows the lists. When it has to
  // grow it takes a quarter more, so a count that creeps up between calls does not allocate at
  // each one.
  void Reserve(size_t count) {
    if (items_.capacity() >= count) return;
    items_.reserve(count + count / 4);
    slots_.reserve(count + count / 4);
  }
  // Any order (removal swaps).
  const std::vector<T*>& Items() const { return items_; }
  // Creation order, for "the first ... in order" rules; sorted only after a change.
  const std::vector<T*>& InOrder() {
    if (!sorted_) {
      std::sort(items_.begin(), items_.end(), [](const T* a, const T* b) { return a->Sequence() < b->Sequence(); });
      for (size_t i = 0; i < items_.size(); ++i) {
        // slots_ must follow items_: find each item's slot through the item itself.
        slots_[i] = &items_[i]->RegistrySlot();
        slots_[i]->value = static_cast<int>(i);
      }
      sorted_ = true;
    }
    return items_;
  }

 private:
  std::vector<T*> items_;
  std::vector<RegistryIndex*> slots_;
  bool sorted_ = true;
};

}  // namespace engine::detail
