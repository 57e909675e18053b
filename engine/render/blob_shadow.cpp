// Blob shadow bookkeeping.
#include "engine/render/blob_shadow.h"

namespace engine {
namespace {
// Keeps the enabled blob shadows in one list for the renderer, each shadow holding its own slot
// for removal.
detail::Registry<BlobShadow>& Reg() {
  static detail::Registry<BlobShadow> r;
  return r;
}
}  // namespace

void BlobShadow::OnEnable() { Reg().Add(this, registered_); }
void BlobShadow::OnDisable() { Reg().Remove(registered_); }
const std::vector<BlobShadow*>& BlobShadow::Drawable() { return Reg().Items(); }

}  // namespace engine
