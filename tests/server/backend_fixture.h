// The storage cases run once per backend: a fresh SQLite file in the test's folder, or a fresh
// database on the test cluster, and fixed SQL run straight on it, past the store.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <string>

#include "pg_cluster.h"
#include "support/temp_dir.h"
#include "vxserver/pg_store.h"
#include "vxserver/sqlite_store.h"

namespace vxtest {

enum class Backend { kSqlite, kPostgres };

// Names the backend in test names and failure messages.
[[maybe_unused]] inline void PrintTo(Backend b, std::ostream* os) {
  *os << (b == Backend::kSqlite ? "sqlite" : "postgres");
}

class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  bool Sqlite() const { return GetParam() == Backend::kSqlite; }
  // A new, empty database: a file in this test's folder, or a database on the test cluster.
  std::string Fresh() {
    if (!Sqlite()) return FreshPgDatabase();
    return (dir_.path() / ("s" + std::to_string(++files_) + ".sqlite3")).string();
  }
  std::unique_ptr<vxserver::Store> Open(const std::string& db) {
    if (!Sqlite()) return std::make_unique<vxserver::PgStore>(db);
    return std::make_unique<vxserver::SqliteStore>(db);
  }
  // Fixed SQL straight on the database, past the store.
  void Exec(const std::string& db, const char* sql) {
    if (!Sqlite()) {
      PgExec(db, sql);
      return;
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(raw);
  }

 private:
  TempDir dir_{"vxstorage"};
  int files_ = 0;
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& param) {
  return param.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

}  // namespace vxtest
