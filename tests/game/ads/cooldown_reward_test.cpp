// The timed boxes: the wait from the saved clock (bad clocks included), the bar and status, the
// video request and what it pays, over the scripted ad service.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/ad_service.h"
#include "engine/ads/scripted_ads.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/progression/cooldown_reward.h"
#include "game/services/ads_controller.h"
#include "support/engine_test.h"

namespace {

using engine::DateTime;
using engine::MakeDateTime;

TEST(CooldownWait, IsNeverNegativeNorLongerThanTheCooldown) {
  const DateTime now = MakeDateTime(2027, 1, 3, 12, 0, 0);
  struct Case {
    DateTime last;
    int cooldown, left;
  };
  // clang-format off
  const Case cases[] = {
      {now, 15, 15},                                    // just used
      {MakeDateTime(2027, 1, 3, 11, 59, 50), 15, 5},    // ten seconds ago
      {MakeDateTime(2027, 1, 3, 11, 59, 45), 15, 0},    // exactly the cooldown ago
      {MakeDateTime(2027, 1, 3, 13, 0, 0), 15, 15},     // in the future: a clock set back
      {MakeDateTime(9999, 12, 31, 23, 59, 59), 15, 15}, // an altered save far ahead
      {MakeDateTime(0, 1, 1, 0, 0, 0), 15, 0},          // year 0
      {MakeDateTime(2027, 13, 40, 25, 61, 61), 600, 600},  // fields out of range, still ahead
      {now, 0, 0},
      {now, -5, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.last.year) + "-" + std::to_string(c.last.month) + "-" + std::to_string(c.last.day));
    EXPECT_EQ(CooldownSecondsLeft(c.last, now, c.cooldown), c.left);
  }
}

class CooldownBox : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AdService::InstallFrameHook();
    ads_ = &engine::ScriptedAdService::Install();
    engine::CreateObject("ADSController")->AddComponent<ADSController>();
    engine::Device::PinNowForTest(kNow);
    auto key = engine::CreateObject("ButtonSkisMenu");
    box_ = key->AddComponent<CooldownSkis>();
    box_->secondsCooldown = 15;
    box_->textWait = engine::HandleOf(key->AddComponent<engine::Text>());
    auto dialog = engine::CreateObject("GetSkisBox");
    box_->messageBox = dialog;
    box_->runProgress = engine::HandleOf(dialog->AddComponent<engine::Image>());
    box_->textStatus = engine::HandleOf(engine::CreateObject("Status", dialog)->AddComponent<engine::Text>());
    dialog->SetActive(false);
    Modules::totalSkis = 5;
    Frames(1);
  }
  static void StoreLastUse(const DateTime& t) {
    engine::Device::PinNowForTest(t);
    Modules::SaveNewDateTime("GetSkis");
    engine::Device::PinNowForTest(kNow);
  }
  std::string Wait() const { return box_->textWait->GetText(); }
  float Bar() const { return box_->runProgress->FillAmount(); }

  static constexpr DateTime kNow{2027, 1, 3, 12, 0, 0, 0};
  engine::ScriptedAdService* ads_ = nullptr;
  CooldownReward* box_ = nullptr;
};

TEST_F(CooldownBox, TenSecondsIntoFifteenShowsTwoThirdsAndRefusesTheVideo) {
  StoreLastUse(MakeDateTime(2027, 1, 3, 11, 59, 50));
  box_->ShowMessageBox();
  EXPECT_NEAR(Bar(), 2.0f / 3.0f, 1e-4f);
  EXPECT_FALSE(box_->allowClick);
  EXPECT_EQ(box_->textStatus->GetText(), "Please wait!");
  EXPECT_EQ(Wait(), "5");
  box_->ButtonViewAdsClick();
  EXPECT_EQ(ads_->LoadsStarted(), 0);
}

