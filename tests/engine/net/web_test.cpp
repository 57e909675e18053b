// Web requests against a real local server (libcurl underneath) and against the scripted fake:
// replies and statuses, form bodies, failures of every kind with their one log line, pictures,
// the 8-transfer limit and its queue, aborts by release, by a stopped routine and by shutdown,
// and a poll that never waits on the network.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/net/internal/web_text.h"
#include "engine/net/web.h"
#include "engine/render/texture.h"
#include "local_server.h"
#include "support/engine_test.h"
#include "support/fake_web.h"

using engine::WebRequest;
using engine::WebRequestRef;
using vxtest::Canned;
using vxtest::LocalServer;

namespace {

// The process reset gives every test libcurl and the default time-outs.
class WebTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      if (line.substr(0, 5) == "HTTP:") httpLines.emplace_back(line);
    });
  }

  // Polls (a millisecond apart, so the server's threads get to run) until `done` holds; the
  // clock only bounds a broken run. Returns the number of polls made.
  template <class Done>
  static int PollUntil(Done done, int limitMs = 15000) {
    // The condition is checked before the first poll, so one that already holds costs no polls and
    // returns 0. Running out of time is not reported here; callers have to assert the condition
    // again afterwards.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    int polls = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine::Web::Poll();
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return polls;
  }
  static int PollUntilDone(const WebRequest& r) {
    return PollUntil([&r] { return r.IsDone(); });
  }
  // Polls a fixed number of times instead of waiting for a condition. It is meant for showing that
  // something does not happen: 50 polls give an unwanted transfer or log line at least 100 ms to
  // appear.
  static void PollFor(int polls) {
    for (int i = 0; i < polls; ++i) {
      engine::Web::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<std::string> httpLines;
};

// A port nothing listens on: bound once, then closed.
int FreePort() {
  // The port in addr stays zero, which asks the system to pick a free one, and getsockname reads
  // back which it was. The socket never listens, so connecting to that port is refused at once
  // instead of timing out.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// ---- replies and statuses ----------------------------------------------------------------

TEST_F(WebTest, GetReturnsTheBodyAsTextAndBytes) {
  LocalServer server;
  // Valid UTF-8 with two-byte characters: Text has to hand it back unchanged, byte for byte the
  // same as Bytes.
  const std::string body = "h\xC3\xA9llo w\xC3\xB6rld";
  server.On("/hello", {.body = body});
  // The route is set without the query and still answers, while the recorded target must include
  // "?lang=de". That shows the query really went over the wire.
  WebRequestRef r = WebRequest::Get(server.Url("/hello?lang=de"));
  EXPECT_FALSE(r->IsDone()) << "done changes only in the poll";
  PollUntilDone(*r);
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->Error(), "");
  EXPECT_EQ(r->StatusCode(), 200);
  EXPECT_EQ(r->Text(), body);
  EXPECT_EQ(AsString(r->Bytes()), body);
  EXPECT_TRUE(httpLines.empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].target, "/hello?lang=de");
}

// A reply that arrives with a 4xx or 5xx status counts as failed: Error is "HTTP " plus the
// number, yet status and body stay readable. A 204 has no body but is a success, so it leaves
// Error empty and logs nothing.
TEST_F(WebTest, ErrorStatusesFinishFailedWithTheirBodyKept) {
  LocalServer server;
  server.On("/gone", {.status = 404, .body = "not here"});
  server.On("/broken", {.status = 500, .body = "oops"});
  server.On("/teapot", {.status = 418, .body = "short and stout"});
  server.On("/empty", {.status = 204});
  struct Case {
    std::string path;
    int status;
    std::string error, body;
  };
  for (const Case& c : {Case{"/gone", 404, "HTTP 404", "not here"}, Case{"/broken", 500, "HTTP 500", "oops"},
                        Case{"/teapot", 418, "HTTP 418", "short and stout"}, Case{"/empty", 204, "", ""}}) {
    // Cleared for each case, so the count below belongs to this request alone.
    httpLines.clear();
    WebRequestRef r = WebRequest::Get(server.Url(c.path));
    PollUntilDone(*r);
    ASSERT_TRUE(r->IsDone()) << c.path;
    EXPECT_EQ(r->StatusCode(), c.status) << c.path;
    EXPECT_EQ(r->Error(), c.error) << c.path;
    EXPECT_EQ(r->Text(), c.body) << c.path;
    EXPECT_EQ(httpLines.size(), c.error.empty() ? 0u : 1u) << c.path;
  }
}

