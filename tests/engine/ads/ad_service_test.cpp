// The ad service: the desktop's house ads (timing on unscaled time, the overlay taking touches and
// the back key) and the scripted double's outcomes, with every event a frame after its cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/ads/scripted_ads.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"

namespace {

using engine::Ad;
using engine::AdService;

// Every event an ad delivers, in order, with the frame it came in.
struct Journal {
  std::vector<std::string> events;
  std::vector<int64_t> frames;
  void Connect(Ad& ad) {
    auto note = [this](std::string e) {
      events.push_back(std::move(e));
      frames.push_back(engine::Time::FrameCount());
    };
    ad.events.loaded = [note] { note("loaded"); };
    ad.events.failedToLoad = [note](const std::string& error) { note("failed:" + error); };
    ad.events.opened = [note] { note("opened"); };
    ad.events.started = [note] { note("started"); };
    ad.events.rewarded = [note](const std::string&, double) { note("rewarded"); };
    ad.events.closed = [note] { note("closed"); };
    ad.events.leftApplication = [note] { note("left"); };
  }
};

class AdServiceTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Device::SetScreenSize(480, 800);
    engine::Ui::InstallFrameHook();
    AdService::InstallFrameHook();
  }
  static void Tap(float x, float y) {
    engine::Ui::Pointer(engine::PointerPhase::Down, x, y);
    engine::Ui::Pointer(engine::PointerPhase::Up, x, y);
  }
  static engine::Object* Overlay() { return engine::Find("HouseAdOverlay").Get(); }
  // Loads on the desktop service and waits for it, as a game would.
  static void LoadNow(Ad& ad) {
    if (ad.Kind() == engine::AdKind::RewardedVideo) {
      AdService::Get().LoadRewarded("video", AdService::DefaultRequest());
    } else {
      ad.Load(AdService::DefaultRequest());
    }
    ASSERT_GT(FramesUntil([&] { return ad.IsLoaded(); }), 0);
  }
};

TEST_F(AdServiceTest, DesktopLoadsSucceedAfterOneUnscaledSecondEvenWhenPaused) {
  engine::Time::SetTimeScale(0);
  Frames(1);
  auto ad = AdService::Get().CreateInterstitial("unit");
  Journal j;
  j.Connect(*ad);
  ad->Load(AdService::DefaultRequest());
  EXPECT_EQ(ad->GetState(), Ad::State::Loading);
  EXPECT_TRUE(j.events.empty());
  const int frames = FramesUntil([&] { return !j.events.empty(); });
  EXPECT_EQ(frames, 60);  // one second of 1/60 s frames
  EXPECT_EQ(j.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());
  // A second load of a loaded ad starts nothing.
  ad->Load(AdService::DefaultRequest());
  Seconds(2);
  EXPECT_EQ(j.events.size(), 1u);
}

TEST_F(AdServiceTest, ShowWhenNotLoadedDoesNothing) {
  auto ad = AdService::Get().CreateInterstitial("unit");
  Journal j;
  j.Connect(*ad);
  ad->Show();
  Frames(3);
  EXPECT_TRUE(j.events.empty());
  EXPECT_EQ(Overlay(), nullptr);
  ad->Load(AdService::DefaultRequest());
  ad->Show();  // still loading
  Frames(3);
  EXPECT_TRUE(j.events.empty());
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdServiceTest, InterstitialOverlayTakesTheTapThatClosesIt) {
  // A game button under the overlay, on a canvas sorted high.
  auto canvas = engine::CreateObject("GameCanvas");
  canvas->AddComponent<engine::Canvas>()->sortOrder = 1000;
  auto button = engine::CreateObject("Play", canvas);
  button->AddComponent<engine::RectTransform>()->Stretch();
  button->AddComponent<engine::Image>();
  int clicks = 0;
  button->AddComponent<engine::Button>()->OnClick([&] { ++clicks; });

  auto ad = AdService::Get().CreateInterstitial("unit");
  Journal j;
  j.Connect(*ad);
  LoadNow(*ad);
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(j.events.back(), "loaded");  // opened comes in the next frame, not inside Show
  ASSERT_NE(Overlay(), nullptr);
  const int64_t shownIn = engine::Time::FrameCount();
  Frames(1);
  EXPECT_EQ(j.events.back(), "opened");
  EXPECT_GT(j.frames.back(), shownIn);

  Tap(240, 400);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(j.events.back(), "opened");  // closed waits for a later frame
  Frames(1);
  EXPECT_EQ(j.events.back(), "closed");
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(Overlay(), nullptr);
  Tap(240, 400);  // the game has its touches back
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdServiceTest, InterstitialClosesItselfAfterFiveUnscaledSeconds) {
  auto ad = AdService::Get().CreateInterstitial("unit");
  Journal j;
  j.Connect(*ad);
  LoadNow(*ad);
  engine::Time::SetTimeScale(0);
  ad->Show();
  const int frames = FramesUntil([&] { return j.events.back() == "closed"; });
  EXPECT_EQ(frames, 300);
  EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdServiceTest, RewardedVideoCountsDownThenRewardsAndCloses) {
  auto canvas = engine::CreateObject("GameCanvas");
  canvas->AddComponent<engine::Canvas>()->sortOrder = 1000;
  auto button = engine::CreateObject("Play", canvas);
  button->AddComponent<engine::RectTransform>()->Stretch();
  button->AddComponent<engine::Image>();
  int clicks = 0;
  button->AddComponent<engine::Button>()->OnClick([&] { ++clicks; });
  Ad& video = AdService::Get().Rewarded();
  Journal j;
  j.Connect(video);
  LoadNow(video);
  video.Show();
  Frames(1);
  EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "opened", "started"}));
  Tap(240, 400);  // a tap neither ends a video nor reaches the game
  Tap(20, 20);
  EXPECT_EQ(clicks, 0);
  Seconds(2.5);
  ASSERT_NE(Overlay(), nullptr);
  auto* ring = engine::Find("Watched")->GetComponentPtr<engine::Image>();
  EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.02f);
  const int frames = FramesUntil([&] { return j.events.back() == "closed"; });
  EXPECT_GT(frames, 0);
  EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "opened", "started", "rewarded", "closed"}));
  EXPECT_FALSE(video.IsLoaded());
  EXPECT_EQ(Overlay(), nullptr);
}

