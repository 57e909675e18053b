// Under CTest the cluster is the one scripts/pg_test_cluster.sh started for the whole run. Run
// alone, the program starts its own: the cluster lives in a temporary folder on a free loopback port, run by initdb and pg_ctl.
// PostgreSQL refuses to run as root, and the tests run as root in CI, so then every server
// program runs as the "postgres" user, in a folder that user owns.
#include "pg_cluster.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace vxtest {

namespace {

namespace fs = std::filesystem;

std::string BinDir() {
  const char* env = std::getenv("VX_PG_BIN");
  return env && *env ? env : "/usr/lib/postgresql/15/bin";
}

int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

class Cluster {
 public:
  // The URI of the maintenance database; on first use joins the cluster CTest started
  // (VX_PG_CLUSTER names its state file: "FOLDER PORT") or starts one of this program's own.
  std::string AdminUri() {
    std::lock_guard lock(lock_);
    if (port_ == 0) {
      const char* shared = std::getenv("VX_PG_CLUSTER");
      if (shared && *shared) {
        std::ifstream in(shared);
        std::string folder;
        if (!(in >> folder >> port_)) {
          port_ = 0;
          throw std::runtime_error(std::string("no shared PostgreSQL test cluster: ") + shared +
                                   " is missing or unreadable (ServerPgCluster.Start failed?)");
        }
      } else {
        Start();
      }
    }
    return Uri("postgres");
  }
  std::string Uri(const std::string& db) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
  }
  // Unique among the test processes sharing a cluster.
  std::string NextDatabaseName() { return "vx" + std::to_string(getpid()) + "_" + std::to_string(++databases_); }

  void Stop() {
    std::lock_guard lock(lock_);
    if (dir_.empty()) return;  // none, or the shared one, which its starter stops
    if (port_ != 0) Run(Quote(BinDir() + "/pg_ctl") + " -D " + Quote(dir_ + "/data") + " -m immediate -w stop");
    std::error_code ec;
    fs::remove_all(dir_, ec);
    dir_.clear();
    port_ = 0;
  }

 private:
  static std::string Quote(const std::string& s) { return "'" + s + "'"; }

  int Run(const std::string& command) const {
    std::string line = asUser_.empty() ? command : "runuser -u " + asUser_ + " -- " + command;
    return std::system((line + " >>" + Quote(dir_ + "/commands.log") + " 2>&1").c_str());
  }

  void Start() {
    std::string bin = BinDir();
    for (const char* tool : {"initdb", "pg_ctl", "postgres"}) {
      if (access((bin + "/" + tool).c_str(), X_OK) != 0) {
        throw std::runtime_error("PostgreSQL server program " + bin + "/" + tool +
                                 " is missing: install the Debian packages postgresql and libpq-dev "
                                 "(scripts/setup.sh does), or point VX_PG_BIN at its folder");
      }
    }
    std::string pattern = (fs::temp_directory_path() / "vxpg-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the PostgreSQL cluster");
    dir_ = pattern;
    if (geteuid() == 0) {
      passwd* pw = getpwnam("postgres");
      if (pw == nullptr)
        throw std::runtime_error("running as root and there is no \"postgres\" user to run PostgreSQL");
      asUser_ = "postgres";
      if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0)
        throw std::runtime_error("cannot hand " + dir_ + " to postgres");
    }
    if (Run(Quote(bin + "/initdb") + " -D " + Quote(dir_ + "/data") +
            " -A trust -U postgres -E UTF8 --locale=C --no-sync") != 0) {
      throw std::runtime_error("initdb failed; see " + dir_ + "/commands.log");
    }
    // A port found free can be taken before the server binds it; another one is tried then.
    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
      int port = FreePort();
      std::string options = "-p " + std::to_string(port) + " -k " + dir_ +
                            " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off";
      if (Run(Quote(bin + "/pg_ctl") + " -D " + Quote(dir_ + "/data") + " -l " + Quote(dir_ + "/server.log") +
              " -w -t 60 -o " + Quote(options) + " start") == 0) {
        port_ = port;
      }
    }
    if (port_ == 0) throw std::runtime_error("PostgreSQL did not start; see " + dir_ + "/server.log");
  }

  std::mutex lock_;
  std::string dir_;
  std::string asUser_;
  int port_ = 0;
  int databases_ = 0;
};

Cluster& TheCluster() {
  static Cluster cluster;
  return cluster;
}

class ClusterEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { TheCluster().Stop(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);

}  // namespace

void PgExec(const std::string& uri, const std::string& sql) {
  PGconn* c = PQconnectdb(uri.c_str());
  std::string error;
  if (PQstatus(c) != CONNECTION_OK) {
    error = PQerrorMessage(c);
  } else {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) error = PQerrorMessage(c);
    PQclear(r);
  }
  PQfinish(c);
  if (!error.empty()) throw std::runtime_error("PostgreSQL: " + error);
}

std::string FreshPgDatabase() {
  Cluster& cluster = TheCluster();
  std::string admin = cluster.AdminUri();
  std::string name = cluster.NextDatabaseName();
  PgExec(admin, "CREATE DATABASE " + name);
  return cluster.Uri(name);
}

}  // namespace vxtest