TEST_F(WebTest, RedirectsAreFollowedUpToFive) {
  LocalServer server;
  server.On("/c0", {.body = "end"});
  for (int i = 1; i <= 6; ++i)
    server.On("/c" + std::to_string(i), {.status = 302, .location = "/c" + std::to_string(i - 1)});
  WebRequestRef five = WebRequest::Get(server.Url("/c5"));
  PollUntilDone(*five);
  EXPECT_EQ(five->Error(), "");
  EXPECT_EQ(five->Text(), "end");
  WebRequestRef six = WebRequest::Get(server.Url("/c6"));
  PollUntilDone(*six);
  ASSERT_TRUE(six->IsDone());
  EXPECT_NE(six->Error(), "") << "a sixth redirect is refused";
  EXPECT_EQ(httpLines.size(), 1u);
}

// ---- form posts --------------------------------------------------------------------------

TEST_F(WebTest, FormPostArrivesEscapedInOrder) {
  LocalServer server;
  server.On("/score", {.body = "saved"});
  // The fields hold the characters that have a meaning in a form body. In "a&b=c+d e" the space
  // becomes "+", so the real plus has to become %2B, and & and = become %26 and %3D, or the server
  // would split the value into further fields. An empty value still sends its key, as "empty=".
  WebRequestRef r = WebRequest::PostForm(server.Url("/score"), {{"name", "J\xC3\xBCrgen M"},
                                                                {"note", "a&b=c+d e"},
                                                                {"city", "\xE6\x9D\xB1\xE4\xBA\xAC"},
                                                                {"empty", ""},
                                                                {"k&=", "v"}});
  PollUntilDone(*r);
  EXPECT_EQ(r->Error(), "");
  EXPECT_EQ(r->Text(), "saved");
  ASSERT_EQ(server.Requests().size(), 1u);
  // A copy of the record, taken once the request is done, so the checks below all look at the same
  // one.
  const LocalServer::Seen seen = server.Requests()[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.body, "name=J%C3%BCrgen+M&note=a%26b%3Dc%2Bd+e&city=%E6%9D%B1%E4%BA%AC&empty=&k%26%3D=v");
}

TEST(WebText, FormEncodingEscapesEveryKeyAndValue) {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    Fields fields;
    std::string expected;
  };
  // No fields give an empty string. Letters, digits and * - . _ pass through, while ~ is escaped,
  // unlike in ordinary URL escaping. Two spaces give two pluses, multi-byte characters are escaped
  // byte by byte, and a repeated key such as z is kept twice in its original place, neither merged
  // nor sorted.
  const Case cases[] = {
      {{}, ""},
      {{{"a", "b"}}, "a=b"},
      {{{"a b", "c  d"}}, "a+b=c++d"},
      {{{"x", "&=+%?#/"}}, "x=%26%3D%2B%25%3F%23%2F"},
      {{{"keep", "AZaz09*-._"}}, "keep=AZaz09*-._"},
      {{{"tilde", "~"}, {"nl", "a\nb"}}, "tilde=%7E&nl=a%0Ab"},
      {{{"u", "\xC3\xBC\xE2\x82\xAC"}}, "u=%C3%BC%E2%82%AC"},
      {{{"z", "1"}, {"a", "2"}, {"z", "3"}}, "z=1&a=2&z=3"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::net_detail::FormEncode(c.fields), c.expected);
}

// ---- text as UTF-8 -------------------------------------------------------------------------