// The back key closes either kind early, before any game component can take it, and pays nothing.
TEST_F(AdServiceTest, BackKeyClosesEitherAdEarlyWithoutReward) {
  struct Taker : engine::ComponentT<Taker> {
    const char* TypeName() const override { return "Taker"; }
    bool OnBackKey() override {
      ++taken;
      return true;
    }
    int taken = 0;
  };
  auto canvas = engine::CreateObject("Dialog");
  canvas->AddComponent<engine::Canvas>()->sortOrder = 1000;
  auto* taker = canvas->AddComponent<Taker>();

  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "video" : "interstitial");
    auto interstitial = AdService::Get().CreateInterstitial("unit");
    Ad& ad = video ? AdService::Get().Rewarded() : *interstitial;
    Journal j;
    j.Connect(ad);
    LoadNow(ad);
    ad.Show();
    Seconds(1);
    engine::Frame::QueueBackPress();
    Frames(2);
    EXPECT_EQ(taker->taken, 0);
    EXPECT_EQ(j.events.back(), "closed");
    EXPECT_EQ(std::count(j.events.begin(), j.events.end(), "rewarded"), 0);
    EXPECT_EQ(Overlay(), nullptr);
    Seconds(6);  // nothing comes later either
    EXPECT_EQ(j.events.back(), "closed");
    engine::Frame::QueueBackPress();
    Frames(1);
    EXPECT_EQ(taker->taken, 1);
    taker->taken = 0;
    ad.events = {};
  }
}

TEST_F(AdServiceTest, ScriptedDoubleDrivesEveryOutcome) {
  auto& ads = engine::ScriptedAdService::Install();
  Ad& video = AdService::Get().Rewarded();
  Journal j;
  j.Connect(video);

  ads.FailNextLoad("no fill");
  AdService::Get().LoadRewarded("video", AdService::DefaultRequest());
  EXPECT_TRUE(j.events.empty());
  Frames(1);
  EXPECT_EQ(j.events, std::vector<std::string>{"failed:no fill"});
  EXPECT_FALSE(video.IsLoaded());

  ads.HoldLoads(true);
  AdService::Get().LoadRewarded("video", AdService::DefaultRequest());
  Frames(5);
  EXPECT_EQ(video.GetState(), Ad::State::Loading);
  ads.ReleaseLoads();
  Frames(1);
  EXPECT_EQ(j.events.back(), "loaded");

  video.Show();
  Frames(1);
  ads.LeaveFromAd();
  ads.CloseEarly();
  EXPECT_EQ(j.events.back(), "started");
  Frames(1);
  EXPECT_EQ(j.events, (std::vector<std::string>{"failed:no fill", "loaded", "opened", "started", "left", "closed"}));

  ads.HoldLoads(false);
  AdService::Get().LoadRewarded("video", AdService::DefaultRequest());
  Frames(1);
  video.Show();
  Frames(1);
  ads.FinishShowing();
  Frames(1);
  EXPECT_EQ(j.events.size(), 11u);
  EXPECT_EQ(j.events[9], "rewarded");
  EXPECT_EQ(j.events[10], "closed");
  EXPECT_EQ(ads.LoadsStarted(), 3);
  EXPECT_EQ(ads.Shows(), 2);
  EXPECT_EQ(Overlay(), nullptr);  // the double draws nothing
}

TEST_F(AdServiceTest, DestroyedInterstitialGetsNoMoreEvents) {
  auto& ads = engine::ScriptedAdService::Install();
  auto ad = AdService::Get().CreateInterstitial("unit");
  Journal j;
  j.Connect(*ad);
  ad->Load(AdService::DefaultRequest());
  Frames(1);
  ad->Show();
  ad->Destroy();
  Frames(2);
  EXPECT_EQ(j.events, std::vector<std::string>{"loaded"});
  EXPECT_EQ(AdService::Get().Showing(), nullptr);
  EXPECT_EQ(ads.Shows(), 1);
  // Dropped by its owner while loading: the load's answer goes nowhere.
  ad->Load(AdService::DefaultRequest());
  ad.reset();
  Frames(2);
  EXPECT_EQ(j.events.size(), 1u);
}

}  // namespace
