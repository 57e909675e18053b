// The link between a CPU-side asset (mesh, picture, render target) and the GPU objects a drawing
// backend made for it. Owns only ids and bookkeeping, never GL calls: the backend fills a slot
// when it uploads and reads it back when it draws.
// Lifetime: inside its asset. A copy of an asset starts with an empty slot (the GPU objects stay
// with the original); an asset that dies hands its ids to the backend's release queue, so a
// mesh dropped in the middle of a run does not leak buffers.
#pragma once

#include <array>
#include <cstdint>

namespace engine::detail {

enum class GpuKind : uint8_t { Mesh, Texture, RenderTarget };

struct GpuSlot {
  std::array<uint32_t, 4> ids{};  // meaning per kind, chosen by the backend
  uint32_t epoch = 0;             // the backend's context generation when made (0 = never)
  uint64_t version = 0;           // the asset version last uploaded
  int width = 0, height = 0;      // of the uploaded texture or target
};

// What a backend installs so that dying assets can return their GPU objects. The release runs
// on the main thread (assets are main-thread objects) and must not call GL itself: it queues.
class GpuReleaser {
 public:
  virtual ~GpuReleaser() = default;
  virtual void Release(GpuKind kind, const GpuSlot& slot) = 0;
};
void SetGpuReleaser(GpuReleaser* releaser);
GpuReleaser* CurrentGpuReleaser();

// A slot that copies as empty and releases its ids when it goes.
class OwnedGpuSlot {
 public:
  explicit OwnedGpuSlot(GpuKind kind) : kind_(kind) {}
  OwnedGpuSlot(const OwnedGpuSlot& other) : kind_(other.kind_) {}
  OwnedGpuSlot& operator=(const OwnedGpuSlot&) { return *this; }
  ~OwnedGpuSlot() {
    if (slot_.epoch != 0) {
      if (GpuReleaser* r = CurrentGpuReleaser()) r->Release(kind_, slot_);
    }
  }
  GpuSlot& Get() const { return slot_; }

 private:
  GpuKind kind_;
  mutable GpuSlot slot_;
};

}  // namespace engine::detail
