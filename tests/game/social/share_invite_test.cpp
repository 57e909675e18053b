// Sharing and inviting: the share's one character whatever the share's outcome, the invitations'
// coins within the day's budget, and the menu's share and invite keys and dialogs in the built
// main scene over the scripted social service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/social/scripted_social.h"
#include "engine/social/social_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "game/services/social_dialogs.h"
#include "game/services/social_replies.h"
#include "game/services/social_rewards.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/find_object.h"

namespace {

using engine::Handle;
using engine::Object;

class ShareInviteTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SocialService::InstallFrameHook();
    social_ = &engine::ScriptedSocialService::Install();
  }
  static std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
  engine::ScriptedSocialService* social_ = nullptr;
};

// ---- The share reward -----------------------------------------------------------------------

TEST_F(ShareInviteTest, TheShareUnlocksTheRewardCharacterOnceWhateverItsOutcome) {
  Modules::codeHeroReward = "002";
  Modules::linkServerHost = "http://links.test";
  Modules::totalScore = 1234;
  social_->CancelNextShare();
  social_->FailNextShare("network down");
  EXPECT_FALSE(Modules::CheckReceivedFB());
  Modules::ClickShareFB();
  EXPECT_FALSE(Modules::CheckReceivedFB()) << "paid with the completion, not the call";
  Frames(1);
  EXPECT_TRUE(Modules::CheckReceivedFB()) << "a cancelled share pays too";
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
  EXPECT_EQ(Saved("SaveHeroUnlock"), "001;002");
  Modules::ClickShareFB();
  Modules::ClickShareFB();
  Frames(1);
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"})) << "once";
  EXPECT_EQ(social_->CountCalls("share http://links.test/Others/ChangeLink.php?index=0"), 3);
}

TEST_F(ShareInviteTest, TheShareCarriesTheStoreLinkThePictureAndTheBestScoreInTheCurrentLanguage) {
  Modules::linkServerHost = "http://links.test";
  for (const int language : {0, 10}) {
    Modules::indexLanguage = language;
    Modules::totalScore = 1234.5f;
    Modules::ClickShareFB();
    const auto l = static_cast<size_t>(language);
    const std::string description = AllLanguages::menuInforDetail[l] + ". " + AllLanguages::menuInforStart[l] +
                                    " 1234.5 " + AllLanguages::menuInforEnd[l];
    EXPECT_EQ(social_->Calls().back(),
              "share http://links.test/Others/ChangeLink.php?index=0 title=Zindralo description=" + description +
                  " picture=http://links.test/Others/Icons/IconZindralo.png")
        << language;
  }
  Modules::totalScore = 2000000;
  Modules::ClickShareFB();
  EXPECT_NE(social_->Calls().back().find(" 2000000 "), std::string::npos) << "never in exponent form";
}

TEST_F(ShareInviteTest, NoCharacterIsGivenForARewardCodeNoCharacterHas) {
  Modules::codeHeroReward = "Null";
  Modules::ClickShareFB();
  Frames(1);
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001"}));
  EXPECT_FALSE(Modules::CheckReceivedFB());
}

// ---- The invitations' coins -----------------------------------------------------------------

struct InviteCase {
  const char* what;
  int budget;
  const char* reply;
  int paid;
};

TEST_F(ShareInviteTest, InvitationsPayPerDistinctFriendWithinTheDaysBudget) {
  // clang-format off
  const std::vector<InviteCase> cases = {
      {"two friends",          5000, R"({"request":"9","to":"1002,1003"})", 600},
      {"twenty friends",       5000, R"({"request":"9","to":"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"})", 5000},
      {"budget nearly spent",   100, R"({"to":"1002,1003"})",              100},
      {"budget spent",            0, R"({"to":"1002,1003"})",                0},
      {"tampered budget",       -50, R"({"to":"1002"})",                     0},
      {"the same friend twice", 5000, R"({"to":"1002,1002, ,"})",          300},
      {"nobody",               5000, R"({"request":"9","to":""})",           0},
      {"cancelled",            5000, "{}",                                   0},
      {"ids not text",         5000, R"({"to":[1002,1003]})",                0},
      {"not JSON",             5000, "oops",                                 0},
  };
  // clang-format on
  for (const InviteCase& c : cases) {
    vxtest::ResetProcess();
    engine::SocialService::InstallFrameHook();
    social_ = &engine::ScriptedSocialService::Install();
    Modules::totalCoin = 10;
    Modules::coinMaxInvite = c.budget;
    social_->ReplyNextAppRequest(c.reply);
    social_rewards::SendInvitation(true);
    Frames(1);
    EXPECT_EQ(Modules::totalCoin, 10 + c.paid) << c.what;
    EXPECT_EQ(Modules::coinMaxInvite, c.budget - c.paid) << c.what;
    if (c.paid > 0) {
      EXPECT_EQ(Saved("SaveCoin"), std::to_string(10 + c.paid)) << c.what;
      EXPECT_EQ(Saved("SaveCheckInviteFB"), std::to_string(c.budget - c.paid)) << c.what;
    }
    EXPECT_EQ(social_->CountCalls("invite 100"), 1) << c.what;
  }
}

TEST_F(ShareInviteTest, AFailedInvitationPaysNothing) {
  Modules::totalCoin = 10;
  engine::SocialResult failed;
  failed.error = "network down";
  failed.json = nlohmann::json::parse(R"({"to":"1,2"})");
  EXPECT_EQ(social_rewards::PayInvitation(failed), 0);
  EXPECT_EQ(Modules::totalCoin, 10);
}

