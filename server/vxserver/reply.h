// One HTTP reply as the endpoints decide it, before it goes on the wire.
#pragma once

#include <string>

namespace vxserver {

inline constexpr const char* kTextPlain = "text/plain; charset=utf-8";

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = kTextPlain;
  std::string location;  // redirects only
};

}  // namespace vxserver
