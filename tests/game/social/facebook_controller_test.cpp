// FacebookController over the scripted social service: the login and its one-time bonus (also
// after a restart), failed and cancelled logins, the profile, the score post that keeps the
// better score, and the friends' list, board and rivals read from replies of every shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/social/scripted_social.h"
#include "engine/social/social_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/friends_rivals.h"
#include "game/online/load_list_enemy.h"
#include "game/services/facebook_controller.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

class FacebookControllerTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SocialService::InstallFrameHook();
    social_ = &engine::ScriptedSocialService::Install();
    Modules::LoadDataSave();  // as the game starts: the saves bound to this device
    StartController();
  }
  void StartController() {
    controller_ = engine::CreateObject("FacebookController")->AddComponent<FacebookController>();
    Frames(3);  // Start, the service's start, SetInit
  }
  void LogIn() {
    controller_->FBlogin();
    Frames(4);  // the login, then the profile's name and picture
  }
  // The game as a new process sees it: the record from its defaults and the saves, the service
  // logged out, a new controller.
  void Restart() {
    engine::Destroy(controller_->OwnerHandle());
    Frames(1);
    Modules::ResetToDefaults();
    Modules::LoadDataSave();
    social_ = &engine::ScriptedSocialService::Install();
    StartController();
  }
  static std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }

  engine::ScriptedSocialService* social_ = nullptr;
  FacebookController* controller_ = nullptr;
};

TEST_F(FacebookControllerTest, TheControllerRegistersItselfAndStartsTheService) {
  EXPECT_EQ(FacebookController::Instance(), controller_);
  EXPECT_EQ(Modules::facebookController, controller_->OwnerHandle());
  EXPECT_TRUE(social_->IsInitialized());
  EXPECT_EQ(social_->Activations(), 1);
  EXPECT_EQ(social_->CountCalls("GET /me"), 0) << "logged out: no profile asked for";
  controller_->OnApplicationResume();
  EXPECT_EQ(social_->Activations(), 2);
  engine::Destroy(controller_->OwnerHandle());
  Frames(1);
  EXPECT_EQ(FacebookController::Instance(), nullptr);
  EXPECT_TRUE(Modules::facebookController.IsNull());
}

TEST_F(FacebookControllerTest, TheFirstLoginPaysTenThousandCoinsOnceAlsoAfterARestart) {
  Modules::totalCoin = 250;
  Modules::SaveCoin();
  LogIn();
  EXPECT_TRUE(controller_->IsLoggedIn());
  EXPECT_EQ(Modules::totalCoin, 10250);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  EXPECT_EQ(Saved("SaveCoin"), "10250");
  EXPECT_EQ(Saved("SaveBonusFacebook"), "Yes");
  EXPECT_EQ(social_->CountCalls("login-publish"), 1) << "the publish permission follows the read login";
  // The profile: first name, id and picture.
  EXPECT_EQ(Modules::fbName, "Player");
  EXPECT_EQ(Modules::fbID, engine::LocalSocialUserId());
  ASSERT_TRUE(Modules::fbMyAvatar);
  EXPECT_EQ(Modules::fbLinkAvatar,
            "https://graph.facebook.com/" + engine::LocalSocialUserId() + "/picture?g&width=128&height=128");

  LogIn();  // the same session again
  EXPECT_EQ(Modules::totalCoin, 10250);

  Restart();
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  EXPECT_EQ(Modules::totalCoin, 10250);
  LogIn();
  EXPECT_EQ(Modules::totalCoin, 10250) << "once per installation, not per process";
  EXPECT_EQ(Modules::fbName, "Player");
}

struct LoginFault {
  const char* what;
  void (*script)(engine::ScriptedSocialService&);
};

