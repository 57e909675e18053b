// Every endpoint answered with the exact bytes and headers the game compares against.
#include <gtest/gtest.h>

#include "server_harness.h"
#include "vxserver/schedule.h"

namespace {

using vxtest::ServerHarness;

struct Case {
  const char* what;
  const char* method;
  const char* path;
  const char* body;
  int status;
  const char* reply;
  const char* contentType;
};

// clang-format off
const Case kCases[] = {
    {"an upload is stored", "POST", "/PostScoreVX.php",
     "table=useVexadrome&idUser=1b4e28ba-2fa1-4d3b-a3f5-ef19b5a7633b&name=No+name&avatar=Null&score=100&country=VN&win=0&lose=0&fail=0",
     200, "Done", "text/plain; charset=utf-8"},
    {"the world list", "POST", "/GetScoreVX.php", "table=useVexadrome&limit=30", 200,
     "Bea;Null;900\nAna;https://graph.facebook.com/42/picture?g&width=128&height=128;500\nNo name;Null;100\n",
     "text/plain; charset=utf-8"},
    {"the country list", "POST", "/GetScoreCountryVX.php", "table=useVexadrome&limit=30&country=VN", 200,
     "Ana;https://graph.facebook.com/42/picture?g&width=128&height=128;500\nNo name;Null;100\n",
     "text/plain; charset=utf-8"},
    {"the Null bucket", "POST", "/GetScoreCountryVX.php", "table=useVexadrome&limit=30&country=Null", 200,
     "Bea;Null;900\n", "text/plain; charset=utf-8"},
    {"an empty country", "POST", "/GetScoreCountryVX.php", "table=useVexadrome&limit=30&country=JP", 200,
     "null", "text/plain; charset=utf-8"},
    {"the race list", "POST", "/GetDataMultiplayerVX.php", "table=useVexadrome&limit=30", 200,
     "Ana;https://graph.facebook.com/42/picture?g&width=128&height=128;2\n", "text/plain; charset=utf-8"},
    {"the mission of the day", "POST", "/GetMissions.php", "table=MissionsQuab", 200,
     "M;2023-11-14;0;10;0;500", "text/plain; charset=utf-8"},
    {"the challenge of the day", "POST", "/GetChallenge.php", "table=ChallengeQuab", 200,
     "C;2023-11-14;VEX;1;1,3", "text/plain; charset=utf-8"},
    {"the mission asked with the challenge table", "POST", "/GetMissions.php", "table=ChallengeQuab", 200,
     "null", "text/plain; charset=utf-8"},
    {"the store link without a store", "GET", "/Others/ChangeLink.php?index=0", "", 200, nullptr,
     "text/html; charset=utf-8"},
    {"another store link index", "GET", "/Others/ChangeLink.php?index=1", "", 404, "", ""},
    {"a store link without index", "GET", "/Others/ChangeLink.php", "", 404, "", ""},
    {"a store link to an address", "GET", "/Others/ChangeLink.php?index=https://evil.example/", "", 404, "", ""},
    {"the privacy page", "GET", "/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA/", "", 200, nullptr,
     "text/html; charset=utf-8"},
    {"the privacy page without its slash", "GET", "/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA", "", 301, "", ""},
    {"the share icon", "GET", "/Others/Icons/IconZindralo.png", "", 200, nullptr, "image/png"},
    {"health", "GET", "/healthz", "", 200, "ok\n", "text/plain; charset=utf-8"},
    {"an unknown path", "GET", "/wp-admin.php", "", 404, "", ""},
    {"an upload by GET", "GET", "/PostScoreVX.php", "", 405, "", ""},
    {"the icon by POST", "POST", "/Others/Icons/IconZindralo.png", "", 405, "", ""},
};
// clang-format on

class EndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.started);
    // 2023-11-14 is day 19675; the rotation's entry 19675 % 10 = 5 is replaced by the schedule.
    ASSERT_EQ(
        h.Post("/PostScoreVX.php",
               "table=useVexadrome&idUser=ana&name=Ana&avatar=https%3A%2F%2Fgraph.facebook.com%2F42%2Fpicture%3Fg%"
               "26width%3D128%26height%3D128&score=500&country=vn&win=2&lose=1&fail=0")
            .body,
        "Done");
    ASSERT_EQ(h.Post("/PostScoreVX.php", vxtest::UploadBody("bea", "900", "country=Null")).body,
              "Error");  // the same field twice
    ASSERT_EQ(h.Post("/PostScoreVX.php",
                     "table=useVexadrome&idUser=bea&name=Bea&avatar=Null&score=900&country=Null&win=0&lose=0&fail=0")
                  .body,
              "Done");
  }
  vxserver::ServerConfig Config() {
    vxserver::ServerConfig c;
    c.scheduleFile = ScheduleFile();
    return c;
  }
  std::string ScheduleFile() {
    std::string path = (dir.path() / "schedule.txt").string();
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("# date kind record\n2023-11-14 mission 0;10;0;500\n2023-11-14 challenge VEX;1;1,3\n", f);
    std::fclose(f);
    return path;
  }
  vxtest::TempDir dir{"vxschedule"};
  ServerHarness h{Config()};
};

