// The command line of vexadrome-server.
#pragma once

#include <string>
#include <vector>

#include "vxserver/server_config.h"

namespace vxserver {

struct ServerOptions {
  ServerConfig config;
  std::string relayHost = "127.0.0.1";
  int relayPort = 7777;
  bool help = false;
};

struct ServerOptionsResult {
  ServerOptions options;
  std::string error;  // one line; empty when the flags are sound
};

ServerOptionsResult ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace vxserver