TEST_F(FacebookControllerTest, AFailedOrCancelledLoginPaysNothingAndAsksForNoProfile) {
  const std::vector<LoginFault> faults = {
      {"failed", [](engine::ScriptedSocialService& s) { s.FailNextLogin("network down"); }},
      {"cancelled", [](engine::ScriptedSocialService& s) { s.CancelNextLogin(); }},
  };
  for (const LoginFault& f : faults) {
    vxtest::ResetProcess();
    engine::SocialService::InstallFrameHook();
    social_ = &engine::ScriptedSocialService::Install();
    StartController();
    f.script(*social_);
    Modules::totalCoin = 40;
    LogIn();
    EXPECT_FALSE(controller_->IsLoggedIn()) << f.what;
    EXPECT_EQ(Modules::totalCoin, 40) << f.what;
    EXPECT_EQ(Modules::bonusFacebook, "No") << f.what;
    EXPECT_EQ(Saved("SaveBonusFacebook"), "") << f.what;
    EXPECT_EQ(Modules::fbName, "Null") << f.what;
    EXPECT_EQ(social_->CountCalls("GET /me"), 0) << f.what;
    EXPECT_EQ(social_->CountCalls("login-publish"), 0) << f.what;
    // The next attempt works and pays.
    LogIn();
    EXPECT_EQ(Modules::totalCoin, 10040) << f.what;
  }
}

TEST_F(FacebookControllerTest, AProfileErrorKeepsTheOldNameAndTheLoginStillCounts) {
  social_->FailGraph("/me?fields=first_name", "(#4) rate limit");
  social_->FailGraph("/me/picture", "(#4) rate limit");
  const std::string before = Modules::fbName;
  LogIn();
  EXPECT_TRUE(controller_->IsLoggedIn());
  EXPECT_EQ(Modules::fbName, before);
  EXPECT_FALSE(Modules::fbMyAvatar);
  EXPECT_EQ(Modules::fbLinkAvatar, "Null");
  EXPECT_EQ(Modules::totalCoin, 10000);
}

TEST_F(FacebookControllerTest, ANameFromTheNetworkIsCutAndKeptAsTyped) {
  social_->ReplyGraph("/me?fields=first_name",
                      R"({"first_name":"<color=red>Ann</color>)" + std::string(80, 'x') + "\"}");
  LogIn();
  EXPECT_EQ(Modules::fbName.rfind("<color=red>Ann</color>", 0), 0u) << "kept as typed, drawn as plain text";
  EXPECT_LE(Modules::fbName.size(), 64u);
}

// ---- Scores ---------------------------------------------------------------------------------

struct PostCase {
  const char* what;
  const char* ownReply;  // the network's stored score for the player
  float best;
  const char* posted;
};

TEST_F(FacebookControllerTest, ThePostKeepsTheBetterOfTheStoredScoreAndTheRoundedBest) {
  // clang-format off
  const std::vector<PostCase> cases = {
      {"stored higher",  R"({"data":[{"score":900,"user":{"name":"Player","id":"ID"}}]})", 500.0f,  "900"},
      {"stored lower",   R"({"data":[{"score":300,"user":{"name":"Player","id":"ID"}}]})", 500.5f,  "500"},
      {"rounded up",     R"({"data":[{"score":300,"user":{"name":"Player","id":"ID"}}]})", 501.5f,  "502"},
      {"none stored",    R"({"data":[]})",                                                 1234.0f, "1234"},
      {"stored equal",   R"({"data":[{"score":700,"user":{"name":"Player","id":"ID"}}]})", 700.0f,  "700"},
  };
  // clang-format on
  for (const PostCase& c : cases) {
    vxtest::ResetProcess();
    engine::SocialService::InstallFrameHook();
    social_ = &engine::ScriptedSocialService::Install();
    StartController();
    LogIn();
    std::string reply = c.ownReply;
    if (const size_t at = reply.find("\"ID\""); at != std::string::npos) {
      reply.replace(at, 4, "\"" + social_->UserId() + "\"");
    }
    social_->ReplyGraph("/" + social_->UserId() + "/scores", reply);
    Modules::totalScore = c.best;
    controller_->PostScore(true);
    EXPECT_EQ(FramesUntil([&] { return controller_->isPostDone; }), 2) << c.what;
    EXPECT_EQ(social_->CountCalls(std::string("POST /me/scores score=") + c.posted), 1) << c.what;
    EXPECT_FALSE(controller_->isGetDone) << c.what << ": the own read builds no friends' board";
  }
}