TEST_F(CooldownBox, TheKeyCountsTheWaitDownEachSecondOfTheClock) {
  StoreLastUse(MakeDateTime(2027, 1, 3, 11, 59, 57));
  engine::Device::PinNowForTest(MakeDateTime(2027, 1, 3, 12, 0, 1));
  Frames(1);
  EXPECT_EQ(Wait(), "11");
  engine::Device::PinNowForTest(MakeDateTime(2027, 1, 3, 12, 0, 7));
  Frames(1);
  EXPECT_EQ(Wait(), "5");
  engine::Device::PinNowForTest(MakeDateTime(2027, 1, 3, 12, 0, 20));
  Frames(1);
  EXPECT_EQ(Wait(), "+");
}

// The clock set back, or an altered save far ahead: the counter stays, the wait starts again
// from now and never reads more than the cooldown.
TEST_F(CooldownBox, AFutureClockRestartsTheWaitAndKeepsTheBoards) {
  for (const DateTime& future : {MakeDateTime(2027, 1, 3, 13, 0, 0), MakeDateTime(9999, 12, 31, 23, 59, 59)}) {
    SCOPED_TRACE(future.year);
    StoreLastUse(future);
    box_->ShowMessageBox();
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Wait(), "15");
    EXPECT_EQ(Bar(), 0);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), engine::Device::Now()) << "counted from now";
  }
  StoreLastUse(MakeDateTime(0, 1, 1, 0, 0, 0));
  box_->UpdateTime();
  EXPECT_EQ(Wait(), "+");
  EXPECT_TRUE(box_->allowClick);
}

TEST_F(CooldownBox, AWatchedVideoPaysOneOrTwoBoardsAndTheWaitRestartsAtThePress) {
  StoreLastUse(MakeDateTime(2027, 1, 3, 11, 0, 0));
  box_->ShowMessageBox();
  ASSERT_TRUE(box_->allowClick);
  box_->ButtonViewAdsClick();
  EXPECT_EQ(Modules::itemBonusViewAds, "Skis");
  EXPECT_EQ(Wait(), "15");
  EXPECT_FALSE(box_->allowClick);
  Frames(1);
  ASSERT_EQ(ads_->Shows(), 1);
  ads_->FinishShowing();
  Frames(1);
  EXPECT_GE(Modules::totalSkis, 6);
  EXPECT_LE(Modules::totalSkis, 7);
  EXPECT_TRUE(engine::Settings().HasKey("SaveSkis")) << "saved";
  box_->ButtonViewAdsClick();  // pressed again at once: the wait, no second video
  EXPECT_EQ(ads_->LoadsStarted(), 1);
}

TEST_F(CooldownBox, AVideoClosedEarlyPaysNothing) {
  StoreLastUse(MakeDateTime(2027, 1, 3, 11, 0, 0));
  box_->ShowMessageBox();
  box_->ButtonViewAdsClick();
  Frames(1);
  ads_->CloseEarly();
  Frames(2);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Wait(), "15") << "the wait has restarted all the same";
}

TEST(RewardKeysSkis, PaysWhatTheVideoWasForWithinTheLimits) {
  vxtest::ResetProcess();
  engine::RandomSeed(7);
  bool sawOne = false, sawTwo = false;
  for (int i = 0; i < 200; ++i) {
    Modules::itemBonusViewAds = "Skis";
    Modules::totalSkis = 10;
    Modules::RewardKeysSkis();
    ASSERT_TRUE(Modules::totalSkis == 11 || Modules::totalSkis == 12) << Modules::totalSkis;
    (Modules::totalSkis == 11 ? sawOne : sawTwo) = true;
  }
  EXPECT_TRUE(sawOne && sawTwo);
  Modules::totalSkis = Modules::maxHoverboard;
  Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);

  Modules::itemBonusViewAds = "Key";
  for (int i = 0; i < 20; ++i) {
    Modules::totalKey = 3;
    Modules::RewardKeysSkis();
    ASSERT_EQ(Modules::totalKey, 4);
  }
  Modules::totalKey = 2147483647;  // an altered save at the top
  Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalKey, 2147483647);

  Modules::itemBonusViewAds = "DoubleCoins";
  Modules::totalKey = 3;
  Modules::totalSkis = 3;
  Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::totalSkis, 3);
  vxtest::ResetProcess();
}

}  // namespace
