// Random form bodies to every form endpoint: the server never crashes or answers 5xx, and
// requests it refuses leave the stored players as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "server_harness.h"

namespace {

using vxtest::ServerHarness;

const char* const kPaths[] = {"/PostScoreVX.php",          "/GetScoreVX.php",  "/GetScoreCountryVX.php",
                              "/GetDataMultiplayerVX.php", "/GetMissions.php", "/GetChallenge.php"};
const char* const kKeys[] = {"table", "idUser", "name", "avatar", "score", "country",
                             "win",   "lose",   "fail", "batch",  "limit", "x"};
const char* const kValues[] = {"useVexadrome",
                               "MissionsQuab",
                               "ChallengeQuab",
                               "Null",
                               "null",
                               "100",
                               "-1",
                               "99999999999",
                               "%00",
                               "%FF%FE",
                               "%3B",
                               "%0A",
                               "%",
                               "%Z",
                               "+",
                               "'",
                               "\"",
                               "<color=red>",
                               "VN",
                               "",
                               "0123456789abcdef0123456789abcdef",
                               "1e9",
                               "=",
                               "&&"};

std::string RandomBody(std::mt19937& rng) {
  std::uniform_int_distribution<int> fieldCount(0, 18);
  std::uniform_int_distribution<size_t> key(0, std::size(kKeys) - 1);
  std::uniform_int_distribution<size_t> value(0, std::size(kValues) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> shape(0, 9);
  std::string body;
  int n = fieldCount(rng);
  for (int i = 0; i < n; ++i) {
    if (!body.empty()) body += '&';
    body += kKeys[key(rng)];
    body += '=';
    int s = shape(rng);
    if (s < 6) {
      body += kValues[value(rng)];
    } else {
      // Raw bytes, some of them what a URL-encoded body may not hold.
      int len = byte(rng) % 40;
      for (int k = 0; k < len; ++k) body += static_cast<char>(byte(rng));
    }
  }
  return body;
}

TEST(Fuzz, RandomFormsNeverCrashOrChangeTheStoreWhenRefused) {
  vxserver::ServerConfig config;
  config.limits = false;  // one address sends them all
  ServerHarness h(config);
  ASSERT_TRUE(h.started);
  ASSERT_EQ(h.Post("/PostScoreVX.php", vxtest::UploadBody("anchor", "500")).body, "Done");
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<size_t> path(0, std::size(kPaths) - 1);
  for (int i = 0; i < 1500; ++i) {
    std::string before = h.Post("/GetScoreVX.php", "table=useVexadrome").body;
    int64_t players = h.store().PlayerCount();
    std::string body = RandomBody(rng);
    const char* p = kPaths[path(rng)];
    vxtest::HttpResult r = h.Post(p, body);
    ASSERT_NE(r.status, 0) << p << " " << body;
    ASSERT_LT(r.status, 500) << p << " " << body;
    if (std::string(p) == "/PostScoreVX.php" && r.body != "Done") {
      ASSERT_EQ(h.store().PlayerCount(), players) << body;
      ASSERT_EQ(h.Post("/GetScoreVX.php", "table=useVexadrome").body, before) << body;
    }
    // Whatever was stored keeps every list line three plain fields.
    std::string list = h.Post("/GetScoreVX.php", "table=useVexadrome").body;
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find('\n', start);
      ASSERT_NE(end, std::string::npos) << list;
      std::string line = list.substr(start, end - start);
      ASSERT_EQ(std::count(line.begin(), line.end(), ';'), 2) << line;
      ASSERT_EQ(line.find('\r'), std::string::npos) << line;
      start = end + 1;
    }
    h.Advance(997);
  }
  EXPECT_EQ(h.Get("/healthz").status, 200);
}

}  // namespace
