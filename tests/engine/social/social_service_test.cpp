// The social service: the desktop's local profile (every answer half a second after its call, on
// unscaled time), the login state and its session, and the scripted double's outcomes, with every
// completion in a later frame than its call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/social/scripted_social.h"
#include "engine/social/social_service.h"
#include "support/engine_test.h"

namespace {

using engine::GraphMethod;
using engine::SocialResult;
using engine::SocialService;

class SocialServiceTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SocialService::InstallFrameHook();
  }
  // Runs frames until `got` is set; the frames it took.
  static int Await(const bool& got) {
    return FramesUntil([&] { return got; });
  }
};

struct Reply {
  bool got = false;
  int64_t frame = -1;
  SocialResult result;
  engine::SocialDone Done() {
    return [this](const SocialResult& r) {
      got = true;
      frame = engine::Time::FrameCount();
      result = r;
    };
  }
};

TEST_F(SocialServiceTest, DesktopAnswersHalfASecondLaterEvenWhenPausedAndLogsInTheLocalProfile) {
  engine::Time::SetTimeScale(0);
  Frames(1);
  SocialService& s = SocialService::Get();
  EXPECT_FALSE(s.IsLoggedIn());
  EXPECT_EQ(s.UserId(), "");
  Reply login;
  s.LogInRead({"user_friends", "public_profile", "email"}, login.Done());
  EXPECT_FALSE(login.got) << "never inside the call";
  Seconds(0.45);
  EXPECT_FALSE(login.got);
  EXPECT_FALSE(s.IsLoggedIn());
  Seconds(0.1);
  ASSERT_TRUE(login.got);
  EXPECT_EQ(login.result.error, "");
  EXPECT_FALSE(login.result.cancelled);
  EXPECT_TRUE(s.IsLoggedIn());
  EXPECT_EQ(s.UserId(), engine::LocalSocialUserId());
  EXPECT_EQ(s.UserId(), "local-" + engine::Device::DeviceId().substr(0, 8));
  EXPECT_EQ(s.Permissions(), (std::vector<std::string>{"user_friends", "public_profile", "email"}));
}

TEST_F(SocialServiceTest, DesktopGraphAnswersTheProfileThePictureAndTheKeptScore) {
  SocialService& s = SocialService::Get();
  Reply before;
  s.Graph("/me?fields=first_name", GraphMethod::Get, {}, before.Done());
  Await(before.got);
  EXPECT_NE(before.result.error, "") << "the profile needs a login";

  Reply login;
  s.LogInRead({"public_profile"}, login.Done());
  Await(login.got);
  Reply name, picture, emptyList, post, list, appList, badPost;
  s.Graph("/me?fields=first_name", GraphMethod::Get, {}, name.Done());
  s.Graph("/me/picture?type=square&height=128&width=128", GraphMethod::Get, {}, picture.Done());
  s.Graph("/" + s.UserId() + "/scores", GraphMethod::Get, {}, emptyList.Done());
  Await(emptyList.got);
  EXPECT_EQ(name.result.json.value("first_name", ""), "Player");
  ASSERT_TRUE(picture.result.picture);
  EXPECT_EQ(picture.result.picture->Width(), 128);
  EXPECT_EQ(picture.result.picture->Height(), 128);
  EXPECT_EQ(emptyList.result.json["data"].size(), 0u) << "no score posted yet";

  s.Graph("/me/scores", GraphMethod::Post, {{"score", "1234"}}, post.Done());
  s.Graph("/me/scores", GraphMethod::Post, {{"score", "12.5"}}, badPost.Done());
  Await(badPost.got);
  EXPECT_EQ(post.result.json.value("success", false), true);
  EXPECT_NE(badPost.result.error, "") << "scores are whole numbers";
  s.Graph("/" + s.UserId() + "/scores", GraphMethod::Get, {}, list.Done());
  s.Graph("/app/scores?fields=score,user.limit(30)", GraphMethod::Get, {}, appList.Done());
  Await(appList.got);
  for (const Reply* r : {&list, &appList}) {
    ASSERT_EQ(r->result.json["data"].size(), 1u) << r->result.raw;
    const auto& entry = r->result.json["data"][0];
    EXPECT_EQ(entry["score"], 1234) << "the first post is kept, the broken one changed nothing";
    EXPECT_EQ(entry["user"]["name"], "Player");
    EXPECT_EQ(entry["user"]["id"], s.UserId());
  }
}

