// The missions and challenge pages against a scripted server: the first record since launch is
// taken without a tap, later ones wait for Apply; Cancel drops the taken one and fetches again;
// anything that is not a whole record, and today's completed record on the same day, leaves
// the page with its no-content text; a reset while a fetch is in flight sends no second one;
// and a fetch that never answers shows the wait until it ends, after which a reset fetches anew.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/web.h"
#include "game/progression/challenge_controller.h"
#include "game/progression/missions_controller.h"
#include "missions_fixture.h"
#include "support/fake_web.h"

namespace {

using engine::CreateObject;
using engine::Handle;
using engine::Object;

const char* const kMissionUrl = "http://missions.test/GetMissions.php";
const char* const kChallengeUrl = "http://missions.test/GetChallenge.php";
const char* const kMission = "M;2025-06-01;0;10;0;500";
const char* const kOther = "M;2025-06-02;1;15;1;2";

class RecordPageTest : public missions::MissionsTest {
 protected:
  void SetUp() override {
    MissionsTest::SetUp();
    engine::Web::Install();
    web = &vxtest::InstallFakeWeb();
    Modules::scoreServerHost = "http://missions.test";
    Handle<Object> page = CreateObject("MainCamera");
    missions = page->AddComponent<MissionsController>();
    challenge = page->AddComponent<ChallengeController>();
    Dress(*missions, "Missions");
    Dress(*challenge, "Challenge");
    missions->iconRequire =
        engine::HandleOf(CreateObject("IconRequire", missions->parentContent)->AddComponent<engine::Image>());
    missions->numRequire =
        engine::HandleOf(CreateObject("NumRequire", missions->parentContent)->AddComponent<engine::Text>());
    missions->iconResult =
        engine::HandleOf(CreateObject("IconResult", missions->parentContent)->AddComponent<engine::Image>());
    missions->numResult =
        engine::HandleOf(CreateObject("NumResult", missions->parentContent)->AddComponent<engine::Text>());
    challenge->textValueText =
        engine::HandleOf(CreateObject("Word", challenge->parentContent)->AddComponent<engine::Text>());
  }

  static void Dress(RecordPage& p, const std::string& name) {
    p.messageBox = CreateObject(name + "Box");
    auto text = [&](const char* what) {
      return engine::HandleOf(CreateObject(what, p.messageBox)->AddComponent<engine::Text>());
    };
    p.parentContent = CreateObject("Content", p.messageBox);
    p.panelWaiting = CreateObject("Waiting", p.messageBox);
    p.textTitle = text("Title");
    p.textInfo = text("Info");
    p.textNote = text("Note");
    p.textNoContent = text("NoContent");
    p.textApplyCancel = text("ApplyCancel");
    p.imageButApplyCancel =
        engine::HandleOf(CreateObject("ButtonApplyCancel", p.messageBox)->AddComponent<engine::Image>());
  }

  int Sent(const std::string& url) const {
    int n = 0;
    for (const auto& s : web->SentRequests()) n += s.url == url ? 1 : 0;
    return n;
  }

  static bool Shown(const RecordPage&, Handle<Object> o) { return o && o->ActiveSelf(); }
  static bool NoContent(const RecordPage& p) { return p.textNoContent->GetObject().ActiveSelf(); }
  static bool Cancel(const RecordPage& p) { return p.imageButApplyCancel->GetColor() == p.colorCancel; }

  vxtest::FakeWeb* web = nullptr;
  MissionsController* missions = nullptr;
  ChallengeController* challenge = nullptr;
};

TEST_F(RecordPageTest, TheFirstRecordSinceLaunchIsTakenWithoutATapAndLaterOnesWaitForApply) {
  web->Reply(kMissionUrl, 200, kMission, 2);
  web->Reply(kChallengeUrl, 200, "C;2025-06-01;VEX;0;100,300", 2);
  missions->StartShowMessage(false);
  challenge->StartShowMessage(false);
  EXPECT_TRUE(Shown(*missions, missions->panelWaiting)) << "the fetch is on its way";
  EXPECT_FALSE(NoContent(*missions));
  Seconds(0.5);
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
  EXPECT_EQ(Stored("SaveDataMissions"), kMission);
  EXPECT_EQ(Modules::dataChallengeUse, "C;2025-06-01;VEX;0;100,300");
  EXPECT_FALSE(Modules::autoGetMissions);
  EXPECT_FALSE(Modules::autoGetChallenge);
  EXPECT_EQ(Modules::totalItemMissions, 10) << "taken means ready for the next run";
  EXPECT_EQ(Modules::listTextRequire.size(), 3u);
  EXPECT_TRUE(Cancel(*missions));
  EXPECT_EQ(missions->numRequire->GetText(), "x10");
  EXPECT_EQ(missions->numResult->GetText(), "x500");
  EXPECT_EQ(missions->iconRequire->GetSprite(), Modules::listMissions[0].icon);
  EXPECT_EQ(missions->iconResult->GetSprite(), Modules::listIconBonus[0]);
  EXPECT_EQ(challenge->textValueText->GetText(), "VEX");
  EXPECT_FALSE(Shown(*missions, missions->panelWaiting));

  // The player drops it: the next record fetched waits for Apply.
  web->Reply(kMissionUrl, 200, kOther, 2);
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Stored("SaveDataMissions"), "");
  Seconds(0.5);
  EXPECT_EQ(Modules::dataMissionsNew, kOther);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_FALSE(Cancel(*missions));
  EXPECT_TRUE(Shown(*missions, missions->parentContent));
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataMissionsUse, kOther);
  EXPECT_TRUE(Cancel(*missions));
  EXPECT_EQ(Sent(kMissionUrl), 2);
}

