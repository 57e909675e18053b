// Lockstep delivery, as headless runs use it: a reply is handed over in the first poll a fixed
// stretch of unscaled time after its request started, never sooner (however fast the server)
// and never later (the poll waits for a slow one), so a simulated run gets the same replies in
// the same frames on a quiet machine and a loaded one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web.h"
#include "support/engine_test.h"
#include "support/fake_web.h"

using engine::WebRequest;
using engine::WebRequestRef;

namespace {

class WebLockstep : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Web::Install();
    engine::Web::SetLockstepDelivery(0.1);
    // Between frames the clock reads the last frame's time, so a request made here counts from
    // that frame as one made inside it would: six frames of 1/60 s later is the tenth.
    Frames(1);
  }
};

// Frames of 1/60 s until the request is done: how many it took.
int FramesToDone(const WebRequest& r) {
  return vxtest::FramesUntil([&r] { return r.IsDone(); }, 100);
}

TEST_F(WebLockstep, RepliesArriveAfterTheSameFramesHoweverLongTheServerTook) {
  // Six frames of 1/60 s make the tenth of a second, whether the reply came in the first poll or
  // only after forty more (the sixth frame's poll waits for it).
  struct Case {
    const char* name;
    int afterPolls;
  };
  for (const Case& c : {Case{"at once", 1}, Case{"in the third poll", 3}, Case{"long after", 46}}) {
    vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
    web.Reply("http://scores.test/list", 200, "Done", c.afterPolls);
    WebRequestRef r = WebRequest::Get("http://scores.test/list");
    EXPECT_EQ(FramesToDone(*r), 6) << c.name;
    EXPECT_EQ(r->Error(), "") << c.name;
    EXPECT_EQ(r->Text(), "Done") << c.name;
  }
}

TEST_F(WebLockstep, FailuresAreHandedOverOnTheSameBeat) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Fail("http://scores.test/down", "Couldn't connect to server", 1);
  WebRequestRef r = WebRequest::Get("http://scores.test/down");
  EXPECT_EQ(FramesToDone(*r), 6);
  EXPECT_EQ(r->Error(), "Couldn't connect to server");
}

TEST_F(WebLockstep, EachRequestCountsFromItsOwnStart) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Serve("http://scores.test/*", 200, "ok", 1);
  WebRequestRef first = WebRequest::Get("http://scores.test/a");
  Frames(3);
  WebRequestRef second = WebRequest::Get("http://scores.test/b");
  EXPECT_EQ(FramesToDone(*first), 3);
  EXPECT_FALSE(second->IsDone());
  EXPECT_EQ(FramesToDone(*second), 3);
}

TEST_F(WebLockstep, AQueuedRequestCountsFromWhenItGotASlot) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Serve("http://scores.test/*", 200, "ok", 1);
  std::vector<WebRequestRef> running;
  for (int i = 0; i < engine::Web::kMaxTransfers; ++i) running.push_back(WebRequest::Get("http://scores.test/r"));
  WebRequestRef waiting = WebRequest::Get("http://scores.test/q");
  EXPECT_EQ(engine::Web::QueuedCount(), 1);
  // The eight finish in the sixth frame's poll, which hands the freed slot to the ninth.
  EXPECT_EQ(FramesToDone(*running.back()), 6);
  EXPECT_EQ(FramesToDone(*waiting), 6);
}

TEST_F(WebLockstep, AReleasedRequestIsNeverWaitedFor) {
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.hangUnscripted = true;
  WebRequestRef hung = WebRequest::Get("http://scores.test/hang");
  Frames(2);
  hung->Release();
  // Were the module still waiting for it, the sixth frame would never end.
  Frames(10);
  EXPECT_EQ(hung->Error(), "aborted");
  EXPECT_EQ(web.Aborted(), 1);
}

TEST_F(WebLockstep, AServerThatKeepsARequestIsWaitedForOnceThenNoMore) {
  engine::Web::SetLockstepDelivery(0.1, 30);
  std::vector<std::string> lines;
  engine::SetLogSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Reply("http://scores.test/slow", 200, "late", 100000);
  web.Reply("http://scores.test/quick", 200, "ok", 1);
  WebRequestRef slow = WebRequest::Get("http://scores.test/slow");
  Frames(6);
  ASSERT_FALSE(slow->IsDone());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("scores.test/slow: no reply in 30 ms"), std::string::npos) << lines[0];
  // The frames after that one do not wait for it again, and other requests keep their beat.
  const int pollsBefore = web.Polls();
  WebRequestRef quick = WebRequest::Get("http://scores.test/quick");
  EXPECT_EQ(FramesToDone(*quick), 6);
  EXPECT_LT(web.Polls() - pollsBefore, 10);
  EXPECT_FALSE(slow->IsDone());
  EXPECT_EQ(lines.size(), 1u);
  engine::SetLogSink({});
}

TEST_F(WebLockstep, OffHandsRepliesOverAsTheyCome) {
  engine::Web::SetLockstepDelivery(-1);
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.Reply("http://scores.test/list", 200, "x", 1);
  WebRequestRef r = WebRequest::Get("http://scores.test/list");
  EXPECT_EQ(FramesToDone(*r), 1);
}

}  // namespace
