// The test server's faults file: every directive against a running server, "times N" queues, a
// file switched while the server runs, the switches (day, checks, limits), the file's errors,
// and the players it seeds, loads and dumps on both storage backends.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "pg_cluster.h"
#include "server_harness.h"
#include "vxserver/faults.h"
#include "vxserver/schedule.h"
#include "vxserver/seed_players.h"

namespace {

using Clock = std::chrono::steady_clock;
using vxtest::HttpResult;
using vxtest::ServerHarness;
using vxtest::UploadBody;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Files = std::vector<std::pair<std::string, std::string>>;

// A server started on a faults file of the given text, with `files` (name, text) beside it.
struct FaultServer {
  explicit FaultServer(const std::string& text, vxserver::ServerConfig config = {}, const std::string& database = "",
                       const Files& files = {})
      : file((dir.path() / "test.faults").string()) {
    for (const auto& [name, content] : files) Write((dir.path() / name).string(), content);
    Write(file, text);
    config.faultsFile = file;
    h = std::make_unique<ServerHarness>(config, database);
  }
  // A client of its own, so a dropped or held connection does not touch the harness's.
  HttpResult Fresh(const std::string& method, const std::string& path, const std::string& body, int timeoutMs = 5000) {
    httplib::Client c("127.0.0.1", h->server.Port());
    c.set_read_timeout(std::chrono::milliseconds(timeoutMs));
    httplib::Result r =
        method == "GET" ? c.Get(path.c_str()) : c.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    HttpResult out;
    if (r) {
      out.status = r->status;
      out.body = r->body;
    }
    return out;
  }
  // Stops the server, writing its dump. The harness's idle keep-alive connection goes first: the
  // server would wait out its keep-alive time for it.
  void Stop() {
    h->client.reset();
    h->server.Stop();
    h->server.Wait();
  }
  vxtest::TempDir dir{"vxfaults"};
  std::string file;
  std::unique_ptr<ServerHarness> h;
};

const std::string kAnaAvatar = "https://graph.facebook.com/100000000/picture?g&width=128&height=128";
// The lists of "players 2": p000001 (Bea, 8019, one win) above p000000 (Ana, 100), both in US.
const std::string kWorld = "Bea;Null;8019\nAna;" + kAnaAvatar + ";100\n";
const char* const kUpload = "table=useVexadrome&idUser=u1&name=Uma&avatar=Null&score=300&country=VN";
const char* const kLatLngVietnam = "/maps/api/geocode/xml?latlng=21.03,105.85&sensor=true";

struct ShapeCase {
  std::string faults;
  const char* method;
  const char* path;
  const char* body;
  int status;                                     // 0: no reply at all
  std::optional<std::string> reply;               // the exact body, when known
  std::function<void(const std::string&)> check;  // else what the body must show
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Faults, EachDirectiveShapesItsEndpointsReplies) {
  const int day = 19675;  // the harness's clock: 2023-11-14
  const std::string mission = vxserver::Schedule().For(day).mission;
  const std::string challenge = vxserver::Schedule().For(day).challenge;
  auto namesCountry = [](const std::string& code) {
    return [code](const std::string& xml) {
      EXPECT_NE(xml.find("<short_name>" + code + "</short_name><type>country</type>"), std::string::npos) << xml;
    };
  };
  const std::string challengeSpaced = "C " + challenge.substr(1);
  // clang-format off
  const std::vector<ShapeCase> cases = {
      {"upload status 500", "POST", "/PostScoreVX.php", kUpload, 500, "", {}},
      {"upload close", "POST", "/PostScoreVX.php", kUpload, 0, std::nullopt, {}},
      {"upload body done-blank", "POST", "/PostScoreVX.php", kUpload, 200, "Done ", {}},
      {"upload body done-lf", "POST", "/PostScoreVX.php", kUpload, 200, "Done\n", {}},
      {"upload body done-lower", "POST", "/PostScoreVX.php", kUpload, 200, "done", {}},
      {"upload body empty", "POST", "/PostScoreVX.php", kUpload, 200, "", {}},
      {"world body null", "POST", "/GetScoreVX.php", "table=useVexadrome", 200, "null", {}},
      {"world body NULL", "POST", "/GetScoreVX.php", "table=useVexadrome", 200, "NULL", {}},
      {"upload status 500", "POST", "/GetScoreVX.php", "table=useVexadrome", 200, kWorld, {}},
      {"world list crlf", "POST", "/GetScoreVX.php", "table=useVexadrome", 200,
       "Bea;Null;8019\r\nAna;" + kAnaAvatar + ";100\r\n", {}},
      {"world list no-final-lf", "POST", "/GetScoreVX.php", "table=useVexadrome", 200,
       "Bea;Null;8019\nAna;" + kAnaAvatar + ";100", {}},
      {"country list extra-lf", "POST", "/GetScoreCountryVX.php", "table=useVexadrome&country=US", 200, kWorld + "\n", {}},
      {"world list blank-line", "POST", "/GetScoreVX.php", "table=useVexadrome", 200,
       "Bea;Null;8019\n\nAna;" + kAnaAvatar + ";100\n", {}},
      {"world list two-fields", "POST", "/GetScoreVX.php", "table=useVexadrome", 200,
       "Bea;Null\nAna;" + kAnaAvatar + ";100\n", {}},
      {"race list non-integer", "POST", "/GetDataMultiplayerVX.php", "table=useVexadrome", 200, "Bea;Null;12a\n", {}},
      {"country list crlf", "POST", "/GetScoreCountryVX.php", "table=useVexadrome&country=JP", 200, "null", {}},
      {"mission record trailing-lf", "POST", "/GetMissions.php", "table=MissionsQuab", 200, mission + "\n", {}},
      {"mission record short", "POST", "/GetMissions.php", "table=MissionsQuab", 200,
       mission.substr(0, mission.rfind(';')), {}},
      {"challenge record long", "POST", "/GetChallenge.php", "table=ChallengeQuab", 200, challenge + ";1", {}},
      {"challenge record space", "POST", "/GetChallenge.php", "table=ChallengeQuab", 200, challengeSpaced, {}},
      {"mission record short", "POST", "/GetChallenge.php", "table=ChallengeQuab", 200, challenge, {}},
      {"geocode zero-results", "GET", kLatLngVietnam, "", 200, std::nullopt, [](const std::string& xml) {
         EXPECT_NE(xml.find("<status>ZERO_RESULTS</status>"), std::string::npos) << xml;
         EXPECT_EQ(xml.find("<result>"), std::string::npos) << xml;
       }},
      {"geocode denied", "GET", kLatLngVietnam, "", 200, std::nullopt, [](const std::string& xml) {
         EXPECT_NE(xml.find("<status>REQUEST_DENIED</status>"), std::string::npos) << xml;
         EXPECT_EQ(xml.find("<result>"), std::string::npos) << xml;
       }},
      {"geocode country-fifth", "GET", kLatLngVietnam, "", 200, std::nullopt, [](const std::string& xml) {
         size_t country = xml.find("<type>country</type>");
         ASSERT_NE(country, std::string::npos) << xml;
         EXPECT_EQ(Count(xml.substr(0, country), "<address_component>"), 5u) << xml;
         EXPECT_NE(xml.find("<short_name>VN</short_name><type>country"), std::string::npos) << xml;
       }},
      {"geocode no-short-name", "GET", kLatLngVietnam, "", 200, std::nullopt, [](const std::string& xml) {
         EXPECT_NE(xml.find("<long_name>Vietnam</long_name><type>country</type>"), std::string::npos) << xml;
         EXPECT_EQ(Count(xml, "<short_name>"), 2u) << xml;
       }},
      {"geocode malformed", "GET", kLatLngVietnam, "", 200, std::nullopt, [](const std::string& xml) {
         EXPECT_NE(xml.find("<status>OK</status>"), std::string::npos) << xml;
         EXPECT_EQ(xml.find("</GeocodeResponse>"), std::string::npos) << xml;
         EXPECT_EQ(xml.find("</result>"), std::string::npos) << xml;
       }},
      {"geocode country JP", "GET", kLatLngVietnam, "", 200, std::nullopt, namesCountry("JP")},
      {"geocode country fo", "GET", "/maps/api/geocode/xml?latlng=0.0,-160.0", "", 200, std::nullopt, namesCountry("FO")},
      {"geocode country JP\ngeocode country-fifth", "GET", kLatLngVietnam, "", 200, std::nullopt,
       [](const std::string& xml) {
         EXPECT_EQ(Count(xml.substr(0, xml.find("<type>country")), "<address_component>"), 5u) << xml;
         EXPECT_NE(xml.find("<short_name>JP</short_name><type>country"), std::string::npos) << xml;
       }},
      {"geocode status 500", "GET", kLatLngVietnam, "", 500, "", {}},
      {"links status 500", "GET", "/Others/ChangeLink.php?index=0", "", 500, "", {}},
      {"links close", "GET", "/Others/Icons/IconZindralo.png", "", 0, std::nullopt, {}},
      {"links body empty", "GET", "/Others/ChangeLink.php?index=0", "", 200, "", {}},
      {"all status 500", "POST", "/GetMissions.php", "table=MissionsQuab", 500, "", {}},
      {"all list two-fields", "POST", "/GetDataMultiplayerVX.php", "table=useVexadrome", 200, "Bea;Null\n", {}},
      {"all list two-fields", "POST", "/GetMissions.php", "table=MissionsQuab", 200, mission, {}},
      {"all close", "GET", kLatLngVietnam, "", 0, std::nullopt, {}},
      {"all close", "GET", "/healthz", "", 200, "ok\n", {}},
  };
  // clang-format on
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.faults + " / " + c.path);
    FaultServer s("players 2\n" + c.faults + "\n");
    ASSERT_TRUE(s.h->started) << (s.h->errors.empty() ? "" : s.h->errors[0]);
    HttpResult r = s.Fresh(c.method, c.path, c.body);
    EXPECT_EQ(r.status, c.status);
    if (c.reply) {
      EXPECT_EQ(r.body, *c.reply);
    }
    if (c.check) c.check(r.body);
  }
}

