// Malformed and hostile uploads and list requests: each gets its documented reply, nothing that
// would break another client's parsing is stored, and the server keeps answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "server_harness.h"

namespace {

using vxtest::ServerHarness;
using vxtest::UploadBody;

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct UploadCase {
  const char* what;
  std::string body;
  int status;
  const char* reply;
  // Expected stored name and avatar/country/best when "Done"; nullptr: nothing stored.
  const char* name;
  const char* avatar;
  const char* country;
  int64_t best;
};

std::vector<UploadCase> Cases() {
  const std::string base = "table=useVexadrome&idUser=u1&avatar=Null&score=700&country=VN";
  // clang-format off
  return {
      {"a body over 4 KiB", base + "&name=" + Repeat("a", 5000), 413, "", nullptr, nullptr, nullptr, 0},
      {"more than 16 fields", base + "&name=A" + Repeat("&x=1", 14), 413, "", nullptr, nullptr, nullptr, 0},
      {"no idUser", "table=useVexadrome&name=A&score=700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"no score", "table=useVexadrome&idUser=u1&name=A", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"no table", "idUser=u1&name=A&score=700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a repeated score", base + "&name=A&score=800", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a repeated idUser", base + "&name=A&idUser=u2", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a table that is not allowed", "table=players&idUser=u1&name=A&score=700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"SQL as the table", "table=useVexadrome%27%3B+DROP+TABLE+players%3B--&idUser=u1&score=700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"SQL as the score", "table=useVexadrome&idUser=u1&score=1+OR+1%3D1", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"SQL as the id", "table=useVexadrome&idUser=x%27);DELETE%2F**%2FFROM%2F**%2Fplayers;--&name=A&score=700", 200, "Done",
       "A", "Null", "Null", 700},
      {"SQL as the name", base + "&name=Robert%27%29%3B+DROP+TABLE+players%3B--", 200, "Done",
       "Robert') DROP TABLE play", "Null", "VN", 700},
      {"SQL as the country", "table=useVexadrome&idUser=u1&name=A&score=700&country=%27+OR+%271%27%3D%271", 200, "Done",
       "A", "Null", "Null", 700},
      {"SQL as the avatar", "table=useVexadrome&idUser=u1&name=A&score=700&avatar=%27%3B+DROP+TABLE+x", 200, "Done",
       "A", "Null", "Null", 700},
      {"SQL as the batch", base + "&name=A&batch=%27%3B+DROP+TABLE+upload_batches%3B--", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"SQL as a tally", base + "&name=A&win=1%3BDROP", 200, "Done", "A", "Null", "VN", 700},
      {"a name with ;", base + "&name=A%3BB%3Bhttp%3A%2F%2Fx", 200, "Done", "ABhttp://x", "Null", "VN", 700},
      {"a name with LF and CR", base + "&name=A%0AB%0DC%0D%0A", 200, "Done", "ABC", "Null", "VN", 700},
      {"a name with a TAB", base + "&name=A%09B", 200, "Done", "AB", "Null", "VN", 700},
      {"a name with colour tags", base + "&name=%3Ccolor%3Dgreen%3EWin%3C%2Fcolor%3E", 200, "Done",
       "color=greenWin/color", "Null", "VN", 700},
      {"a name of 10,000 characters", base + "&name=" + Repeat("w", 10000), 413, "", nullptr, nullptr, nullptr, 0},
      {"a name as long as the body allows", "table=useVexadrome&idUser=u1&score=700&name=" + Repeat("w", 3900), 200,
       "Done", "wwwwwwwwwwwwwwwwwwwwwwww", "Null", "Null", 700},
      {"a name of invalid UTF-8", base + "&name=%C3%28A%FF%FE%E2%82%ACz%ED%A0%80", 200, "Done", "(A\xE2\x82\xAC" "z",
       "Null", "VN", 700},
      {"a name of 30 Japanese letters", base + "&name=" + Repeat("%E3%81%82", 30), 200, "Done",
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82",
       "Null", "VN", 700},
      {"an empty name", base + "&name=+%3B+", 200, "Done", "Player", "Null", "VN", 700},
      {"the name Null", base + "&name=Null", 200, "Done", "Player", "Null", "VN", 700},
      {"a score with a plus sign", base + "&name=A&score=%2B700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a score with a minus sign", "table=useVexadrome&idUser=u1&name=A&score=-700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a score of 20 digits", "table=useVexadrome&idUser=u1&name=A&score=12345678901234567890", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a score over the cap", "table=useVexadrome&idUser=u1&name=A&score=100000001", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a score with a blank", "table=useVexadrome&idUser=u1&name=A&score=700+", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a country of three letters", "table=useVexadrome&idUser=u1&name=A&score=700&country=VNM", 200, "Done",
       "A", "Null", "Null", 700},
      {"a non-ISO country", "table=useVexadrome&idUser=u1&name=A&score=700&country=hk", 200, "Done", "A", "Null", "HK", 700},
      {"an avatar on another host", "table=useVexadrome&idUser=u1&name=A&score=700&avatar=http%3A%2F%2F10.0.0.1%2F1%2Fpicture%3Fg%26width%3D128%26height%3D128",
       200, "Done", "A", "Null", "Null", 700},
      {"an avatar with a non-numeric id", "table=useVexadrome&idUser=u1&name=A&score=700&avatar=https%3A%2F%2Fgraph.facebook.com%2Fme%2Fpicture%3Fg%26width%3D128%26height%3D128",
       200, "Done", "A", "Null", "Null", 700},
      {"an avatar with a tail", "table=useVexadrome&idUser=u1&name=A&score=700&avatar=https%3A%2F%2Fgraph.facebook.com%2F1%2Fpicture%3Fg%26width%3D128%26height%3D128%3B",
       200, "Done", "A", "Null", "Null", 700},
      {"the allowed avatar", "table=useVexadrome&idUser=u1&name=A&score=700&avatar=https%3A%2F%2Fgraph.facebook.com%2F12%2Fpicture%3Fg%26width%3D128%26height%3D128",
       200, "Done", "A", "https://graph.facebook.com/12/picture?g&width=128&height=128", "Null", 700},
      {"the id Null", "table=useVexadrome&idUser=Null&name=A&score=700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"an id with a space", "table=useVexadrome&idUser=a+b&name=A&score=700", 200, "Error", nullptr, nullptr, nullptr, 0},
      {"an id of 129 characters", "table=useVexadrome&name=A&score=700&idUser=" + Repeat("i", 129), 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a batch of 31 digits", base + "&name=A&batch=" + Repeat("a", 31), 200, "Error", nullptr, nullptr, nullptr, 0},
      {"a broken escape", base + "&name=%ZZ", 413, "", nullptr, nullptr, nullptr, 0},
  };
  // clang-format on
}

TEST(BadUploads, EachGetsItsReplyAndStoresOnlyCleanFields) {
  for (const UploadCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    ServerHarness h;
    ASSERT_TRUE(h.started);
    vxtest::HttpResult r = h.Post("/PostScoreVX.php", c.body);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.reply);
    if (!c.name) {
      EXPECT_EQ(h.store().PlayerCount(), 0);
      continue;
    }
    ASSERT_EQ(h.store().PlayerCount(), 1);
    std::string list = h.Post("/GetScoreVX.php", "table=useVexadrome&limit=30").body;
    std::string expected = std::string(c.name) + ";" + c.avatar + ";" + std::to_string(c.best) + "\n";
    EXPECT_EQ(list, expected);
    EXPECT_EQ(h.Post("/GetScoreCountryVX.php", std::string("table=useVexadrome&country=") + c.country).body, expected);
    EXPECT_EQ(h.Get("/healthz").status, 200);
  }
}

struct ListCase {
  const char* what;
  std::string body;
  const char* reply;
};

TEST(BadListRequests, AreAnsweredNullOrClamped) {
  ServerHarness h;
  for (int i = 0; i < 35; ++i) {
    h.Advance(100);
    std::string id = "p" + std::to_string(100 + i);
    ASSERT_EQ(h.Post("/PostScoreVX.php", UploadBody(id, std::to_string(1000 + i))).body, "Done");
  }
  auto lines = [](const std::string& body) { return std::count(body.begin(), body.end(), '\n'); };
  // clang-format off
  const ListCase cases[] = {
      {"a table that is not allowed", "table=players&limit=30", "null"},
      {"SQL as the table", "table=useVexadrome%27+OR+1%3D1--&limit=30", "null"},
      {"no table", "limit=30", "null"},
      {"a repeated limit", "table=useVexadrome&limit=3&limit=4", "null"},
      {"SQL as the country", "table=useVexadrome&limit=30&country=VN%27+OR+%271%27%3D%271", "null"},
  };
  // clang-format on
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h.Post("/GetScoreCountryVX.php", c.body).body, c.reply);
  }
  struct Limit {
    const char* limit;
    long rows;
  };
  const Limit limits[] = {{"limit=-1", 1},
                          {"limit=0", 1},
                          {"limit=1000000000", 30},
                          {"limit=99999999999999999999", 30},
                          {"limit=abc", 30},
                          {"limit=", 30},
                          {"x=1", 30},
                          {"limit=3", 3},
                          {"limit=1%3BDROP", 30}};
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.limit);
    std::string body = h.Post("/GetScoreVX.php", std::string("table=useVexadrome&") + l.limit).body;
    EXPECT_EQ(lines(body), l.rows);
    EXPECT_EQ(body.substr(0, 14), "Ana;Null;1034\n");
  }
  EXPECT_EQ(h.store().PlayerCount(), 35);
}