TEST(SocialReplies, IdsAreOnlyWhatAGraphPathCanCarry) {
  for (const char* good : {"1001", "local-ab12cd34", "A_b-9"}) EXPECT_TRUE(social_replies::IsSocialId(good)) << good;
  for (const char* bad : {"", "../me", "1?x=1", "1/2", "a b", "1%2F"})
    EXPECT_FALSE(social_replies::IsSocialId(bad)) << bad;
  EXPECT_FALSE(social_replies::IsSocialId(std::string(65, '1')));
  // Cut on a character boundary: "é" is two bytes.
  EXPECT_EQ(social_replies::CutUtf8("aé", 2), "a");
  EXPECT_EQ(social_replies::CutUtf8("aé", 3), "aé");
  const std::string many(40, ',');
  EXPECT_EQ(social_replies::InvitedCount(nlohmann::json{{"to", many}}), 0);
}

// ---- The menu's keys and dialogs ------------------------------------------------------------

class SocialMenuTest : public ShareInviteTest {
 protected:
  void SetUp() override {
    ShareInviteTest::SetUp();
    content::RegisterAll();
    content::BuildMainSceneWithReadyPool(true);
    page = PageMainGame::Find();
    ASSERT_NE(page, nullptr);
    Modules::codeHeroReward = "002";
  }
  engine::Button* Key(const char* name) const {
    Handle<Object> o = vxtest::FindDescendant(page->containUIMenu, name);
    return o ? o->GetComponentPtr<engine::Button>() : nullptr;
  }
  static bool Closing(Handle<Object> dialog) {
    return dialog->GetComponentPtr<engine::Animator>()->IsTriggerSet("TriClose");
  }
  engine::Button* DialogButton(Handle<Object> dialog, const char* name) const {
    Handle<Object> o = vxtest::FindDescendant(dialog, name);
    return o ? o->GetComponentPtr<engine::Button>() : nullptr;
  }
  PageMainGame* page = nullptr;
};

TEST_F(SocialMenuTest, TheShareKeyOpensTheDialogUntilTheRewardIsOwnedThenSharesAtOnce) {
  ASSERT_NE(Key("ButtonShareFacebook"), nullptr);
  EXPECT_TRUE(Key("ButtonShareFacebook")->GetObject().ActiveSelf()) << "the key shows: its dialog is built";
  Modules::indexLanguage = 2;
  Key("ButtonShareFacebook")->Click();
  Handle<Object> dialog = page->shareFBBox;
  ASSERT_TRUE(dialog->ActiveSelf());
  auto* share = dialog->GetComponentPtr<MessageShareFB>();
  EXPECT_EQ(share->textTitle->GetText(), AllLanguages::menuShare[2]) << "texts of the language at opening";
  EXPECT_EQ(share->textNote->GetText(), AllLanguages::menuNoteShare[2]);
  EXPECT_EQ(social_->CountCalls("share"), 0);

  DialogButton(dialog, "ButtonShare")->Click();
  DialogButton(dialog, "ButtonShare")->Click();  // again while it closes
  EXPECT_TRUE(Closing(dialog));
  EXPECT_EQ(social_->CountCalls("share"), 1) << "one share per opening";
  Frames(1);
  EXPECT_TRUE(Modules::CheckReceivedFB());

  dialog->SetActive(false);
  Key("ButtonShareFacebook")->Click();
  EXPECT_FALSE(dialog->ActiveSelf()) << "owned: no dialog";
  EXPECT_EQ(social_->CountCalls("share"), 2);
}

TEST_F(SocialMenuTest, TheInviteKeyPaysThroughItsDialogAndSendsUnpaidOnceTheBudgetIsSpent) {
  Modules::totalCoin = 0;
  Modules::coinMaxInvite = 5000;
  social_->ReplyNextAppRequest(R"({"to":"1002,1003,1004"})");
  Key("ButtonInviteFacebook")->Click();
  Handle<Object> dialog = page->inviteFBBox;
  ASSERT_TRUE(dialog->ActiveSelf());
  DialogButton(dialog, "ButtonInvite")->Click();
  DialogButton(dialog, "ButtonInvite")->Click();
  EXPECT_TRUE(Closing(dialog));
  Frames(1);
  EXPECT_EQ(social_->CountCalls("invite 100"), 1);
  EXPECT_EQ(Modules::totalCoin, 900);
  EXPECT_EQ(Modules::coinMaxInvite, 4100);

  // The close key only closes.
  dialog->SetActive(false);
  Key("ButtonInviteFacebook")->Click();
  DialogButton(dialog, "ButtonClose")->Click();
  EXPECT_TRUE(Closing(dialog));
  EXPECT_EQ(social_->CountCalls("invite"), 1);

  // Budget spent: the invitation goes without the dialog, and its friends pay nothing.
  dialog->SetActive(false);
  Modules::coinMaxInvite = 0;
  social_->ReplyNextAppRequest(R"({"to":"1005"})");
  Key("ButtonInviteFacebook")->Click();
  EXPECT_FALSE(dialog->ActiveSelf());
  Frames(1);
  EXPECT_EQ(social_->CountCalls("invite 100"), 2);
  EXPECT_EQ(Modules::totalCoin, 900);
}

TEST_F(SocialMenuTest, TheBackKeyClosesTheOpenSocialDialogOnly) {
  auto* share = page->shareFBBox->GetComponentPtr<MessageShareFB>();
  auto* invite = page->inviteFBBox->GetComponentPtr<MessageInviteFB>();
  EXPECT_FALSE(share->OnBackKey()) << "hidden: not its key";
  EXPECT_FALSE(invite->OnBackKey());
  Key("ButtonInviteFacebook")->Click();
  EXPECT_TRUE(invite->OnBackKey());
  EXPECT_TRUE(Closing(page->inviteFBBox));
  EXPECT_EQ(social_->CountCalls("invite"), 0);
}

}  // namespace