TEST(Faults, AReplacedUploadReplyStillStoresTheUploadButAStatusOrACloseDoesNot) {
  for (const char* fault : {"body done-lf", "status 500", "close", "delay 1"}) {
    SCOPED_TRACE(fault);
    FaultServer s(std::string("upload ") + fault + "\n");
    s.Fresh("POST", "/PostScoreVX.php", kUpload);
    bool reaches = std::string(fault).rfind("body", 0) == 0 || std::string(fault).rfind("delay", 0) == 0;
    EXPECT_EQ(s.h->store().PlayerCount(), reaches ? 1 : 0);
  }
}

TEST(Faults, ADelayAnswersAfterItsTimeAndLeavesOtherEndpointsAlone) {
  FaultServer s("upload delay 300\n");
  Clock::time_point start = Clock::now();
  EXPECT_EQ(s.Fresh("POST", "/PostScoreVX.php", kUpload).body, "Done");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  // The list is not delayed: it answers while the upload's worker sleeps.
  std::thread slow([&] { s.Fresh("POST", "/PostScoreVX.php", kUpload); });
  HttpResult list = s.Fresh("POST", "/GetScoreVX.php", "table=useVexadrome");
  EXPECT_EQ(list.body, "Uma;Null;300\n");
  slow.join();
}