// A friends' board template as the scene would make it: a list whose "Content" holds one "Item"
// row with "Avatar", "Name", "Score" and "Index".
Handle<Object> BoardTemplate() {
  Handle<Object> board = engine::CreateObject("PanelListFriend");
  Handle<Object> viewport = engine::CreateObject("Viewport", board);
  Handle<Object> content = engine::CreateObject("Content", viewport);
  Handle<Object> item = engine::CreateObject("Item", content);
  item->AddComponent<engine::Image>();
  engine::CreateObject("Avatar", item)->AddComponent<engine::Image>();
  for (const char* label : {"Name", "Score", "Index"}) engine::CreateObject(label, item)->AddComponent<engine::Text>();
  board->SetActive(false);
  return board;
}

std::string Label(Handle<Object> row, const char* child) {
  return row->FindChild(child)->GetComponentPtr<engine::Text>()->GetText();
}

TEST_F(FacebookControllerTest, FriendsAtOrAboveTheBestBecomeRivalsButNeverThePlayer) {
  controller_->panelListFriend = BoardTemplate();
  LogIn();
  const std::string me = social_->UserId();
  social_->ReplyGraph("/app/scores", R"({"data":[
      {"score":5000,"user":{"name":"Ann Lee","id":"1001"}},
      {"score":3000,"user":{"name":"Player","id":")" +
                                         me + R"("}},
      {"score":3000,"user":{"name":"Bo","id":"1002"}},
      {"score":2999,"user":{"name":"Cy Dee","id":"1003"}},
      {"score":9000,"user":{"name":"Evil <color=red>X</color>","id":"../me/scores"}}]})");
  Modules::totalScore = 3000;
  Modules::countryEnemy = 0;
  controller_->getEnemy = true;
  controller_->checkScore = false;
  controller_->GetScores();
  ASSERT_GT(FramesUntil([&] { return controller_->isGetDone; }), 0);

  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bo"}))
      << "the equal friend counts, the lower one and the player do not, nor an id we cannot use";
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{5000, 3000}));
  EXPECT_EQ(Modules::fbAvatarEnemy,
            (std::vector<std::string>{"https://graph.facebook.com/1001/picture?g&width=128&height=128",
                                      "https://graph.facebook.com/1002/picture?g&width=128&height=128"}));
  ASSERT_EQ(controller_->FriendScores().size(), 5u);
  EXPECT_EQ(controller_->FriendScores()[4].id, "") << "an id that would change the graph path is dropped";

  // The board: every entry in reply order, ranked, odd rows tinted, names as typed.
  Handle<Object> board = controller_->panelGetInfo;
  ASSERT_FALSE(board.IsNull());
  Handle<Object> content = board->FindChild("Viewport")->FindChild("Content");
  const std::vector<Handle<Object>> rows = content->Children();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(Label(rows[0], "Name"), "Ann");
  EXPECT_EQ(Label(rows[0], "Score"), "5000");
  EXPECT_EQ(Label(rows[0], "Index"), "1");
  EXPECT_EQ(Label(rows[4], "Index"), "5");
  EXPECT_EQ(Label(rows[4], "Name"), "Evil");
  EXPECT_FALSE(rows[4]->FindChild("Name")->GetComponentPtr<engine::Text>()->richText);
  EXPECT_EQ(rows[1]->GetComponentPtr<engine::Image>()->GetColor(), Modules::colorListLine);
  EXPECT_NE(rows[2]->GetComponentPtr<engine::Image>()->GetColor(), Modules::colorListLine);
  // Pictures: one request per usable id, each landing on its own row.
  EXPECT_EQ(social_->CountCalls("GET /1001/picture?g&width=128&height=128"), 1);
  EXPECT_EQ(social_->CountCalls("GET /../"), 0);
  Frames(2);
  EXPECT_TRUE(rows[0]->FindChild("Avatar")->GetComponentPtr<engine::Image>()->GetSprite());
  EXPECT_FALSE(rows[4]->FindChild("Avatar")->GetComponentPtr<engine::Image>()->GetSprite());
}

