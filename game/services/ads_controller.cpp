// ADSController: interstitial and rewarded-video requests, their states and the reward's one
// payment, over the engine's ad service.
#include "game/services/ads_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

engine::Handle<ADSController>& InstanceHandle() {
  static engine::Handle<ADSController> instance;
  return instance;
}

void Note(const char* text) { engine::Log("ADS", text, engine::LogLevel::Debug); }

}  // namespace

ADSController* ADSController::Instance() { return InstanceHandle().Get(); }

void ADSController::Awake() { InstanceHandle() = engine::HandleOf(this); }

void ADSController::Start() { ConnectRewarded(engine::AdService::Get().Rewarded()); }

void ADSController::OnDestroy() {
  if (InstanceHandle().Get() == this) InstanceHandle() = {};
}

// ---- Interstitial ---------------------------------------------------------------------------

void ADSController::RequestInterstitial(bool autoShow) {
  if (interstitialState == AdsState::Loaded && autoShow) {
    if (interstitial && interstitial->IsLoaded()) {
      interstitial->Show();
      interstitialAutoShow = false;
      interstitialState = AdsState::None;
    }
    return;
  }
  if (interstitialState != AdsState::Loading && (!interstitial || !interstitial->IsLoaded())) {
    interstitial = engine::AdService::Get().CreateInterstitial(interstitialAndroid);
    ConnectInterstitial(*interstitial);
    interstitial->Load(engine::AdService::DefaultRequest());
    interstitialState = AdsState::Loading;
  }
  interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
  if (!interstitial || !interstitial->IsLoaded()) return;
  interstitial->Show();
  interstitialAutoShow = false;
  interstitialState = AdsState::None;
}

void ADSController::DestroyInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  interstitialState = AdsState::None;
}

void ADSController::ConnectInterstitial(engine::Ad& ad) {
  const engine::Handle<ADSController> self = engine::HandleOf(this);
  // Events of an interstitial this controller has since replaced are not its own any more.
  const engine::Ad* mine = &ad;
  auto current = [self, mine]() -> ADSController* {
    ADSController* c = self.Get();
    return c && c->interstitial.get() == mine ? c : nullptr;
  };
  ad.events.loaded = [current] {
    Note("Interstitial: Đã load xong");
    if (ADSController* c = current()) {
      c->interstitialState = AdsState::Loaded;
      if (c->interstitialAutoShow) c->ShowInterstitial();
    }
  };
  ad.events.failedToLoad = [current](const std::string&) {
    Note("Interstitial: Load lỗi");
    if (ADSController* c = current()) c->interstitialState = AdsState::Error;
  };
  ad.events.opened = [] { Note("Interstitial: Đã show"); };
  ad.events.closed = [] { Note("Interstitial: Đã đóng"); };
  ad.events.leftApplication = [] { Note("Interstitial: Rời khỏi ứng dụng"); };
}

// ---- Rewarded video -------------------------------------------------------------------------

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> receiver) {
  callBack = std::move(receiver);
  if (rewardState == AdsState::Loaded && autoShow) {
    ShowRewardBasedVideo();
    return;
  }
  if (rewardState != AdsState::Loading) {
    engine::AdService::Get().LoadRewarded(rewardAndroid, engine::AdService::DefaultRequest());
    rewardState = AdsState::Loading;
  }
  rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
  engine::Ad& video = engine::AdService::Get().Rewarded();
  if (!video.IsLoaded()) return;
  video.Show();
  videoMayPay_ = true;
  rewardState = AdsState::None;
  rewardVideoAutoShow = false;
}

void ADSController::OnRewarded() {
  Note("Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng");
  if (!videoMayPay_) return;  // a second reward for the same video, or one after it closed
  videoMayPay_ = false;
  if (callBack) {
    auto receiver = callBack;  // a receiver may ask for the next video at once
    receiver(true);
  }
}

void ADSController::ConnectRewarded(engine::Ad& video) {
  const engine::Handle<ADSController> self = engine::HandleOf(this);
  video.events.loaded = [self] {
    Note("Reward Based Video: Đã load xong");
    ADSController* c = self.Get();
    if (!c) return;
    c->rewardState = AdsState::Loaded;
    if (c->callBack) {
      auto receiver = c->callBack;
      receiver(false);
    }
    if (c->rewardVideoAutoShow) c->ShowRewardBasedVideo();
  };
  video.events.failedToLoad = [self](const std::string&) {
    Note("Reward Based Video: Load lỗi");
    ADSController* c = self.Get();
    if (!c) return;
    c->rewardState = AdsState::Error;
    if (c->callBack) {
      auto receiver = c->callBack;
      receiver(false);
    }
  };
  video.events.rewarded = [self](const std::string&, double) {
    if (ADSController* c = self.Get()) c->OnRewarded();
  };
  video.events.opened = [] { Note("Reward Based Video: Đã mở"); };
  video.events.started = [] { Note("Reward Based Video: Đã bắt đầu chạy"); };
  video.events.closed = [self] {
    Note("Reward Based Video: Đã đóng");
    if (ADSController* c = self.Get()) c->videoMayPay_ = false;
  };
  video.events.leftApplication = [] { Note("Reward Based Video: Rời khỏi ứng dụng"); };
}

// ---- Banner and native ad -------------------------------------------------------------------

void ADSController::RequestBanner() { engine::AdService::Get().RequestBanner(bannerAndroid); }
void ADSController::ShowBanner() { engine::AdService::Get().ShowBanner(); }
void ADSController::HideBanner() { engine::AdService::Get().HideBanner(); }
void ADSController::DestroyBanner() { engine::AdService::Get().DestroyBanner(); }

void ADSController::RequestNativeExpressAdView(int, int, int, int) {
  // The rectangle is not used: the native ad always sits at the top, 320 by 150.
  if (nativeState == AdsState::Loading || nativeState == AdsState::Loaded) return;
  engine::AdService::Get().RequestNativeAd(nativeAndroid, 320, 150);
  nativeState = AdsState::Loading;
}
void ADSController::ShowNativeExpress() { engine::AdService::Get().ShowNativeAd(); }
void ADSController::HideNativeExpress() { engine::AdService::Get().HideNativeAd(); }
void ADSController::DestroyNativeExpress() { engine::AdService::Get().DestroyNativeAd(); }
