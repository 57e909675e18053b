// One running web server: opens the store, loads the schedule, binds, and serves on a worker
// pool until Stop(), which lets the requests in hand finish.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vxserver/server_config.h"

namespace httplib {
class Server;
}

namespace vxserver {

class Endpoints;
class Faults;
class Store;

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // False with the reasons in `errors`: "FILE:LINE: text" for the schedule, the faults file or
  // its player fixture (exit code 1), one line for a store or an address that cannot be used.
  bool Start(const ServerConfig& config, std::vector<std::string>& errors);
  int Port() const { return port_; }
  class Store& Store() {
    return *store_;
  }
  // Also ends the faults' delays and hangs, so a hung request never holds up the stop.
  void Stop();
  // Blocks until the server has stopped; then writes the faults file's dump, if it asks for one.
  void Wait();

 private:
  bool Seed(std::vector<std::string>& errors);
  void Route();

  ServerConfig config_;
  std::unique_ptr<Faults> faults_;  // null without a faults file: the requests' only check
  std::unique_ptr<class Store> store_;
  std::unique_ptr<Endpoints> endpoints_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  int port_ = 0;
  bool dumped_ = false;
};

// Reads and checks a schedule file; an unreadable file is one error.
bool LoadScheduleFile(const std::string& path, class Schedule& out, std::vector<std::string>& errors);

}  // namespace vxserver