TEST(Faults, AHangNeverAnswersFreesItsWorkerWhenTheClientLeavesAndNeverHoldsUpTheStop) {
  vxserver::ServerConfig config;
  FaultServer s("upload hang\n", config);
  ASSERT_TRUE(s.h->started);
  // The harness runs 4 workers: more hung requests than that, each given up by its client, must
  // leave the server answering.
  for (int i = 0; i < 6; ++i) {
    Clock::time_point start = Clock::now();
    EXPECT_EQ(s.Fresh("POST", "/PostScoreVX.php", kUpload, 300).status, 0);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  }
  EXPECT_EQ(s.Fresh("POST", "/GetScoreVX.php", "table=useVexadrome").body, "null");
  // One still waiting when the server stops: the stop ends it with no reply.
  HttpResult held;
  std::thread waiting([&] { held = s.Fresh("POST", "/PostScoreVX.php", kUpload, 60000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Clock::time_point stop = Clock::now();
  s.Stop();
  waiting.join();
  EXPECT_LT(Clock::now() - stop, std::chrono::seconds(10));
  EXPECT_EQ(held.status, 0);
  EXPECT_EQ(s.h->store().PlayerCount(), 0);
}

TEST(Faults, TimesNUsesUpDirectivesInFileOrder) {
  FaultServer s(
      "upload status 500 times 1\n"
      "upload close times 1\n"
      "upload body done-lf times 2\n"
      "all body done-lower times 1\n");
  std::vector<int> statuses;
  std::vector<std::string> bodies;
  for (int i = 0; i < 6; ++i) {
    HttpResult r = s.Fresh("POST", "/PostScoreVX.php", kUpload);
    statuses.push_back(r.status);
    bodies.push_back(r.body);
  }
  EXPECT_EQ(statuses, (std::vector<int>{500, 0, 200, 200, 200, 200}));
  EXPECT_EQ(bodies, (std::vector<std::string>{"", "", "Done\n", "Done\n", "done", "Done"}));
  // "all" counted the uploads, so the list is no longer touched.
  EXPECT_EQ(s.Fresh("POST", "/GetScoreVX.php", "table=useVexadrome").body, "Uma;Null;300\n");

  // An "all" count is shared by every endpoint it covers.
  FaultServer shared("all status 500 times 2\n");
  EXPECT_EQ(shared.Fresh("POST", "/GetMissions.php", "table=MissionsQuab").status, 500);
  EXPECT_EQ(shared.Fresh("GET", kLatLngVietnam, "").status, 500);
  EXPECT_EQ(shared.Fresh("POST", "/GetMissions.php", "table=MissionsQuab").status, 200);
  EXPECT_EQ(shared.Fresh("GET", kLatLngVietnam, "").status, 200);
}

// Polls `probe` until it returns `want` or `limit` passes; the time it took, or nullopt.
std::optional<std::chrono::milliseconds> Until(const std::function<std::string()>& probe, const std::string& want,
                                               std::chrono::milliseconds limit) {
  Clock::time_point start = Clock::now();
  while (Clock::now() - start < limit) {
    if (probe() == want) return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

TEST(Faults, AChangedFileTakesEffectWhileTheServerRunsAndABadOneIsIgnored) {
  FaultServer s("upload body done-lower\n");
  // A new player each time and a second between them, so the rate limits never answer instead.
  int n = 0;
  auto upload = [&] {
    s.h->Advance(1000);
    return s.Fresh("POST", "/PostScoreVX.php", UploadBody("u" + std::to_string(++n), "100")).body;
  };
  EXPECT_EQ(upload(), "done");
  Write(s.file, "upload body done-lf\n");
  std::optional<std::chrono::milliseconds> took = Until(upload, "Done\n", std::chrono::seconds(3));
  ASSERT_TRUE(took) << "the new faults never took effect";
  EXPECT_LT(took->count(), 2000);
  // A file with an error changes nothing; the running faults stay.
  Write(s.file, "upload body done-blank\nupload explode\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(upload(), "Done\n");
  // Emptied: no faults at all; then back, and then a count that runs out.
  Write(s.file, "# nothing\n");
  EXPECT_TRUE(Until(upload, "Done", std::chrono::seconds(3)));
  Write(s.file, "upload body done-lf\n");
  EXPECT_TRUE(Until(upload, "Done\n", std::chrono::seconds(3)));
  Write(s.file, "upload body done-lf times 1\n");
  EXPECT_TRUE(Until(upload, "Done", std::chrono::seconds(3)));
}

TEST(Faults, TheSwitchesFixTheDayAndTurnChecksAndLimitsOff) {
  vxserver::ServerConfig config;
  config.today = vxserver::ParseDay("2024-01-01");
  {
    // The file's day wins over --today, and a rewrite moves it.
    FaultServer s("today 2025-06-01\n", config);
    auto day = [&] { return s.Fresh("POST", "/GetMissions.php", "table=MissionsQuab").body.substr(0, 13); };
    EXPECT_EQ(day(), "M;2025-06-01;");
    Write(s.file, "today 2025-06-02\n");
    EXPECT_TRUE(Until(day, "M;2025-06-02;", std::chrono::seconds(3)));
    Write(s.file, "\n");
    EXPECT_TRUE(Until(day, "M;2024-01-01;", std::chrono::seconds(3)));
  }
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "limits off" : "limits on");
    FaultServer s(off ? "limits off\n" : "\n");
    int busy = 0;
    for (int i = 0; i < 25; ++i) busy += s.h->Post("/PostScoreVX.php", UploadBody("same", "100")).body == "Busy";
    EXPECT_EQ(busy, off ? 0 : 5);
  }
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "checks off" : "checks on");
    FaultServer s(off ? "checks off\n" : "\n");
    ASSERT_EQ(s.h->Post("/PostScoreVX.php", UploadBody("ana", "100")).body, "Done");
    ASSERT_EQ(
        s.h->Post("/PostScoreVX.php",
                  "table=useVexadrome&idUser=ana&name=Ana&avatar=Null&score=900000&country=VN&win=50&lose=0&fail=0")
            .body,
        "Done");
    EXPECT_EQ(s.h->Post("/GetScoreVX.php", "table=useVexadrome").body, off ? "Ana;Null;900000\n" : "Ana;Null;100\n");
    EXPECT_EQ(s.h->store().Player("useVexadrome", "ana")->wins, off ? 50 : 1);
  }
}

struct ErrorCase {
  const char* line;
  const char* error;
};

TEST(FaultsFile, EveryBadLineIsReportedWithItsFileAndLine) {
  // clang-format off
  const ErrorCase cases[] = {
      {"upload explode", "unknown directive \"explode\""},
      {"uplod delay 5", "unknown directive or endpoint \"uplod\""},
      {"upload", "needs a directive"},
      {"upload delay", "delay wants milliseconds"},
      {"upload delay -5", "delay wants milliseconds"},
      {"upload delay 600001", "delay wants milliseconds"},
      {"upload status 404", "status takes only 500"},
      {"upload body Done", "body wants one of done-blank, done-lf"},
      {"world list", "list wants one of crlf"},
      {"upload list crlf", "list shapes apply to world, country and race only"},
      {"world record short", "record shapes apply to mission and challenge only"},
      {"upload zero-results", "zero-results applies to geocode only"},
      {"all country JP", "country applies to geocode only"},
      {"geocode country VNM", "country wants a two-letter code"},
      {"geocode denied now", "wrong number of words"},
      {"upload hang times 0", "times wants a count of at least 1"},
      {"upload hang times x", "times wants a count of at least 1"},
      {"upload hang forever", "wrong number of words"},
      {"today 2025-02-30", "today wants a date"},
      {"checks on", "checks takes only \"off\""},
      {"limits", "limits takes only \"off\""},
      {"players -1", "players wants a count"},
      {"players 1000001", "players wants a count"},
      {"load", "load wants one file name"},
      {"dump a b", "dump wants one file name"},
  };
  // clang-format on
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    vxserver::FaultSet::Parse("t.faults", std::string("# faults\n\n") + c.line + "\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("t.faults:3: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  // A whole file: every error, each on its line; the sound lines around them count for nothing.
  std::vector<std::string> errors;
  vxserver::FaultSet::Parse("t.faults", "today 2025-06-01\r\nupload hang\nbad\n\ntoday 2025-06-02\n", errors);
  EXPECT_EQ(errors, (std::vector<std::string>{"t.faults:3: unknown directive or endpoint \"bad\"",
                                              "t.faults:5: \"today\" given twice"}));
  // A server does not start on a bad file, nor on one it cannot read.
  FaultServer bad("upload hang\nupload body nothing # trailing comment\n");
  EXPECT_FALSE(bad.h->started);
  ASSERT_EQ(bad.h->errors.size(), 1u);
  EXPECT_EQ(bad.h->errors[0].rfind(bad.file + ":2: body wants one of", 0), 0u) << bad.h->errors[0];
  vxserver::ServerConfig missing;
  missing.faultsFile = (bad.dir.path() / "none.faults").string();
  ServerHarness none(missing);
  EXPECT_FALSE(none.started);
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_EQ(none.errors[0], missing.faultsFile + ":0: cannot read the file");
}

TEST(FaultsFile, ASoundFileParsesEveryDirective) {
  std::vector<std::string> errors;
  vxserver::FaultSet set = vxserver::FaultSet::Parse("/x/t.faults",
                                                     "# a test's faults\n"
                                                     "upload delay 250 times 3   # slow at first\n"
                                                     "\tworld hang\n"
                                                     "country close\n"
                                                     "race status 500\n"
                                                     "mission body NULL\n"
                                                     "challenge record space times 1\n"
                                                     "all list extra-lf\n"
                                                     "geocode no-short-name\n"
                                                     "geocode country fo\n"
                                                     "links delay 0\n"
                                                     "today 2025-06-01\n"
                                                     "checks off\n"
                                                     "limits off\n"
                                                     "players 100000\n"
                                                     "load fixture.tsv\n"
                                                     "dump /tmp/out.jsonl\n",
                                                     errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(set.rules.size(), 10u);
  EXPECT_EQ(set.rules[0].value, 250);
  EXPECT_EQ(set.rules[0].times, 3);
  EXPECT_EQ(set.rules[1].times, -1);
  EXPECT_TRUE(set.rules[6].all);
  EXPECT_EQ(set.rules[8].country, "FO");
  EXPECT_EQ(set.today, vxserver::ParseDay("2025-06-01"));
  EXPECT_TRUE(set.checksOff);
  EXPECT_TRUE(set.limitsOff);
  EXPECT_EQ(set.players, 100000);
  EXPECT_EQ(set.loadFile, "/x/fixture.tsv");  // beside the faults file
  EXPECT_EQ(set.dumpFile, "/tmp/out.jsonl");
}

enum class Backend { kSqlite, kPostgres };
[[maybe_unused]] void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::kSqlite ? "sqlite" : "postgres"); }

class FaultPlayers : public ::testing::TestWithParam<Backend> {
 protected:
  std::string Database() { return GetParam() == Backend::kPostgres ? vxtest::FreshPgDatabase() : ""; }
};

std::vector<nlohmann::json> Dumped(const std::string& path) {
  std::vector<nlohmann::json> rows;
  std::istringstream in(Read(path));
  std::string line;
  while (std::getline(in, line)) rows.push_back(nlohmann::json::parse(line));
  return rows;
}

std::string ListOf(std::vector<nlohmann::json> players, const char* figure) {
  std::string body;
  for (size_t i = 0; i < players.size() && i < 30; ++i) {
    const nlohmann::json& p = players[i];
    body += p["name"].get<std::string>() + ";" + p["avatar"].get<std::string>() + ";" +
            std::to_string(p[figure].get<int64_t>()) + "\n";
  }
  return body.empty() ? "null" : body;
}

TEST_P(FaultPlayers, GeneratedPlayersAreStoredAndListedInOrder) {
  vxtest::TempDir out("vxdump");
  std::string dump = (out.path() / "players.jsonl").string();
  Clock::time_point start = Clock::now();
  FaultServer s("players 1000\ndump " + dump + "\n", {}, Database());
  ASSERT_TRUE(s.h->started) << (s.h->errors.empty() ? "" : s.h->errors[0]);
  RecordProperty("start_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
  EXPECT_EQ(s.h->store().PlayerCount(), 1000);
  std::string world = s.h->Post("/GetScoreVX.php", "table=useVexadrome").body;
  std::string race = s.h->Post("/GetDataMultiplayerVX.php", "table=useVexadrome").body;
  std::map<std::string, std::string> countryLists;
  for (const vxserver::CountryShare& c : vxserver::kGeneratedCountries) {
    countryLists[c.code] =
        s.h->Post("/GetScoreCountryVX.php", std::string("table=useVexadrome&country=") + c.code).body;
  }
  s.Stop();

  std::vector<nlohmann::json> players = Dumped(dump);
  ASSERT_EQ(players.size(), 1000u);
  std::map<std::string, int> perCountry;
  for (size_t i = 0; i < players.size(); ++i) {
    const nlohmann::json& p = players[i];
    std::string id = std::to_string(i);
    EXPECT_EQ(p["idUser"], "p" + std::string(6 - id.size(), '0') + id);
    EXPECT_EQ(p["table"], "useVexadrome");
    EXPECT_LE(p["fails"].get<int64_t>(), p["losses"].get<int64_t>());
    std::string avatar = p["avatar"];
    EXPECT_TRUE(avatar == "Null" || (avatar.rfind("https://graph.facebook.com/", 0) == 0 &&
                                     avatar.find("/picture?g&width=128&height=128") != std::string::npos))
        << avatar;
    ++perCountry[p["country"].get<std::string>()];
  }
  // The shares hold in every 100 players, so 1,000 hold ten times each.
  for (const vxserver::CountryShare& c : vxserver::kGeneratedCountries) EXPECT_EQ(perCountry[c.code], 10 * c.percent);
  EXPECT_EQ(perCountry.size(), vxserver::kGeneratedCountries.size());

  // The lists are the stored rows in the lists' orders.
  auto byBest = [](const nlohmann::json& a, const nlohmann::json& b) {
    if (a["best"] != b["best"]) return a["best"] > b["best"];
    if (a["best_at"] != b["best_at"]) return a["best_at"] < b["best_at"];
    return a["idUser"] < b["idUser"];
  };
  std::vector<nlohmann::json> sorted = players;
  std::sort(sorted.begin(), sorted.end(), byBest);
  EXPECT_EQ(world, ListOf(sorted, "best"));
  EXPECT_EQ(std::count(world.begin(), world.end(), '\n'), 30);
  for (const auto& [code, body] : countryLists) {
    SCOPED_TRACE(code);
    std::vector<nlohmann::json> of;
    for (const nlohmann::json& p : sorted) {
      if (p["country"] == code) of.push_back(p);
    }
    EXPECT_EQ(body, ListOf(of, "best"));
  }
  std::vector<nlohmann::json> racers;
  for (const nlohmann::json& p : players) {
    if (p["wins"].get<int64_t>() + p["losses"].get<int64_t>() > 0) racers.push_back(p);
  }
  std::sort(racers.begin(), racers.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    if (a["wins"] != b["wins"]) return a["wins"] > b["wins"];
    if (a["losses"] != b["losses"]) return a["losses"] < b["losses"];
    if (a["last_race_at"] != b["last_race_at"]) return a["last_race_at"] < b["last_race_at"];
    return a["idUser"] < b["idUser"];
  });
  ASSERT_GT(racers.size(), 30u);
  EXPECT_EQ(race, ListOf(racers, "wins"));
}

TEST_P(FaultPlayers, AHundredThousandPlayersAreSeededAtStart) {
  Clock::time_point start = Clock::now();
  FaultServer s("players 100000\n", {}, Database());
  ASSERT_TRUE(s.h->started) << (s.h->errors.empty() ? "" : s.h->errors[0]);
  RecordProperty("start_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
  EXPECT_EQ(s.h->store().PlayerCount(), 100000);
  // The bests run from 100 to 100,099, one each.
  int64_t top = 0;
  for (int64_t i = 0; i < 100000; ++i) {
    if (vxserver::GeneratedPlayer(i, 0).best == 100099) top = i;
  }
  vxserver::PlayerRow best = vxserver::GeneratedPlayer(top, 0);
  EXPECT_EQ(s.h->Post("/GetScoreVX.php", "table=useVexadrome&limit=1").body,
            best.name + ";" + best.avatar + ";100099\n");
  EXPECT_EQ(s.h->Post("/GetScoreCountryVX.php", "table=useVexadrome&limit=1&country=" + best.country).body,
            best.name + ";" + best.avatar + ";100099\n");
}

TEST_P(FaultPlayers, ALoadedFixtureIsListedAndDumpedAndLoadsBackTheSame) {
  vxtest::TempDir out("vxfixture");
  std::string dump = (out.path() / "players.jsonl").string();
  // The fixture sits beside the faults file.
  FaultServer s("load players.tsv\ndump " + dump + "\n", {}, Database(),
                {{"players.tsv",
                  "# idUser\tname\tavatar\tcountry\tbest\twins\tlosses\tfails\n"
                  "ana\tAna\thttps://graph.facebook.com/42/picture?g&width=128&height=128\tvn\t500\t3\t2\t1\n"
                  "\n"
                  "bo\tBo <b>;Lee\tNull\tVN\t900\t0\t0\t0\r\n"
                  "cy\t\thttp://evil.example/x.png\tNorway\t700\t1\t1\t1\n"}});
  ServerHarness& h = *s.h;
  ASSERT_TRUE(h.started) << (h.errors.empty() ? "" : h.errors[0]);
  const std::string ana = "Ana;https://graph.facebook.com/42/picture?g&width=128&height=128;";
  EXPECT_EQ(h.Post("/GetScoreCountryVX.php", "table=useVexadrome&country=VN").body,
            "Bo bLee;Null;900\n" + ana + "500\n");
  EXPECT_EQ(h.Post("/GetScoreCountryVX.php", "table=useVexadrome&country=Null").body, "Player;Null;700\n");
  EXPECT_EQ(h.Post("/GetDataMultiplayerVX.php", "table=useVexadrome").body, ana + "3\nPlayer;Null;1\n");
  // Uploads go on from the loaded rows.
  ASSERT_EQ(h.Post("/PostScoreVX.php", UploadBody("ana", "400", "")).body, "Done");
  s.Stop();
  std::vector<nlohmann::json> rows = Dumped(dump);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["idUser"], "ana");
  EXPECT_EQ(rows[0]["best"], 500);
  EXPECT_EQ(rows[0]["wins"], 3);
  EXPECT_EQ(rows[0]["losses"], 2);
  EXPECT_EQ(rows[0]["fails"], 1);
  EXPECT_EQ(rows[0]["avatar"], "Null");  // the upload's
  EXPECT_EQ(rows[1]["name"], "Bo bLee");
  EXPECT_EQ(rows[2]["name"], "Player");
  EXPECT_EQ(rows[2]["country"], "Null");
  EXPECT_EQ(rows[2]["avatar"], "Null");
  for (const nlohmann::json& r : rows) {
    for (const char* key : {"table", "name", "avatar", "country", "best", "best_at", "wins", "losses", "fails",
                            "last_race_at", "created_at", "updated_at", "last_upload_at", "flags"}) {
      EXPECT_TRUE(r.contains(key)) << key;
    }
  }

  // The dump made into a fixture again loads the same players.
  std::string again;
  for (const nlohmann::json& r : rows) {
    again += r["idUser"].get<std::string>() + "\t" + r["name"].get<std::string>() + "\t" +
             r["avatar"].get<std::string>() + "\t" + r["country"].get<std::string>() + "\t" +
             std::to_string(r["best"].get<int64_t>()) + "\t" + std::to_string(r["wins"].get<int64_t>()) + "\t" +
             std::to_string(r["losses"].get<int64_t>()) + "\t" + std::to_string(r["fails"].get<int64_t>()) + "\n";
  }
  std::string second = (out.path() / "second.jsonl").string();
  FaultServer t("load players.tsv\ndump " + second + "\n", {}, Database(), {{"players.tsv", again}});
  ASSERT_TRUE(t.h->started);
  t.Stop();
  std::vector<nlohmann::json> back = Dumped(second);
  ASSERT_EQ(back.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (const char* key : {"idUser", "name", "avatar", "country", "best", "wins", "losses", "fails"}) {
      EXPECT_EQ(back[i][key], rows[i][key]) << key;
    }
  }
}

TEST_P(FaultPlayers, ABadFixtureStopsTheStartWithItsLines) {
  FaultServer s("load players.tsv\n", {}, Database(),
                {{"players.tsv",
                  "ana\tAna\tNull\tVN\t500\t3\t2\t1\n"
                  "bo\tBo\tNull\tVN\t900\n"
                  "cy\tCy\tNull\tVN\t-7\t0\t0\t0\n"
                  "dee\tDee\tNull\tVN\t7\t0\t1\t2\n"
                  "Null\tNull\tNull\tVN\t7\t0\t0\t0\n"}});
  EXPECT_FALSE(s.h->started);
  const std::vector<std::string>& errors = s.h->errors;
  std::string fixture = (s.dir.path() / "players.tsv").string();
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].rfind(fixture + ":2: wants 8 tab-separated fields", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind(fixture + ":3: best wants", 0), 0u) << errors[1];
  EXPECT_EQ(errors[2].rfind(fixture + ":4: fails are counted in losses", 0), 0u) << errors[2];
  EXPECT_EQ(errors[3].rfind(fixture + ":5: idUser", 0), 0u) << errors[3];
  EXPECT_EQ(s.h->store().PlayerCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, FaultPlayers, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         [](const ::testing::TestParamInfo<Backend>& i) {
                           return i.param == Backend::kSqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