TEST_F(FacebookControllerTest, CountryRivalsAreLeftAloneAndAPictureForAGoneBoardIsDropped) {
  controller_->panelListFriend = BoardTemplate();
  LogIn();
  social_->ReplyGraph("/app/scores", R"({"data":[{"score":5000,"user":{"name":"Ann Lee","id":"1001"}}]})");
  social_->HoldAnswers(true);
  Modules::countryEnemy = 1;
  Modules::fbNameEnemy = {"Country rival"};
  Modules::fbHighScore = {10};
  Modules::fbAvatarEnemy = {"Null"};
  controller_->checkScore = false;
  controller_->GetScores();
  social_->ReleaseAnswers();
  Frames(2);
  ASSERT_TRUE(controller_->isGetDone);
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Country rival"}));
  // A second read replaces the board while the first board's picture is on its way.
  controller_->GetScores();
  social_->ReleaseAnswers();
  Frames(1);
  social_->ReleaseAnswers();
  Frames(3);
  EXPECT_EQ(social_->Waiting(), 0u) << "every picture was answered, the first one to a destroyed row";
}

struct BadReply {
  const char* what;
  const char* raw;
  size_t entries;
};

TEST_F(FacebookControllerTest, ScoreRepliesOfTheWrongShapeBuildWhatTheyCan) {
  // clang-format off
  const std::vector<BadReply> cases = {
      {"not JSON",        "<html>oops</html>",                                            0},
      {"not an object",   "[1,2,3]",                                                      0},
      {"no data",         R"({"error":{"message":"x"}})",                                 0},
      {"data not a list", R"({"data":{"score":1}})",                                      0},
      {"float, negative and text scores",
       R"({"data":[{"score":12.7,"user":{"name":"A","id":"1"}},{"score":-5,"user":{"name":"B","id":"2"}},)"
       R"({"score":"7","user":{"name":"C","id":"3"}}]})",                                 2},
      {"no user",         R"({"data":[{"score":1},{"score":2,"user":"x"}]})",              0},
  };
  // clang-format on
  controller_->panelListFriend = BoardTemplate();
  LogIn();
  for (const BadReply& c : cases) {
    social_->ReplyGraph("/app/scores", c.raw);
    controller_->checkScore = false;
    controller_->isGetDone = false;
    controller_->GetScores();
    ASSERT_GT(FramesUntil([&] { return controller_->isGetDone; }), 0) << c.what;
    EXPECT_EQ(controller_->FriendScores().size(), c.entries) << c.what;
    ASSERT_FALSE(controller_->panelGetInfo.IsNull()) << c.what;
  }
  social_->ReplyGraph("/app/scores", R"({"data":[{"score":12.7,"user":{"name":"Solo","id":"1"}},)"
                                     R"({"score":-5,"user":{"name":"B","id":"2"}}]})");
  controller_->GetScores();
  Frames(2);
  ASSERT_EQ(controller_->FriendScores().size(), 2u);
  EXPECT_EQ(controller_->FriendScores()[0].score, 12) << "the fraction is dropped";
  EXPECT_EQ(controller_->FriendScores()[0].firstName, "Solo") << "a name without a space is all first name";
  EXPECT_EQ(controller_->FriendScores()[1].score, 0) << "no negative scores";
}

