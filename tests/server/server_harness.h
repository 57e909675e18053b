// A web server started in this process on 127.0.0.1 with an ephemeral port and a fresh database,
// and a plain HTTP client talking to it. The server's clock is the harness's, so rate windows
// and plausibility checks are stepped by the test instead of waited for.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "vxserver/http_server.h"
#include "vxserver/sqlite_store.h"

namespace vxtest {

struct HttpResult {
  int status = 0;  // 0: no reply
  std::string body;
  std::string contentType;
  std::string cacheControl;
  std::string location;
};

class ServerHarness {
 public:
  // `database`: empty for a fresh SQLite file, a file path, or a postgresql:// URI.
  explicit ServerHarness(vxserver::ServerConfig config = {}, const std::string& database = "") {
    config.host = "127.0.0.1";
    config.port = 0;
    if (database.rfind("postgresql://", 0) == 0) {
      config.pgUri = database;
    } else {
      config.dbPath = database.empty() ? (dir.path() / "server.sqlite3").string() : database;
    }
    config.clock = [this] { return nowMs.load(); };
    config.workers = 4;
    started = server.Start(config, errors);
    client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
  }

  HttpResult Post(const std::string& path, const std::string& body) {
    return Take(client->Post(path.c_str(), body, "application/x-www-form-urlencoded"));
  }
  HttpResult Get(const std::string& path) { return Take(client->Get(path.c_str())); }

  vxserver::Store& store() { return server.Store(); }
  void Advance(int64_t ms) { nowMs += ms; }

  TempDir dir{"vxserver"};
  std::atomic<int64_t> nowMs{1'700'000'000'000};
  std::vector<std::string> errors;
  vxserver::HttpServer server;
  bool started = false;
  std::unique_ptr<httplib::Client> client;

 private:
  static HttpResult Take(const httplib::Result& r) {
    HttpResult out;
    if (!r) return out;
    out.status = r->status;
    out.body = r->body;
    out.contentType = r->get_header_value("Content-Type");
    out.cacheControl = r->get_header_value("Cache-Control");
    out.location = r->get_header_value("Location");
    return out;
  }
};

// An upload of the game's shape with the given overrides ("key=value" pairs, already encoded).
inline std::string UploadBody(const std::string& id, const std::string& score, const std::string& extra = "") {
  std::string body =
      "table=useVexadrome&idUser=" + id + "&name=Ana&avatar=Null&score=" + score + "&country=VN&win=0&lose=0&fail=0";
  if (!extra.empty()) body += "&" + extra;
  return body;
}

}  // namespace vxtest