TEST(WebText, InvalidUtf8BecomesReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9D\x84\x9E", "J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9D\x84\x9E"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\x80x", R + "x"},                   // lone continuation byte
      {"x\xE2\x82", "x" + R},               // cut short by the end
      {"\xE2\x82x", R + "x"},               // cut short by an ASCII byte, which stays
      {"\xC0\xAF", R + R},                  // overlong '/'
      {"\xED\xA0\x80", R + R + R},          // a surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},  // past U+10FFFF
      {"\xFF\xC3\xA9", R + "\xC3\xA9"},     // bad lead, then a good character
      {"\xF0\x9F\x98", R},                  // three of four bytes
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.in.data());
    EXPECT_EQ(engine::net_detail::RepairUtf8(bytes, c.in.size()), c.out);
  }
}

TEST_F(WebTest, TextRepairsInvalidBytesButBytesStayRaw) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  // 0xFF cannot occur in UTF-8. Text swaps it for the three bytes of U+FFFD, while Bytes must
  // still return the single original byte, since binary replies are read that way.
  web.ReplyBytes("http://cdn.test/name", 200, {'o', 'k', 0xFF});
  WebRequestRef r = WebRequest::Get("http://cdn.test/name");
  engine::Web::Poll();
  EXPECT_EQ(r->Text(), "ok\xEF\xBF\xBD");
  EXPECT_EQ(r->Bytes(), (std::vector<uint8_t>{'o', 'k', 0xFF}));
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(WebTest, TimeOutFinishesFailedWithTimeout) {
  LocalServer server;
  // The 20 s delay is longer than the shortened time-outs and also longer than the 15 s for which
  // PollUntil waits. If the time-out never fired, the wait would end before the reply came and the
  // IsDone check would fail.
  server.On("/slow", {.body = "late", .delayMs = 20000});
  engine::Web::SetTimeoutsForTest(2000, 300);
  WebRequestRef r = WebRequest::Get(server.Url("/slow"));
  PollUntilDone(*r);
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->Error(), "timeout");
  EXPECT_EQ(r->StatusCode(), 0);
  EXPECT_TRUE(r->Bytes().empty());
  EXPECT_EQ(httpLines.size(), 1u);
}

TEST_F(WebTest, TransportFailuresFinishFailedWithOneLineEach) {
  LocalServer server;
  server.On("/hangup", {.hangUp = true});
  const std::string refused = "http://127.0.0.1:" + std::to_string(FreePort()) + "/x";
  // Covers a refused connection, a server that hangs up, addresses that do not parse, and schemes
  // other than http. The ftp address uses the port of the running server, so its failure cannot
  // come from nobody listening there. None of these yields an HTTP reply, so the status stays 0.
  const std::string urls[] = {refused,
                              server.Url("/hangup"),
                              "",
                              "not a url",
                              "http://",
                              "http://[::1",
                              "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x",
                              "file:///etc/hostname"};
  for (const std::string& url : urls) {
    httpLines.clear();
    WebRequestRef r = WebRequest::Get(url);
    PollUntilDone(*r);
    ASSERT_TRUE(r->IsDone()) << url;
    EXPECT_NE(r->Error(), "") << url;
    EXPECT_NE(r->Error(), "timeout") << url;
    EXPECT_EQ(r->StatusCode(), 0) << url;
    EXPECT_TRUE(r->Bytes().empty()) << url << " must not be read";
    EXPECT_EQ(httpLines.size(), 1u) << url;
  }
}

TEST_F(WebTest, BodiesOverTheCapFailWithAClearError) {
  LocalServer server;
  // With a cap of 8 MiB this is 9 MiB. "/sized" announces its length up front; "/unsized" does
  // not, so the excess can only be noticed while the body is arriving. Both have to end with the
  // same error, and Bytes must never hold more than the cap.
  const std::string big(engine::Web::kMaxBodyBytes + 1024 * 1024, 'x');
  server.On("/sized", {.body = big});
  server.On("/unsized", {.body = big, .noLength = true});
  server.On("/fits", {.body = std::string(engine::Web::kMaxBodyBytes, 'y'), .noLength = true});
  for (const char* path : {"/sized", "/unsized"}) {
    httpLines.clear();
    WebRequestRef r = WebRequest::Get(server.Url(path));
    PollUntilDone(*r);
    ASSERT_TRUE(r->IsDone()) << path;
    EXPECT_EQ(r->Error(), "reply over 8 MiB") << path;
    EXPECT_LE(r->Bytes().size(), engine::Web::kMaxBodyBytes) << path;
    EXPECT_EQ(httpLines.size(), 1u) << path;
  }
  WebRequestRef fits = WebRequest::Get(server.Url("/fits"));
  PollUntilDone(*fits);
  EXPECT_EQ(fits->Error(), "");
  EXPECT_EQ(fits->Bytes().size(), engine::Web::kMaxBodyBytes) << "exactly the cap is allowed";
}