TEST_F(FacebookControllerTest, AFailedReadOrPostSetsTheFailureAndLeavesTheFlags) {
  // Logged out: the own score cannot be read.
  controller_->PostScore(true);
  Frames(2);
  EXPECT_TRUE(controller_->isRequestFailed);
  EXPECT_FALSE(controller_->isPostDone);

  LogIn();
  social_->FailGraph("/me/scores", "(#200) no publish permission");
  controller_->PostScore(true);
  EXPECT_FALSE(controller_->isRequestFailed) << "a new exchange starts clean";
  Frames(4);
  EXPECT_TRUE(controller_->isRequestFailed);
  EXPECT_FALSE(controller_->isPostDone);

  social_->FailGraph("/app/scores", "(#4) rate limit");
  controller_->checkScore = false;
  controller_->GetScores();
  Frames(2);
  EXPECT_TRUE(controller_->isRequestFailed);
  EXPECT_FALSE(controller_->isGetDone);
  EXPECT_TRUE(controller_->panelGetInfo.IsNull()) << "no board template and no reply: no board";
  // The next read that works clears the failure.
  social_->ReplyGraph("/app/scores", R"({"data":[]})");
  controller_->GetScores();
  EXPECT_FALSE(controller_->isRequestFailed);
  Frames(2);
  EXPECT_TRUE(controller_->isGetDone);
  EXPECT_FALSE(controller_->isRequestFailed);
}

TEST_F(FacebookControllerTest, TheDesktopExchangeListsThePlayerAloneAndGivesNoRival) {
  engine::SocialService::Install(nullptr);  // the desktop's local profile
  engine::Destroy(controller_->OwnerHandle());
  Frames(1);
  StartController();
  Seconds(1);
  controller_->FBlogin();
  Seconds(1.6);
  ASSERT_TRUE(controller_->IsLoggedIn());
  Modules::totalScore = 4321;
  Modules::countryEnemy = 0;
  controller_->getEnemy = true;
  controller_->PostScore(true);
  Seconds(1.1);
  ASSERT_TRUE(controller_->isPostDone);
  controller_->GetScores();
  Seconds(0.6);
  ASSERT_TRUE(controller_->isGetDone);
  ASSERT_EQ(controller_->FriendScores().size(), 1u);
  EXPECT_EQ(controller_->FriendScores()[0].score, 4321);
  EXPECT_EQ(controller_->FriendScores()[0].firstName, "Player");
  EXPECT_TRUE(Modules::fbNameEnemy.empty()) << "the player is never their own rival";
}

TEST_F(FacebookControllerTest, TheRivalsLoaderTakesTheFriendsThroughTheInstalledSocialService) {
  ASSERT_NE(FriendsRivals::Installed(), nullptr) << "the controller installs itself for the loader";
  Handle<Object> holder = engine::CreateObject("ListResources");
  Modules::listResources = holder;
  LoadListEnemy* loader = holder->AddComponent<LoadListEnemy>();
  social_->ReplyGraph("/app/scores", R"({"data":[
      {"score":8000,"user":{"name":"Ann Lee","id":"1001"}},
      {"score":1500,"user":{"name":"Bo","id":"1002"}},
      {"score":10,"user":{"name":"Cy","id":"1003"}}]})");
  Modules::totalScore = 1500;
  Modules::countryEnemy = 0;
  loader->CallStart();
  Seconds(2);
  EXPECT_EQ(social_->CountCalls("POST /me/scores"), 0) << "waits for the login";
  LogIn();
  Seconds(3);
  EXPECT_EQ(social_->CountCalls("POST /me/scores score=1500"), 1);
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{8000, 1500}));
  EXPECT_EQ(Modules::fbAvatarEnemy.size(), 2u);
  EXPECT_FALSE(loader->IsInvoking()) << "the loader is done";

  engine::Destroy(controller_->OwnerHandle());
  Frames(1);
  EXPECT_EQ(FriendsRivals::Installed(), nullptr) << "a gone controller is no longer asked";
}

TEST(PictureUrl, NamesOnlyWhatIsGiven) {
  EXPECT_EQ(FacebookController::GetPictureURL("42", 128, 128, ""), "/42/picture?g&width=128&height=128");
  EXPECT_EQ(FacebookController::GetPictureURL("42", 0, 0, "square"), "/42/picture?g&type=square");
  EXPECT_EQ(FacebookController::GetPictureURL("42", 0, 0, ""), "/42/picture");
}

}  // namespace