TEST_F(SocialServiceTest, DesktopSharesPostAndInvitationsInviteNobody) {
  SocialService& s = SocialService::Get();
  Reply share, invite;
  s.ShareLink("http://host/Others/ChangeLink.php?index=0", "Zindralo", "text", "http://host/icon.png", share.Done());
  s.AppRequest("Come", 100, "", "Invite", invite.Done());
  s.FeedShare("", "Name", "CAP", "DES", "");
  Await(invite.got);
  EXPECT_TRUE(share.got);
  EXPECT_EQ(share.result.error, "");
  EXPECT_FALSE(share.result.cancelled);
  EXPECT_EQ(invite.result.json.value("to", "?"), "");
  EXPECT_EQ(s.Waiting(), 0u) << "the feed share has no completion to wait for";
}

TEST_F(SocialServiceTest, TheAvatarIsTheSameForAnIdAndDiffersBetweenIds) {
  const auto a = engine::LocalSocialAvatar("local-12345678");
  const auto b = engine::LocalSocialAvatar("local-12345678");
  const auto c = engine::LocalSocialAvatar("1001");
  ASSERT_TRUE(a && b && c);
  const auto pixels = [](const engine::PictureRef& p) {
    return std::vector<uint8_t>(p->Pixels(), p->Pixels() + 128 * 128 * 4);
  };
  EXPECT_EQ(pixels(a), pixels(b));
  EXPECT_NE(pixels(a), pixels(c));
}

TEST_F(SocialServiceTest, InitAnswersOnceReadyAndActivationsAreCounted) {
  SocialService& s = SocialService::Get();
  int done = 0;
  s.Init([&] { ++done; });
  EXPECT_FALSE(s.IsInitialized());
  s.ActivateApp();
  const int frames = FramesUntil([&] { return done == 1; });
  EXPECT_GE(frames, 30) << "half a second";
  EXPECT_LE(frames, 31);
  EXPECT_TRUE(s.IsInitialized());
  s.Init([&] { ++done; });
  EXPECT_EQ(done, 1) << "not inside the call";
  Frames(1);
  EXPECT_EQ(done, 2) << "an initialised service answers at the next frame";
  EXPECT_EQ(s.Activations(), 1);
}

struct LoginCase {
  const char* what;
  void (*script)(engine::ScriptedSocialService&);
  bool error, cancelled, loggedIn;
  const char* userId;
};

TEST_F(SocialServiceTest, TheDoubleScriptsFailedCancelledAndOtherLogins) {
  // clang-format off
  const std::vector<LoginCase> cases = {
      {"unscripted", [](engine::ScriptedSocialService&) {},                        false, false, true,  nullptr},
      {"failed",     [](engine::ScriptedSocialService& d) { d.FailNextLogin(); },  true,  false, false, ""},
      {"cancelled",  [](engine::ScriptedSocialService& d) { d.CancelNextLogin(); }, false, true,  false, ""},
      {"other user", [](engine::ScriptedSocialService& d) { d.LogInNextAs("1001"); }, false, false, true, "1001"},
  };
  // clang-format on
  for (const LoginCase& c : cases) {
    vxtest::ResetProcess();
    SocialService::InstallFrameHook();
    auto& d = engine::ScriptedSocialService::Install();
    c.script(d);
    Reply login;
    d.LogInRead({"public_profile"}, login.Done());
    const int64_t called = engine::Time::FrameCount();
    EXPECT_EQ(Await(login.got), 1) << c.what;
    EXPECT_GT(login.frame, called) << c.what;
    EXPECT_EQ(!login.result.error.empty(), c.error) << c.what;
    EXPECT_EQ(login.result.cancelled, c.cancelled) << c.what;
    EXPECT_EQ(d.IsLoggedIn(), c.loggedIn) << c.what;
    EXPECT_EQ(d.UserId(), c.userId ? std::string(c.userId) : engine::LocalSocialUserId()) << c.what;
    EXPECT_EQ(d.Calls(), (std::vector<std::string>{"login-read"})) << c.what;
  }
}