TEST_F(RecordPageTest, ATakenRecordIsShownAtTheResetWithoutAFetch) {
  Modules::dataMissionsUse = kMission;
  missions->StartShowMessage(false);
  Seconds(0.3);
  EXPECT_EQ(Sent(kMissionUrl), 0);
  EXPECT_FALSE(Modules::autoGetMissions);
  EXPECT_TRUE(Shown(*missions, missions->parentContent));
  EXPECT_FALSE(NoContent(*missions));
  EXPECT_TRUE(Cancel(*missions));
  EXPECT_EQ(missions->numRequire->GetText(), "x10");
}

TEST_F(RecordPageTest, AnythingButAWholeRecordLeavesTheNoContentTextAndNothingTaken) {
  struct Case {
    const char* what;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"HTTP 500", 500, kMission},
      {"null", 200, "null"},
      {"empty", 200, ""},
      {"trailing LF", 200, "M;2025-06-01;0;10;0;500\n"},
      {"5 fields", 200, "M;2025-06-01;0;10;0"},
      {"7 fields", 200, "M;2025-06-01;0;10;0;500;1"},
      {"a space", 200, "M ;2025-06-01;0;10;0;500"},
      {"item kind 99", 200, "M;2025-06-01;99;10;0;500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Modules::dataMissionsUse.clear();
    Modules::dataMissionsNew.clear();
    Modules::autoGetMissions = true;
    web->Reply(kMissionUrl, c.status, c.body, 2);
    missions->StartShowMessage(false);
    Seconds(0.5);
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataMissionsNew, "");
    EXPECT_TRUE(NoContent(*missions));
    EXPECT_FALSE(Shown(*missions, missions->parentContent));
    EXPECT_FALSE(Shown(*missions, missions->panelWaiting));
    EXPECT_TRUE(Modules::autoGetMissions);
    // Apply on the no-content page closes it.
    missions->messageBox->SetActive(true);
    missions->ButtonApplyCancelClick();
    EXPECT_FALSE(missions->messageBox->ActiveSelf());
  }
}

TEST_F(RecordPageTest, TodaysCompletedRecordIsRefusedTheSameDayAndOfferedOnANewOne) {
  Modules::dataMissionsOld = kMission;
  Modules::newMissions = false;
  web->Reply(kMissionUrl, 200, kMission, 2);
  missions->StartShowMessage(false);
  Seconds(0.5);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_TRUE(NoContent(*missions));
  Modules::newMissions = true;
  web->Reply(kMissionUrl, 200, kMission, 2);
  missions->StartShowMessage(false);
  Seconds(0.5);
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
}

TEST_F(RecordPageTest, AResetWhileTheFetchIsOutSendsNoSecondAndAHungOneEndsInNoContent) {
  web->Fail(kMissionUrl, "timeout", 120);
  missions->StartShowMessage(false);
  Seconds(0.5);
  missions->StartShowMessage(false);
  missions->StartShowMessage(true);
  EXPECT_EQ(Sent(kMissionUrl), 1);
  EXPECT_TRUE(missions->Fetching());
  EXPECT_TRUE(Shown(*missions, missions->panelWaiting));
  EXPECT_FALSE(NoContent(*missions));
  Seconds(2.5);
  EXPECT_FALSE(missions->Fetching());
  EXPECT_FALSE(Shown(*missions, missions->panelWaiting));
  EXPECT_TRUE(NoContent(*missions));
  // The next return to the menu tries again.
  web->Reply(kMissionUrl, 200, kMission, 2);
  missions->StartShowMessage(false);
  Seconds(0.5);
  EXPECT_EQ(Sent(kMissionUrl), 2);
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
}

TEST_F(RecordPageTest, CloseAndTheBackKeySaveAndClose) {
  Modules::dataMissionsUse = kMission;
  missions->messageBox->SetActive(true);
  EXPECT_TRUE(missions->OnBackKey());
  EXPECT_FALSE(missions->messageBox->ActiveSelf());
  EXPECT_FALSE(missions->OnBackKey()) << "a closed dialog leaves the key to the page";
  EXPECT_EQ(Stored("SaveDataMissions"), kMission);
  challenge->messageBox->SetActive(true);
  challenge->ButtonCloseClick();
  EXPECT_FALSE(challenge->messageBox->ActiveSelf());
}

}  // namespace
