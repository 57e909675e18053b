// The web module's real transport: libcurl's multi interface. Owns the multi handle, one easy
// handle per running transfer (reset and kept for reuse when it ends) and the replies being
// received. Does not own the queue or the requests (engine/net/web.cpp does).
// Lifetime: made on the first request, destroyed by Web::Shutdown, which also ends curl's
// global state. Main thread only; nothing in it waits.
#pragma once

#include <memory>

#include "engine/net/web.h"

namespace engine::net_detail {

std::unique_ptr<Web::Backend> MakeCurlBackend();

}  // namespace engine::net_detail