TEST_F(WebTest, HttpsIsBuiltIn) {
  // The feature bit tells whether the linked libcurl has TLS at all. The request further down
  // shows that an https address really reaches it.
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  EXPECT_NE(curl->features & CURL_VERSION_SSL, 0) << "libcurl without TLS";
  // A plain server answering a TLS hello in plain text: the handshake fails at once, which shows
  // TLS was tried (no "unsupported protocol", no wait for a time-out).
  LocalServer server;
  server.SpeakFirst("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi");
  WebRequestRef r = WebRequest::Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/hello");
  PollUntilDone(*r);
  ASSERT_TRUE(r->IsDone());
  EXPECT_NE(r->Error(), "");
  EXPECT_NE(r->Error(), "timeout");
  // These two wordings would mean that libcurl does not know the https scheme. A failed handshake
  // is the expected error, and its exact text is left open because it depends on the TLS library.
  EXPECT_EQ(r->Error().find("not supported"), std::string::npos) << r->Error();
  EXPECT_EQ(r->Error().find("Unsupported"), std::string::npos) << r->Error();
  EXPECT_EQ(r->StatusCode(), 0) << "a plain-text reply is not taken for the server's answer";
}

TEST_F(WebTest, LogLinesNameHostAndPathButNoSecrets) {
  LocalServer server;
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  // The address carries a user, a password, a query and a fragment, and the form post carries a
  // password in its body. No route is set for "/missing", so both requests end with HTTP 404 and
  // log one line each.
  WebRequestRef get = WebRequest::Get("http://player:pa55word@" + host + "/missing?token=SECRET#frag");
  WebRequestRef post = WebRequest::PostForm("http://" + host + "/missing", {{"password", "hunter2"}});
  PollUntilDone(*get);
  PollUntilDone(*post);
  EXPECT_EQ(get->Error(), "HTTP 404");
  ASSERT_EQ(httpLines.size(), 2u);
  for (const std::string& line : httpLines) {
    EXPECT_NE(line.find(host + "/missing"), std::string::npos) << line;
    for (const char* secret : {"SECRET", "token", "pa55word", "player", "hunter2", "frag"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST(WebText, HostAndPathDropsCredentialsQueryAndFragment) {
  struct Case {
    std::string url, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"http://a.test/x/y", "a.test/x/y"},
      {"https://u:p@a.test:8443/x?k=v#f", "a.test:8443/x"},
      {"http://a.test", "a.test/"},
      {"http://a.test?k=v", "a.test/"},
      {"http://a.test#top", "a.test/"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(engine::net_detail::HostAndPath(c.url), c.shown) << c.url;
}

// ---- pictures ------------------------------------------------------------------------------

TEST_F(WebTest, PicturesDecodeToTheirSizeUpright) {
  engine::Picture source(3, 2);
  source.Fill({0, 0, 255, 255});
  // A single odd pixel in a corner gives away a flipped picture. If encoding and decoding
  // disagreed about the order of rows, red would come back at (0, 1) instead of (0, 0).
  source.SetPixel(0, 0, {255, 0, 0, 255});  // lower left
  engine::Picture photo(16, 8);
  photo.Fill({200, 200, 200, 255});
  LocalServer server;
  server.On("/avatar.png", {.body = AsString(source.EncodePng()), .contentType = "image/png"});
  server.On("/frame.jpg", {.body = AsString(photo.EncodeJpg()), .contentType = "image/jpeg"});
  WebRequestRef png = WebRequest::Get(server.Url("/avatar.png"));
  WebRequestRef jpg = WebRequest::Get(server.Url("/frame.jpg"));
  PollUntilDone(*png);
  PollUntilDone(*jpg);
  std::shared_ptr<engine::Picture> a = png->Picture();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Width(), 3);
  EXPECT_EQ(a->Height(), 2);
  EXPECT_EQ(a->GetPixel(0, 0), (engine::Color32{255, 0, 0, 255})) << "row 0 stays at the bottom";
  EXPECT_EQ(a->GetPixel(2, 1), (engine::Color32{0, 0, 255, 255}));
  EXPECT_NE(png->Picture(), a) << "each call makes a new picture";
  // JPEG is lossy, so its colours are not compared, just its size.
  std::shared_ptr<engine::Picture> b = jpg->Picture();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width(), 16);
  EXPECT_EQ(b->Height(), 8);
  EXPECT_TRUE(httpLines.empty());
}

TEST_F(WebTest, NonPicturesGiveNullAndOneLine) {
  engine::Picture source(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x)
      source.SetPixel(x, y, {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 91), 7, 255});
  }
  const std::string png = AsString(source.EncodePng());
  LocalServer server;
  server.On("/text", {.body = "<html>not a picture</html>"});
  server.On("/missing.png", {.status = 404, .body = png});
  server.On("/truncated.png", {.body = png.substr(0, 20)});
  server.On("/cut.png", {.body = png.substr(0, png.size() - 20)});
  server.On("/nothing", {.status = 200});
  for (const char* path : {"/text", "/missing.png", "/truncated.png", "/cut.png", "/nothing"}) {
    WebRequestRef r = WebRequest::Get(server.Url(path));
    PollUntilDone(*r);
    httpLines.clear();
    EXPECT_EQ(r->Picture(), nullptr) << path;
    EXPECT_EQ(httpLines.size(), 1u) << path;
  }
  LocalServer slow;
  slow.On("/later.png", {.body = png, .delayMs = 20000});
  WebRequestRef pending = WebRequest::Get(slow.Url("/later.png"));
  httpLines.clear();
  EXPECT_EQ(pending->Picture(), nullptr) << "no picture before the reply";
  EXPECT_EQ(httpLines.size(), 1u);
}

// ---- the poll never waits --------------------------------------------------------------------

TEST_F(WebTest, PollReturnsManyTimesWhileASlowReplyTrickles) {
  LocalServer server;
  server.On("/trickle", {.body = std::string(40, 't'), .trickleMs = 10});
  WebRequestRef r = WebRequest::Get(server.Url("/trickle"));
  int pendingPolls = 0;
  // The condition runs before each poll, so pendingPolls counts how often control came back to the
  // caller while the reply was still incomplete.
  PollUntil([&] {
    if (!r->IsDone()) ++pendingPolls;
    return r->IsDone();
  });
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->Text(), std::string(40, 't'));
  // The reply takes 40 pauses to arrive; a poll that waited for it would return a handful of times.
  EXPECT_GT(pendingPolls, 40);
}