TEST_F(EndpointsTest, EachRequestGetsItsExactReply) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    vxtest::HttpResult r = std::string(c.method) == "GET" ? h.Get(c.path) : h.Post(c.path, c.body);
    EXPECT_EQ(r.status, c.status);
    if (c.reply) {
      EXPECT_EQ(r.body, c.reply);
    }
    EXPECT_EQ(r.contentType, c.contentType);
    if (c.status == 200) {
      EXPECT_EQ(r.cacheControl, "no-store");
    }
  }
}

TEST_F(EndpointsTest, TheStoreLinkRedirectsOnlyToTheConfiguredStore) {
  vxserver::ServerConfig config;
  config.storeUrl = "https://store.example/app/vexadrome";
  ServerHarness withStore(config);
  vxtest::HttpResult r = withStore.Get("/Others/ChangeLink.php?index=0&to=https://evil.example/");
  EXPECT_EQ(r.status, 302) << r.body;
  EXPECT_EQ(r.location, "https://store.example/app/vexadrome");
}

TEST_F(EndpointsTest, TheIconIsAPng) {
  std::string png = h.Get("/Others/Icons/IconZindralo.png").body;
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(EndpointsTest, ADayServesOneTextUntilTheNextDay) {
  std::string first = h.Post("/GetChallenge.php", "table=ChallengeQuab").body;
  h.Advance(3600 * 1000);
  EXPECT_EQ(h.Post("/GetChallenge.php", "table=ChallengeQuab").body, first);
  h.Advance(24 * 3600 * 1000);
  std::string next = h.Post("/GetChallenge.php", "table=ChallengeQuab").body;
  EXPECT_NE(next, first);
  EXPECT_EQ(next.substr(0, 13), "C;2023-11-15;");
}

struct GeoCase {
  const char* latlng;
  const char* status;
  const char* country;  // nullptr: no result
};

TEST(Geocoding, CoordinatesMapToACountryOrAStatus) {
  // clang-format off
  const GeoCase cases[] = {
      {"21.0278,105.8342", "OK", "VN"}, {"35.68,139.69", "OK", "JP"}, {"-33.87,151.21", "OK", "AU"},
      {"0.0,-160.0", "ZERO_RESULTS", nullptr}, {"21,105,7", "INVALID_REQUEST", nullptr},
      {"1e3,5", "INVALID_REQUEST", nullptr}, {"abc", "INVALID_REQUEST", nullptr}, {"", "INVALID_REQUEST", nullptr},
      {"91,0", "INVALID_REQUEST", nullptr}, {"21,0%2C5", "INVALID_REQUEST", nullptr},
  };
  // clang-format on
  ServerHarness h;
  for (const GeoCase& c : cases) {
    SCOPED_TRACE(c.latlng);
    vxtest::HttpResult r = h.Get(std::string("/maps/api/geocode/xml?latlng=") + c.latlng + "&sensor=true&key=k");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "application/xml; charset=UTF-8");
    EXPECT_NE(r.body.find(std::string("<status>") + c.status + "</status>"), std::string::npos) << r.body;
    if (c.country) {
      EXPECT_NE(r.body.find(std::string("<short_name>") + c.country + "</short_name><type>country</type>"),
                std::string::npos);
    } else {
      EXPECT_EQ(r.body.find("<result>"), std::string::npos);
    }
  }
}

}  // namespace
