// ADSController over the scripted ad service: the interstitial's requests and the pacing at the
// end of runs, the rewarded video's receivers, and the one payment per video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/ads/scripted_ads.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/services/ads_controller.h"
#include "support/engine_test.h"

namespace {

class AdsControllerTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AdService::InstallFrameHook();
    ads_ = &engine::ScriptedAdService::Install();
    controller_ = engine::CreateObject("ADSController")->AddComponent<ADSController>();
    controller_->interstitialAndroid = "unit-i";
    controller_->rewardAndroid = "unit-r";
    Frames(1);  // Start: the video's events are connected
  }
  // A receiver that writes down what it hears.
  static std::function<void(bool)> Receiver(std::vector<bool>& heard) {
    return [&heard](bool watched) { heard.push_back(watched); };
  }
  static int Payments(const std::vector<bool>& heard) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), true));
  }
  engine::Ad& Video() { return engine::AdService::Get().Rewarded(); }

  engine::ScriptedAdService* ads_ = nullptr;
  ADSController* controller_ = nullptr;
};

TEST_F(AdsControllerTest, TheInstanceIsTheLiveController) {
  EXPECT_EQ(ADSController::Instance(), controller_);
  engine::Destroy(controller_->OwnerHandle());
  Frames(1);
  EXPECT_EQ(ADSController::Instance(), nullptr);
  Modules::CheckShowAds();  // no controller: nothing to show, nothing breaks
  Modules::CheckShowAds();
  EXPECT_EQ(Modules::runTimeShowInterstitial, 0);
}

TEST_F(AdsControllerTest, InterstitialLoadsOnceAndShowsOnlyWhenLoaded) {
  controller_->RequestInterstitial(false);
  controller_->RequestInterstitial(false);  // still loading: no second load
  EXPECT_EQ(ads_->LoadsStarted(), 1);
  EXPECT_EQ(controller_->interstitialState, AdsState::Loading);
  controller_->ShowInterstitial();  // not loaded yet: nothing
  Frames(1);
  EXPECT_EQ(ads_->Shows(), 0);
  EXPECT_EQ(controller_->interstitialState, AdsState::Loaded);
  controller_->RequestInterstitial(false);  // loaded already: kept
  EXPECT_EQ(ads_->LoadsStarted(), 1);
  controller_->RequestInterstitial(true);  // loaded and asked to show: shown at once
  EXPECT_EQ(ads_->Shows(), 1);
  EXPECT_EQ(controller_->interstitialState, AdsState::None);
  EXPECT_FALSE(controller_->interstitialAutoShow);
  ads_->FinishShowing();
  Frames(1);
  controller_->RequestInterstitial(false);  // shown: a new one loads
  EXPECT_EQ(ads_->LoadsStarted(), 2);
}

TEST_F(AdsControllerTest, AutoShowShowsTheInterstitialAsSoonAsItLoads) {
  controller_->RequestInterstitial(true);
  EXPECT_TRUE(controller_->interstitialAutoShow);
  Frames(1);
  EXPECT_EQ(ads_->Shows(), 1);
  EXPECT_FALSE(controller_->interstitialAutoShow);
}

TEST_F(AdsControllerTest, AFailedInterstitialLoadIsRetriedWithANewOneAtTheNextRequest) {
  ads_->FailNextLoad();
  controller_->RequestInterstitial(false);
  auto first = controller_->interstitial;
  Frames(1);
  EXPECT_EQ(controller_->interstitialState, AdsState::Error);
  controller_->ShowInterstitial();
  EXPECT_EQ(ads_->Shows(), 0);
  controller_->RequestInterstitial(false);
  EXPECT_NE(controller_->interstitial, first);
  EXPECT_EQ(ads_->LoadsStarted(), 2);
  Frames(1);
  EXPECT_EQ(controller_->interstitialState, AdsState::Loaded);
}

// With the default of one advert every two runs: none after the first, one after the second,
// and the count starts again; an attempt with nothing loaded counts as one.
TEST_F(AdsControllerTest, CheckShowAdsShowsEverySecondFinishedRun) {
  ASSERT_EQ(Modules::timeShowInterstitial, 2);
  struct Case {
    bool loaded;
    int shows;
    int counter;
  };
  // clang-format off
  const Case runs[] = {
      {true, 0, 1}, {true, 1, 0},   // the first pair: the second run shows it
      {true, 1, 1}, {true, 2, 0},   // and again two runs later
      {false, 2, 1}, {false, 2, 0}, // nothing loaded: no advert, the count still restarts
      {true, 2, 1}, {true, 3, 0},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    if (runs[i].loaded) {
      controller_->RequestInterstitial(false);
      Frames(1);
      ASSERT_TRUE(controller_->interstitial->IsLoaded());
    } else if (controller_->interstitial) {
      controller_->DestroyInterstitial();
    }
    Modules::CheckShowAds();
    EXPECT_EQ(ads_->Shows(), runs[i].shows);
    EXPECT_EQ(Modules::runTimeShowInterstitial, runs[i].counter);
    ads_->FinishShowing();
    Frames(1);
  }
}