// ---- at most 8 at once, the rest in order ---------------------------------------------------

TEST_F(WebTest, AtMostEightTransfersRunTheRestWaitInOrder) {
  LocalServer server;
  std::vector<WebRequestRef> requests;
  // The gate holds back the replies, so no slot can free up on its own. Eight transfers start
  // right inside Get and two are queued, which the counts below check before a single poll.
  for (int i = 0; i < 10; ++i) {
    const std::string path = "/g" + std::to_string(i);
    server.On(path, {.body = path, .waitForGate = true});
    requests.push_back(WebRequest::Get(server.Url(path)));
  }
  EXPECT_EQ(engine::Web::RunningCount(), 8);
  EXPECT_EQ(engine::Web::QueuedCount(), 2);
  PollUntil([&] { return server.Arrived() >= 8; });
  // The eight have arrived by now. These further polls give a ninth the chance to show up wrongly
  // before the count is checked.
  PollFor(50);
  EXPECT_EQ(server.Arrived(), 8) << "the ninth waits for a free slot";
  EXPECT_EQ(server.MostAtOnce(), 8);
  server.OpenGate();
  PollUntil([&] { return requests.back()->IsDone() && requests.front()->IsDone(); });
  for (int i = 0; i < 10; ++i) {
    PollUntilDone(*requests[static_cast<size_t>(i)]);
    EXPECT_EQ(requests[static_cast<size_t>(i)]->Error(), "") << i;
    EXPECT_EQ(requests[static_cast<size_t>(i)]->Text(), "/g" + std::to_string(i));
  }
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 10u);
  std::set<std::string> firstEight, lastTwo;
  // The first eight run side by side and may reach the server in any order, as may the last two,
  // so the groups are compared as sets. What must hold is that /g8 and /g9 come after the others.
  for (size_t i = 0; i < 8; ++i) firstEight.insert(seen[i].target);
  lastTwo = {seen[8].target, seen[9].target};
  EXPECT_EQ(firstEight.count("/g8") + firstEight.count("/g9"), 0u);
  EXPECT_EQ(lastTwo, (std::set<std::string>{"/g8", "/g9"}));
}

