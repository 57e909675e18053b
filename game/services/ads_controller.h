// ADSController: the game's one door to advertising. It asks the engine's ad service for
// interstitials (loaded at every return to the menu, shown every few finished runs by
// Modules::CheckShowAds) and for the shared rewarded video that pays the free keys, the free
// hoverboards and the doubled coins. The receiver of the latest video request is the one paid.
// Owns the ad unit names, the interstitial it created and the states below; the service owns the
// video. Lifetime: one for the whole game, on an object kept across scene switches.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_service.h"
#include "engine/core/component.h"

enum class AdsState : int { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };

class ADSController : public engine::ComponentT<ADSController> {
 public:
  const char* TypeName() const override { return "ADSController"; }

  // The live controller, or null (a test without it, or before it was made).
  static ADSController* Instance();

  void Awake() override;      // becomes Instance
  void Start() override;      // the video's events, connected once
  void OnDestroy() override;  // no longer Instance

  void RequestInterstitial(bool autoShow);
  void ShowInterstitial();
  void DestroyInterstitial();

  // `callBack` replaces the last request's: it hears false when the video loads or fails, and
  // true once, when a video shown after this request is watched to the end.
  void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callBack);
  void ShowRewardBasedVideo();

  // Present for completeness; nothing in the game calls them.
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RequestNativeExpressAdView(int x, int y, int width, int height);
  void ShowNativeExpress();
  void HideNativeExpress();
  void DestroyNativeExpress();

  // Set by the scene.
  std::string bannerAndroid, interstitialAndroid, nativeAndroid, rewardAndroid;
  std::string bannerIOS, interstitialIOS, nativeIOS, rewardIOS;

  bool interstitialAutoShow = false;
  AdsState interstitialState = AdsState::None;
  AdsState nativeState = AdsState::None;
  bool rewardVideoAutoShow = false;
  AdsState rewardState = AdsState::None;
  std::function<void(bool)> callBack;

  std::shared_ptr<engine::Ad> interstitial;

 private:
  void ConnectInterstitial(engine::Ad& ad);
  void ConnectRewarded(engine::Ad& video);
  void OnRewarded();
  // A shown video pays at most once, and only while it is on the screen: set when it is shown,
  // cleared by its reward or its close.
  bool videoMayPay_ = false;
};
