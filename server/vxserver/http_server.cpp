// The HTTP side: limits, routes and the byte-exact headers of every reply. Request data reaches
// only the endpoints' checks and bound SQL parameters, never a path or a command.
#include "vxserver/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "vxserver/endpoints.h"
#include "vxserver/fault_replies.h"
#include "vxserver/faults.h"
#include "vxserver/form.h"
#include "vxserver/pg_store.h"
#include "vxserver/schedule.h"
#include "vxserver/seed_players.h"
#include "vxserver/sqlite_store.h"
#include "vxserver/stand_ins.h"
#include "vxserver/wire.h"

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

// One request of `e` under the faults in force; `answer(res, plan)` makes the endpoint's reply.
// Without a faults file this is one pointer test.
template <class Answer>
void Serve(Faults* faults, Endpoint e, const httplib::Request& req, httplib::Response& res, const Answer& answer) {
  static const FaultPlan kNone;
  if (!faults) {
    answer(res, kNone);
    return;
  }
  FaultPlan plan = faults->Take(e);
  if (plan.delayMs > 0) faults->Sleep(plan.delayMs);
  switch (plan.end) {
    case FaultPlan::End::kHang:
    case FaultPlan::End::kClose: {
      int fd = FindConnection(req.local_addr, req.local_port, req.remote_addr, req.remote_port);
      // A client that gave up frees its worker; the others wait for the server's stop.
      if (plan.end == FaultPlan::End::kHang) faults->Hang([fd] { return fd >= 0 && ClientGone(fd); });
      if (fd >= 0) {
        DropConnection(fd);
      } else {
        std::fprintf(stderr, "FAULTS: no socket found to close; answering 500 instead\n");
        res.status = 500;
        res.set_header("Connection", "close");
      }
      return;
    }
    case FaultPlan::End::kStatus:
      res.status = plan.status;
      res.set_header("Cache-Control", "no-store");
      return;
    case FaultPlan::End::kAnswer: break;
  }
  answer(res, plan);
  if (plan.body) {
    res.body = FaultBody(*plan.body);
  } else if (plan.list) {
    ReshapeList(*plan.list, res.body);
  } else if (plan.record) {
    ReshapeRecord(*plan.record, res.body);
  }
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
  bool filesOk = config_.scheduleFile.empty() || LoadScheduleFile(config_.scheduleFile, schedule, errors);
  if (!config_.faultsFile.empty()) {
    faults_ = std::make_unique<Faults>();
    filesOk = faults_->Load(config_.faultsFile, errors) && filesOk;
  }
  if (!filesOk) return false;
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
  endpoints_ = std::make_unique<Endpoints>(config_, *store_, std::move(schedule), faults_.get());
  if (faults_ && !Seed(errors)) return false;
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
  thread_ = std::thread([this] {
    http_->listen_after_bind();
    listenEnded_ = true;
  });
  // The library's stop() does nothing until its accept loop is running, so a stop that came
  // sooner would leave the loop waiting for a connection for ever.
  while (!http_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (faults_) faults_->Watch();
  return true;
}

// The faults file's players, before the first request: generated ones in chunks of one
// transaction each, then the fixture, whose rows replace generated ones of the same id.
bool HttpServer::Seed(std::vector<std::string>& errors) {
  const FaultSet& set = faults_->AtStart();
  int64_t now = endpoints_->Now();
  auto started = std::chrono::steady_clock::now();
  std::vector<PlayerRow> rows;
  if (!set.loadFile.empty() && !LoadPlayerFixture(set.loadFile, now, rows, errors)) return false;
  try {
    constexpr int64_t kChunk = 100000;
    std::vector<PlayerRow> generated;
    for (int64_t first = 0; first < set.players; first += kChunk) {
      generated.clear();
      for (int64_t i = first; i < std::min(set.players, first + kChunk); ++i)
        generated.push_back(GeneratedPlayer(i, now));
      store_->PutPlayers(std::string(wire::kScoreTable), generated, now);
    }
    if (!rows.empty()) store_->PutPlayers(std::string(wire::kScoreTable), rows, now);
  } catch (const StoreError& e) {
    errors.push_back(std::string("STORE: ") + e.what());
    return false;
  }
  if (set.players > 0 || !rows.empty()) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::fprintf(stderr, "FAULTS: %lld generated and %zu loaded players stored in %lld ms\n",
                 static_cast<long long>(set.players), rows.size(), static_cast<long long>(ms.count()));
  }
  return true;
}