TEST_F(WebTest, FakeQueueStartsTheNextInLineWhenASlotFrees) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.hangUnscripted = true;
  std::vector<WebRequestRef> requests;
  for (int i = 0; i < 11; ++i) requests.push_back(WebRequest::Get("http://q.test/" + std::to_string(i)));
  ASSERT_EQ(web.SentRequests().size(), 8u);
  // Requests 0 to 7 are running and 8, 9 and 10 wait. Releasing 3 starts 8 at once; no poll is
  // made in this test, so the release itself has to refill the slot.
  requests[3]->Release();
  ASSERT_EQ(web.SentRequests().size(), 9u);
  EXPECT_EQ(web.SentRequests()[8].url, "http://q.test/8");
  requests[9].reset();  // a queued request let go of never starts
  // Request 9 has left the queue, so the slot of request 0 goes to 10. Ten requests were sent in
  // all, and two aborts are counted, for 3 and 0: dropping 9 never touched a transfer.
  requests[0].reset();
  ASSERT_EQ(web.SentRequests().size(), 10u);
  EXPECT_EQ(web.SentRequests()[9].url, "http://q.test/10");
  EXPECT_EQ(engine::Web::QueuedCount(), 0);
  EXPECT_EQ(web.Aborted(), 2);
}

// ---- release, routines, shutdown -------------------------------------------------------------

TEST_F(WebTest, ReleaseOrLettingGoAbortsARunningTransfer) {
  // Runs the same check for both ways to end a transfer, each with a new server so that its
  // counters start at zero.
  for (bool letGo : {false, true}) {
    LocalServer server;
    server.On("/hold", {.waitForGate = true});
    WebRequestRef r = WebRequest::Get(server.Url("/hold"));
    PollUntil([&] { return server.Arrived() == 1; });
    ASSERT_EQ(engine::Web::RunningCount(), 1);
    if (letGo) {
      r.reset();
    } else {
      r->Release();
      EXPECT_TRUE(r->IsDone());
      EXPECT_EQ(r->Error(), "aborted");
      r->Release();  // twice is harmless
    }
    EXPECT_EQ(engine::Web::RunningCount(), 0);
    PollUntil([&] { return server.ClientHangUps() == 1; });
    EXPECT_EQ(server.ClientHangUps(), 1) << "the connection is closed, not left open";
    // A few more polls, so that a late failure line would be seen.
    PollFor(3);
    EXPECT_TRUE(httpLines.empty()) << "an abort the owner asked for is not a failure";
  }
}

TEST_F(WebTest, DoneRequestsStayReadableUntilReleased) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Reply("http://s.test/a", 200, "kept");
  WebRequestRef r = WebRequest::Get("http://s.test/a");
  engine::Web::Poll();
  for (int i = 0; i < 5; ++i) engine::Web::Poll();
  EXPECT_EQ(r->Text(), "kept");
  // Releasing a finished request frees its body but leaves error and status alone. A request
  // released while running becomes "aborted" instead.
  r->Release();
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(r->Error(), "") << "a finished request keeps its outcome";
  EXPECT_EQ(r->StatusCode(), 200);
  EXPECT_TRUE(r->Bytes().empty());
  EXPECT_EQ(r->Text(), "");
}

