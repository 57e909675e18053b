// Process-wide backend and GPU releaser pointers.
#include "engine/render/internal/render_backend.h"

#include "engine/render/internal/gpu_slot.h"

namespace engine {
namespace {
RenderBackend* gBackend = nullptr;
detail::GpuReleaser* gReleaser = nullptr;
}  // namespace

void SetRenderBackend(RenderBackend* backend) { gBackend = backend; }
RenderBackend* CurrentRenderBackend() { return gBackend; }

namespace detail {
void SetGpuReleaser(GpuReleaser* releaser) { gReleaser = releaser; }
GpuReleaser* CurrentGpuReleaser() { return gReleaser; }
}  // namespace detail

}  // namespace engine