TEST_F(SocialServiceTest, TheDoubleScriptsGraphRepliesByLongestPrefixAndHoldsAnswers) {
  auto& d = engine::ScriptedSocialService::Install();
  d.ReplyGraph("/app/scores", R"({"data":[{"score":5,"user":{"name":"Ann Lee","id":"1001"}}]})");
  d.ReplyGraph("/app/scores?fields=x", "not json");
  d.FailGraph("/1001/picture", "(#803) unknown");
  d.HoldAnswers(true);
  Reply list, broken, picture;
  d.Graph("/app/scores?fields=score,user.limit(30)", GraphMethod::Get, {}, list.Done());
  d.Graph("/app/scores?fields=x", GraphMethod::Get, {}, broken.Done());
  d.Graph("/1001/picture?g&width=128&height=128", GraphMethod::Get, {}, picture.Done());
  Frames(5);
  EXPECT_FALSE(list.got) << "held";
  EXPECT_EQ(d.Waiting(), 3u);
  d.ReleaseAnswers();
  Frames(1);
  ASSERT_TRUE(list.got && broken.got && picture.got);
  EXPECT_EQ(list.result.json["data"][0]["user"]["name"], "Ann Lee");
  EXPECT_TRUE(broken.result.json.is_null()) << "a reply that is not JSON parses to nothing";
  EXPECT_EQ(broken.result.raw, "not json");
  EXPECT_EQ(picture.result.error, "(#803) unknown");
  EXPECT_FALSE(picture.result.picture);
  EXPECT_EQ(d.CountCalls("GET /app/scores"), 2);
}

TEST_F(SocialServiceTest, TheDoubleScriptsSharesAndInvitationReplies) {
  auto& d = engine::ScriptedSocialService::Install();
  d.FailNextShare("network down");
  d.CancelNextShare();
  d.ReplyNextAppRequest(R"({"request":"9","to":"1002,1003"})");
  d.ReplyNextAppRequest("{}", true);
  Reply failed, cancelled, posted, invited, none, unscripted;
  d.ShareLink("u", "t", "d", "p", failed.Done());
  d.ShareLink("u", "t", "d", "p", cancelled.Done());
  d.ShareLink("u", "t", "d", "p", posted.Done());
  d.AppRequest("m", 100, "", "t", invited.Done());
  d.AppRequest("m", 100, "", "t", none.Done());
  d.AppRequest("m", 0, "", "t", unscripted.Done());
  Frames(2);
  EXPECT_EQ(failed.result.error, "network down");
  EXPECT_TRUE(cancelled.result.cancelled);
  EXPECT_EQ(posted.result.error, "");
  EXPECT_FALSE(posted.result.cancelled);
  EXPECT_EQ(invited.result.json.value("to", ""), "1002,1003");
  EXPECT_TRUE(none.result.cancelled);
  EXPECT_FALSE(none.result.json.contains("to"));
  EXPECT_EQ(unscripted.result.json.value("to", "?"), "");
  EXPECT_EQ(d.CountCalls("share u"), 3);
  EXPECT_EQ(d.CountCalls("invite 100"), 2);
}

TEST_F(SocialServiceTest, ACompletionsOwnCallIsAnsweredInALaterFrame) {
  auto& d = engine::ScriptedSocialService::Install();
  Reply second;
  int64_t firstFrame = -1;
  d.LogInRead({"public_profile"}, [&](const SocialResult&) {
    firstFrame = engine::Time::FrameCount();
    d.Graph("/me", GraphMethod::Get, {}, second.Done());
  });
  Await(second.got);
  EXPECT_GT(second.frame, firstFrame);
  EXPECT_EQ(second.result.json.value("id", ""), d.UserId());
}

}  // namespace
