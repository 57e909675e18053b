// The HTTP side: limits, routes and the byte-exact headers of every reply. Request data reaches
// only the endpoints' checks and bound SQL parameters, never a path or a command.
#include "vxserver/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "vxserver/endpoints.h"
#include "vxserver/form.h"
#include "vxserver/pg_store.h"
#include "vxserver/schedule.h"
#include "vxserver/sqlite_store.h"
#include "vxserver/stand_ins.h"

namespace vxserver {

namespace {

constexpr size_t kBodyCap = 4096;
constexpr size_t kFieldCap = 16;
const char* const kPrivacyPath = "/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA/";

void Send(const Reply& reply, httplib::Response& res) {
  res.status = reply.status;
  res.set_header("Cache-Control", "no-store");
  if (!reply.location.empty()) res.set_header("Location", reply.location);
  if (!reply.body.empty() || !reply.contentType.empty()) res.set_content(reply.body, reply.contentType.c_str());
}

// The query value of `key` when given exactly once.
const std::string* OneParam(const httplib::Request& req, const char* key) {
  if (req.get_param_value_count(key) != 1) return nullptr;
  return &req.params.find(key)->second;
}

}  // namespace

bool LoadScheduleFile(const std::string& path, Schedule& out, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ":0: cannot read the file");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  size_t before = errors.size();
  out = Schedule::Parse(path, text.str(), errors);
  return errors.size() == before;
}

HttpServer::HttpServer() = default;

HttpServer::~HttpServer() {
  Stop();
  Wait();
}

bool HttpServer::Start(const ServerConfig& config, std::vector<std::string>& errors) {
  config_ = config;
  Schedule schedule;
  if (!config_.scheduleFile.empty() && !LoadScheduleFile(config_.scheduleFile, schedule, errors)) return false;
  try {
    if (config_.pgUri.empty()) {
      store_ = std::make_unique<SqliteStore>(config_.dbPath);
    } else {
      store_ = std::make_unique<PgStore>(config_.pgUri);
    }
  } catch (const StoreError& e) {
    errors.push_back(std::string("STORE: ") + e.what());
    return false;
  }
  endpoints_ = std::make_unique<Endpoints>(config_, *store_, std::move(schedule));
  http_ = std::make_unique<httplib::Server>();
  size_t workers = config_.workers > 0 ? static_cast<size_t>(config_.workers)
                                       : std::max<size_t>(8, std::thread::hardware_concurrency());
  http_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_keep_alive_timeout(5);
  http_->set_keep_alive_max_count(1000);
  http_->set_tcp_nodelay(true);
  http_->set_payload_max_length(kBodyCap);
  Route();
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.host);
    if (port_ < 0) port_ = 0;
  } else if (http_->bind_to_port(config_.host, config_.port)) {
    port_ = config_.port;
  }
  if (port_ <= 0) {
    errors.push_back("HTTP: cannot listen on " + config_.host + ":" + std::to_string(config_.port));
    return false;
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  return true;
}

void HttpServer::Stop() {
  if (http_) http_->stop();
}

void HttpServer::Wait() {
  if (thread_.joinable()) thread_.join();
}

void HttpServer::Route() {
  httplib::Server& s = *http_;
  auto refuse = [](const httplib::Request&, httplib::Response& res) { res.status = 405; };
  // A known path asked with another method is a 405, not a 404.
  auto refuseOthers = [&](const char* path, bool servesPost) {
    if (servesPost) {
      s.Get(path, refuse);
    } else {
      s.Post(path, refuse);
    }
    s.Put(path, refuse);
    s.Delete(path, refuse);
    s.Patch(path, refuse);
    s.Options(path, refuse);
  };
  auto onlyPost = [&](const char* path, auto handler) {
    s.Post(path, handler);
    refuseOthers(path, true);
  };
  auto onlyGet = [&](const char* path, auto handler) {
    s.Get(path, handler);
    refuseOthers(path, false);
  };
  // Every form endpoint: the size and field caps first, then the endpoint's own checks.
  auto form = [](auto body) {
    return [body](const httplib::Request& req, httplib::Response& res) {
      Form f = ParseForm(req.body);
      if (req.body.size() > kBodyCap || f.count > kFieldCap || f.badEncoding) {
        res.status = 413;
        return;
      }
      Send(body(f, req), res);
    };
  };
  onlyPost("/PostScoreVX.php", form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->Upload(f, req.body, req.remote_addr);
           }));
  onlyPost("/GetScoreVX.php", form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->List(ListKind::kWorld, f, req.remote_addr);
           }));
  onlyPost("/GetScoreCountryVX.php", form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->List(ListKind::kCountry, f, req.remote_addr);
           }));
  onlyPost("/GetDataMultiplayerVX.php", form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->List(ListKind::kRace, f, req.remote_addr);
           }));
  onlyPost("/GetMissions.php", form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->Daily(true, f, req.remote_addr);
           }));
  onlyPost("/GetChallenge.php", form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->Daily(false, f, req.remote_addr);
           }));
  onlyGet("/Others/ChangeLink.php", [this](const httplib::Request& req, httplib::Response& res) {
    Send(StoreLink(OneParam(req, "index"), config_.storeUrl), res);
  });
  onlyGet("/Others/Icons/IconZindralo.png",
          [](const httplib::Request&, httplib::Response& res) { Send(ShareIcon(), res); });
  onlyGet(kPrivacyPath, [](const httplib::Request&, httplib::Response& res) { Send(PrivacyPage(), res); });
  onlyGet("/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA", [](const httplib::Request&, httplib::Response& res) {
    res.status = 301;
    res.set_header("Location", kPrivacyPath);
  });
  onlyGet("/maps/api/geocode/xml",
          [](const httplib::Request& req, httplib::Response& res) { Send(Geocode(OneParam(req, "latlng")), res); });
  onlyGet("/healthz", [this](const httplib::Request&, httplib::Response& res) { Send(endpoints_->Health(), res); });
}

}  // namespace vxserver