void HttpServer::Stop() {
  if (faults_) faults_->Stop();
  if (http_) http_->stop();
}

void HttpServer::Wait() {
  if (thread_.joinable()) thread_.join();
  if (!faults_ || dumped_ || !store_) return;
  dumped_ = true;
  std::string path = faults_->DumpFile();
  std::string error;
  if (!path.empty() && !DumpPlayers(*store_, path, error)) std::fprintf(stderr, "FAULTS: dump: %s\n", error.c_str());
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
  // `handler(req, res, plan)` of endpoint `e`, under the faults file's plan for the request.
  auto faulted = [this](Endpoint e, auto handler) {
    return [this, e, handler](const httplib::Request& req, httplib::Response& res) {
      Serve(faults_.get(), e, req, res,
            [&](httplib::Response& out, const FaultPlan& plan) { handler(req, out, plan); });
    };
  };
  auto onlyPost = [&](const char* path, Endpoint e, auto handler) {
    s.Post(path, faulted(e, handler));
    refuseOthers(path, true);
  };
  auto onlyGet = [&](const char* path, auto handler) {
    s.Get(path, handler);
    refuseOthers(path, false);
  };
  // Every form endpoint: the size and field caps first, then the endpoint's own checks.
  auto form = [](auto body) {
    return [body](const httplib::Request& req, httplib::Response& res, const FaultPlan&) {
      Form f = ParseForm(req.body);
      if (req.body.size() > kBodyCap || f.count > kFieldCap || f.badEncoding) {
        res.status = 413;
        return;
      }
      Send(body(f, req), res);
    };
  };
  onlyPost("/PostScoreVX.php", Endpoint::kUpload, form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->Upload(f, req.body, req.remote_addr);
           }));
  onlyPost("/GetScoreVX.php", Endpoint::kWorld, form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->List(ListKind::kWorld, f, req.remote_addr);
           }));
  onlyPost("/GetScoreCountryVX.php", Endpoint::kCountry, form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->List(ListKind::kCountry, f, req.remote_addr);
           }));
  onlyPost("/GetDataMultiplayerVX.php", Endpoint::kRace, form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->List(ListKind::kRace, f, req.remote_addr);
           }));
  onlyPost("/GetMissions.php", Endpoint::kMission, form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->Daily(true, f, req.remote_addr);
           }));
  onlyPost("/GetChallenge.php", Endpoint::kChallenge, form([this](const Form& f, const httplib::Request& req) {
             return endpoints_->Daily(false, f, req.remote_addr);
           }));
  // The link server's two paths are the faults file's "links".
  onlyGet("/Others/ChangeLink.php",
          faulted(Endpoint::kLinks, [this](const httplib::Request& req, httplib::Response& res, const FaultPlan&) {
            Send(StoreLink(OneParam(req, "index"), config_.storeUrl), res);
          }));
  onlyGet("/Others/Icons/IconZindralo.png",
          faulted(Endpoint::kLinks,
                  [](const httplib::Request&, httplib::Response& res, const FaultPlan&) { Send(ShareIcon(), res); }));
  onlyGet(kPrivacyPath, [](const httplib::Request&, httplib::Response& res) { Send(PrivacyPage(), res); });
  onlyGet("/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA", [](const httplib::Request&, httplib::Response& res) {
    res.status = 301;
    res.set_header("Location", kPrivacyPath);
  });
  onlyGet("/maps/api/geocode/xml",
          faulted(Endpoint::kGeocode, [](const httplib::Request& req, httplib::Response& res, const FaultPlan& plan) {
            Send(Geocode(OneParam(req, "latlng"), plan.geocode), res);
          }));
  onlyGet("/healthz", [this](const httplib::Request&, httplib::Response& res) { Send(endpoints_->Health(), res); });
}

}  // namespace vxserver