TEST_F(AdsControllerTest, AWatchedVideoPaysItsReceiverOnce) {
  std::vector<bool> heard;
  controller_->RequestRewardBasedVideo(true, Receiver(heard));
  EXPECT_TRUE(heard.empty());  // nothing inside the request
  Frames(1);
  EXPECT_EQ(heard, std::vector<bool>{false});  // loaded: told, not paid; shown at once
  EXPECT_EQ(ads_->Shows(), 1);
  EXPECT_EQ(controller_->rewardState, AdsState::None);
  ads_->FinishShowing();
  Frames(1);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// What the service might send twice, or late, is paid once, and never after an early close.
TEST_F(AdsControllerTest, NoVideoIsPaidTwiceOrAfterAnEarlyClose) {
  std::vector<bool> heard;
  controller_->RequestRewardBasedVideo(true, Receiver(heard));
  Frames(2);
  ASSERT_EQ(ads_->Shows(), 1);
  Video().events.rewarded("Reward", 1);  // the service's reward, then a repeat of it
  Video().events.rewarded("Reward", 1);
  ads_->FinishShowing();  // and its own at the end
  Frames(1);
  EXPECT_EQ(Payments(heard), 1);

  // Closed early: no reward event, and a stray one after the close pays nothing either.
  std::vector<bool> second;
  controller_->RequestRewardBasedVideo(true, Receiver(second));
  Frames(2);
  ASSERT_EQ(ads_->Shows(), 2);
  ads_->CloseEarly();
  Frames(1);
  Video().events.rewarded("Reward", 1);
  Frames(1);
  EXPECT_EQ(Payments(second), 0);
  EXPECT_EQ(Payments(heard), 1);
}

TEST_F(AdsControllerTest, AFailedVideoTellsItsReceiverAndTheNextPressLoadsAgain) {
  std::vector<bool> heard;
  ads_->FailNextLoad();
  controller_->RequestRewardBasedVideo(true, Receiver(heard));
  Frames(1);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(controller_->rewardState, AdsState::Error);
  EXPECT_EQ(ads_->Shows(), 0);
  controller_->RequestRewardBasedVideo(true, Receiver(heard));
  EXPECT_EQ(ads_->LoadsStarted(), 2);
  Frames(1);
  EXPECT_EQ(ads_->Shows(), 1);
}

// The latest request's receiver is the one paid: a key asked for while a doubling video loads
// pays the key alone, and the two presses start one load.
TEST_F(AdsControllerTest, TheLatestRequestsReceiverIsPaidAndOneLoadServesBoth) {
  std::vector<bool> doubleCoins, key;
  ads_->HoldLoads(true);
  controller_->RequestRewardBasedVideo(true, Receiver(doubleCoins));
  controller_->RequestRewardBasedVideo(true, Receiver(doubleCoins));
  controller_->RequestRewardBasedVideo(true, Receiver(key));
  EXPECT_EQ(ads_->LoadsStarted(), 1);
  ads_->ReleaseLoads();
  Frames(1);
  EXPECT_EQ(ads_->Shows(), 1);
  ads_->FinishShowing();
  Frames(1);
  EXPECT_EQ(Payments(doubleCoins), 0);
  EXPECT_TRUE(doubleCoins.empty());
  EXPECT_EQ(Payments(key), 1);
}

TEST_F(AdsControllerTest, AVideoLoadedWithoutAutoShowWaitsForTheNextRequest) {
  std::vector<bool> heard;
  controller_->RequestRewardBasedVideo(false, Receiver(heard));
  Frames(3);
  EXPECT_EQ(controller_->rewardState, AdsState::Loaded);
  EXPECT_EQ(ads_->Shows(), 0);
  controller_->RequestRewardBasedVideo(true, Receiver(heard));
  EXPECT_EQ(ads_->Shows(), 1);  // shown at once, no second load
  EXPECT_EQ(ads_->LoadsStarted(), 1);
  ads_->FinishShowing();
  Frames(1);
  EXPECT_EQ(Payments(heard), 1);
}

}  // namespace