// The running routine owns its request through a local variable. The weak pointer lets a test look
// at the request without keeping it alive, so it expires as soon as the routine's locals are
// destroyed.
struct Fetcher : engine::ComponentT<Fetcher> {
  const char* TypeName() const override { return "Fetcher"; }
  std::vector<std::string> notes;
  std::weak_ptr<WebRequest> watched;
  // The address is taken by value, which stores it with the routine. A reference could point to
  // the caller's temporary after that is gone.
  engine::Routine Fetch(std::string url) {
    WebRequestRef request = WebRequest::Get(url);
    watched = request;
    co_await engine::WaitRequest(*request);
    notes.push_back(request->Error().empty() ? request->Text() : request->Error());
  }
};

TEST_F(WebTest, RoutineWaitingOnARequestResumesInTheFrameItFinishes) {
  LocalServer server;
  server.On("/top", {.body = "[1,2,3]", .trickleMs = 2});
  engine::Web::Install();
  auto* f = engine::CreateObject("board")->AddComponent<Fetcher>();
  f->StartRoutine(f->Fetch(server.Url("/top")));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int frames = 0;
  while (f->notes.empty() && std::chrono::steady_clock::now() < end) {
    engine::Frame::Run(1.0f / 60.0f);
    ++frames;
    auto r = f->watched.lock();
    // lock gives null once the routine has ended and let go of its request. When the request can
    // still be seen and is done, the note must already be there: the poll runs in the services
    // phase and waiting routines resume later in the same frame.
    if (r && r->IsDone()) {
      EXPECT_EQ(f->notes.size(), 1u) << "resumed in the routine phase after the poll";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(f->notes, (std::vector<std::string>{"[1,2,3]"}));
  EXPECT_GT(frames, 1);
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_TRUE(f->watched.expired()) << "the routine ended and its request went with it";
}

TEST_F(WebTest, StoppedRoutineAbortsTheRequestItOwns) {
  LocalServer server;
  server.On("/hold", {.waitForGate = true});
  engine::Web::Install();
  auto board = engine::CreateObject("board");
  auto* f = board->AddComponent<Fetcher>();
  f->StartRoutine(f->Fetch(server.Url("/hold")));
  // No frame has run yet, so the request can only have been sent by StartRoutine itself, which
  // runs the routine up to its first wait.
  PollUntil([&] { return server.Arrived() == 1; });
  ASSERT_EQ(engine::Web::RunningCount(), 1);
  // The abort has to happen inside this call: the pointer and the running count are checked before
  // the next frame.
  board->SetActive(false);  // stops the routine, destroying its locals
  EXPECT_TRUE(f->watched.expired());
  EXPECT_EQ(engine::Web::RunningCount(), 0);
  engine::Frame::Run(1.0f / 60.0f);
  PollUntil([&] { return server.ClientHangUps() == 1; });
  EXPECT_EQ(server.ClientHangUps(), 1);
  EXPECT_TRUE(f->notes.empty());
}

TEST_F(WebTest, ShutdownAbortsRunningAndQueuedThenWebWorksAgain) {
  LocalServer server;
  server.On("/hold", {.waitForGate = true});
  server.On("/hello", {.body = "again"});
  std::vector<WebRequestRef> requests;
  for (int i = 0; i < 10; ++i) requests.push_back(WebRequest::Get(server.Url("/hold")));
  PollUntil([&] { return server.Arrived() == 8; });
  engine::Web::Shutdown();
  for (const WebRequestRef& r : requests) {
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), "aborted");
  }
  EXPECT_EQ(engine::Web::RunningCount(), 0);
  EXPECT_EQ(engine::Web::QueuedCount(), 0);
  // One line for the whole shutdown, not one for each of the ten requests.
  EXPECT_EQ(httpLines.size(), 1u);
  // Eight hang-ups for ten requests, because the two queued ones never opened a connection.
  // Polling after Shutdown is allowed and does nothing to the aborted requests.
  PollUntil([&] { return server.ClientHangUps() == 8; });
  EXPECT_EQ(server.ClientHangUps(), 8);
  engine::Web::Shutdown();  // twice is harmless

  WebRequestRef later = WebRequest::Get(server.Url("/hello"));
  PollUntilDone(*later);
  EXPECT_EQ(later->Text(), "again");
}

