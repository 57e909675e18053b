// The game's own web server, run inside the game process when no --server is given, so that
// offline play keeps its own leaderboards, missions and challenges. It listens on 127.0.0.1 on
// a port the system picks, keeps its database (server.sqlite3) in the game's data folder and
// serves the built-in daily rotation. It runs on threads of its own; the game reaches it only
// through its loopback socket, with the same requests it would send a remote server.
// Lifetime: started once at start-up, stopped at the orderly exit (requests in hand finish).
#pragma once

#include <memory>
#include <string>

namespace vxserver {
class HttpServer;
}

namespace app {

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // The address to give the game ("http://127.0.0.1:PORT"), or "" when the server cannot start;
  // the reason is then one "HTTP:" line and the game plays on without its online lists.
  std::string Start(const std::string& dataDir);
  void Stop();

 private:
  std::unique_ptr<vxserver::HttpServer> server_;
};

}  // namespace app