TEST(RateLimits, AThousandUploadsAMinuteFromOneIdStoreTwenty) {
  ServerHarness h;
  h.nowMs = 1'700'000'040'000;  // the start of a minute
  int done = 0, busy = 0;
  for (int i = 0; i < 1000; ++i) {
    std::string reply = h.Post("/PostScoreVX.php", UploadBody("spammer", std::to_string(100 + i))).body;
    done += reply == "Done";
    busy += reply == "Busy";
    h.Advance(50);  // 1000 requests in 50 s of server time
  }
  EXPECT_EQ(done, 20);
  EXPECT_EQ(busy, 980);
  // Another player from the same address is not blocked by one id's flood, and the limit lifts
  // with the next minute.
  EXPECT_EQ(h.Post("/PostScoreVX.php", UploadBody("other", "100")).body, "Done");
  h.Advance(60 * 1000);
  EXPECT_EQ(h.Post("/PostScoreVX.php", UploadBody("spammer", "200")).body, "Done");
  EXPECT_EQ(h.Get("/healthz").status, 200);
}

TEST(RateLimits, OneAddressIsCappedAcrossIds) {
  ServerHarness h;
  int done = 0;
  for (int i = 0; i < 230; ++i)
    done += h.Post("/PostScoreVX.php", UploadBody("id" + std::to_string(i), "100")).body == "Done";
  EXPECT_EQ(done, 200);
  int lists = 0;
  for (int i = 0; i < 620; ++i) lists += h.Post("/GetScoreVX.php", "table=useVexadrome").body != "null";
  EXPECT_EQ(lists, 600);
}

}  // namespace