// ---- the scripted fake and the frame hook ----------------------------------------------------

TEST_F(WebTest, FakeReplyArrivesAfterItsPolls) {
  // The last argument of Reply is the number of the poll that delivers it: with 3, two polls leave
  // the request pending and the third finishes it.
  for (int n : {1, 3, 6}) {
    vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
    web.Reply("http://scores.test/top?n=10", 200, "[]", n);
    WebRequestRef r = WebRequest::Get("http://scores.test/top?n=10");
    for (int i = 1; i < n; ++i) {
      engine::Web::Poll();
      EXPECT_FALSE(r->IsDone()) << "poll " << i << " of " << n;
    }
    engine::Web::Poll();
    EXPECT_TRUE(r->IsDone()) << n;
    EXPECT_EQ(r->Text(), "[]");
  }
}

TEST_F(WebTest, FakeStatusesAndFailuresBecomeErrors) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Reply("http://s.test/busy", 503, "later");
  web.Fail("http://s.test/slow", "timeout", 2);
  // The trailing * matches both post addresses, whatever their query.
  web.Serve("http://s.test/post*", 200, "ok");
  WebRequestRef busy = WebRequest::Get("http://s.test/busy");
  WebRequestRef slow = WebRequest::Get("http://s.test/slow");
  WebRequestRef unscripted = WebRequest::Get("http://elsewhere.test/");
  WebRequestRef post1 = WebRequest::PostForm("http://s.test/post?a=1", {{"a b", "c"}});
  WebRequestRef post2 = WebRequest::PostForm("http://s.test/post?a=2", {});
  // Two polls, because the scripted time-out comes with the second one.
  engine::Web::Poll();
  engine::Web::Poll();
  EXPECT_EQ(busy->Error(), "HTTP 503");
  EXPECT_EQ(busy->Text(), "later");
  EXPECT_EQ(slow->Error(), "timeout");
  EXPECT_EQ(slow->StatusCode(), 0);
  EXPECT_NE(unscripted->Error(), "");
  EXPECT_EQ(post1->Text(), "ok");
  EXPECT_EQ(post2->Text(), "ok");
  // One line each for the 503, the time-out and the address without a script. The two posts
  // succeed and log nothing.
  EXPECT_EQ(httpLines.size(), 3u);
  ASSERT_EQ(web.SentRequests().size(), 5u);
  // Five requests fit into the eight slots, so they were sent in the order they were made and
  // index 3 is the first post.
  EXPECT_TRUE(web.SentRequests()[3].post);
  EXPECT_EQ(web.SentRequests()[3].body, "a+b=c");
}

TEST_F(WebTest, InstallPollsOnceAFrameAfterTheOtherServices) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Reply("http://s.test/early", 200, "ok", 3);
  WebRequestRef early = WebRequest::Get("http://s.test/early");  // made before Install
  std::vector<std::string> order;
  engine::Frame::Hooks().serviceEvents = [&] { order.push_back(early->IsDone() ? "relay-after" : "relay-before"); };
  engine::Web::Install();
  engine::Web::Install();
  Frames(3);
  EXPECT_EQ(web.Polls(), 3) << "one poll a frame, however often Install was called";
  EXPECT_TRUE(early->IsDone());
  EXPECT_EQ(order, (std::vector<std::string>{"relay-before", "relay-before", "relay-before"}))
      << "the web poll runs last in the services phase";

  vxtest::ResetProcess();  // clears the hooks, and gives the web libcurl again
  vxtest::InstallFakeWeb();
  engine::Web::Install();
  WebRequestRef next = WebRequest::Get("http://s.test/none");
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_TRUE(next->IsDone()) << "installed again after the hooks were cleared";
}

}  // namespace
