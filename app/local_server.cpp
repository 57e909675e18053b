// Start and stop of the in-process web server.
#include "app/local_server.h"

#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "vxserver/http_server.h"

namespace app {

LocalServer::LocalServer() = default;
LocalServer::~LocalServer() { Stop(); }

std::string LocalServer::Start(const std::string& dataDir) {
  vxserver::ServerConfig config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.dbPath = (std::filesystem::path(dataDir) / "server.sqlite3").string();
  // The game sends at most eight requests at once; more workers would only sit idle.
  config.workers = 8;
  config.logLevel = vxserver::LogLevel::kWarn;
  auto server = std::make_unique<vxserver::HttpServer>();
  std::vector<std::string> errors;
  if (!server->Start(config, errors)) {
    std::string reason = errors.empty() ? std::string("unknown reason") : errors.front();
    engine::Log("HTTP",
                "the game's own server cannot start (" + reason +
                    "); leaderboards, missions and "
                    "challenges stay empty",
                engine::LogLevel::Warn);
    return {};
  }
  server_ = std::move(server);
  std::string address = "http://127.0.0.1:" + std::to_string(server_->Port());
  engine::Log("HTTP", "the game's own server is on " + address, engine::LogLevel::Debug);
  return address;
}

void LocalServer::Stop() {
  if (!server_) return;
  server_->Stop();
  server_->Wait();
  server_.reset();
}

}  // namespace app
