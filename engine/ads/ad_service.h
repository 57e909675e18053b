// Advertising as the game sees it: interstitials, the one shared rewarded video, and banner and
// native-ad operations that exist and do nothing. One service per process: the desktop's own
// house ads (a full-screen overlay the engine draws above every canvas) unless a test installs the
// scripted double (scripted_ads.h). Its events reach an ad's listeners in phase 2 of a later frame
// than the call that caused them, never inside it; its timers run on unscaled time.
// Owns the service, the shared rewarded video and the queue of undelivered events; an
// interstitial is owned by whoever created it (a dropped one gets no more events).
// Lifetime: process-wide, main thread only; Reset() goes back to a fresh desktop service.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/internal/later_frame_events.h"
#include "engine/core/math.h"

namespace engine {

// What a load asks for. No targeting: every load uses the one default request.
struct AdRequest {};

// The listeners an ad's owner connects. Unset ones are skipped.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opened, closed, leftApplication;
  std::function<void()> started;                                         // rewarded video only
  std::function<void(const std::string& type, double amount)> rewarded;  // rewarded video only
};

enum class AdKind { Interstitial, RewardedVideo };

// One interstitial, or the shared rewarded video.
class Ad {
 public:
  enum class State { Idle, Loading, Loaded, Showing };
  Ad(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  AdKind Kind() const { return kind_; }
  const std::string& UnitId() const { return unitId_; }
  State GetState() const { return state_; }
  // Loaded and not yet shown: a shown (or showing) ad reads not loaded.
  bool IsLoaded() const { return state_ == State::Loaded; }

  // Through the current service. A load while loading, loaded or showing does nothing; so does a
  // show of an ad that is not loaded. Destroy closes it without events and makes it idle.
  void Load(const AdRequest& request);
  void Show();
  void Destroy();

  AdEvents events;

 private:
  friend class AdService;
  AdKind kind_;
  std::string unitId_;
  State state_ = State::Idle;
};

// What the desktop's house ad shows: one of the game's own goods, in the game's language. The
// engine draws it and knows nothing of what it is.
struct HouseAd {
  std::string caption;  // above the picture ("NEW BOARD")
  std::string title;    // the good's name
  std::string price;    // drawn right of priceIcon
  std::string hint;     // under the card ("Tap to close"); interstitials only
  SpriteRef picture, priceIcon;
  Color pictureTint = Color::White();
  Color accent{1.0f, 0.62f, 0.1f, 1};  // the card's band and the video's ring
  FontRef font;                        // null: the engine's own sans-serif
};
// Fills `ad` for the next house ad; false leaves the card without goods (caption and ring only).
using HouseAdProvider = std::function<bool(HouseAd& ad)>;

class AdService {
 public:
  virtual ~AdService();

  // The process's service; the desktop one when none was installed.
  static AdService& Get();
  // Replaces the service (a test's double, before its first frame). Ads of the old one go idle
  // and get no more events.
  static void Install(std::unique_ptr<AdService> service);
  // Fills the frame's service-events slot: due timers, then the events of earlier frames.
  static void InstallFrameHook();
  static void UninstallFrameHook();
  // A fresh desktop service, no provider, nothing queued.
  static void Reset();
  // Built once; every load may use it.
  static const AdRequest& DefaultRequest();

  std::shared_ptr<Ad> CreateInterstitial(std::string unitId);
  // The one shared rewarded video; Load names its unit.
  Ad& Rewarded() { return *rewarded_; }
  void LoadRewarded(const std::string& unitId, const AdRequest& request);

  // Present for the game's banner and native-ad calls; nothing is shown.
  void RequestBanner(const std::string& unitId) { (void)unitId; }
  void ShowBanner() {}
  void HideBanner() {}
  void DestroyBanner() {}
  void RequestNativeAd(const std::string& unitId, int width, int height) { (void)unitId, (void)width, (void)height; }
  void ShowNativeAd() {}
  void HideNativeAd() {}
  void DestroyNativeAd() {}

  void SetHouseAdProvider(HouseAdProvider provider) { houseAds_ = std::move(provider); }
  const HouseAdProvider& HouseAds() const { return houseAds_; }

  // The ad being shown, or null; how many ads this service has shown.
  Ad* Showing() const { return showing_.get(); }
  int ShowCount() const { return showCount_; }

  // Phase 2: the implementation's timers, then every event queued in an earlier frame, in order.
  void Tick();

 protected:
  AdService();
  // What an implementation decides. Called with the ad already Loading / Showing.
  virtual void BeginLoad(Ad& ad) = 0;
  virtual void BeginShow(Ad& ad) = 0;
  // The ad stops showing for good (closed or destroyed): drop what shows it.
  virtual void EndShow(Ad& ad) { (void)ad; }
  virtual void Advance() {}

  // The outcomes, for implementations: each changes the ad's state now and queues its events.
  void FinishLoad(Ad& ad, bool ok, const std::string& error = {});
  void Reward(Ad& ad, const std::string& type, double amount);
  void Close(Ad& ad);
  void LeaveApplication(Ad& ad);
  // A reference to one of this service's ads (null for another's), for timers that outlive a call.
  std::shared_ptr<Ad> Ref(Ad& ad);

 private:
  friend class Ad;
  enum class Event { Loaded, Failed, Opened, Started, Rewarded, Closed, LeftApplication };
  struct Queued {
    std::weak_ptr<Ad> ad;
    Event event;
    std::string text;
    double amount = 0;
  };
  void DoLoad(Ad& ad);
  void DoShow(Ad& ad);
  void DoDestroy(Ad& ad);
  void Queue(Ad& ad, Event e, std::string text = {}, double amount = 0);
  static void Deliver(Ad& ad, const Queued& q);

  std::shared_ptr<Ad> rewarded_;
  std::vector<std::weak_ptr<Ad>> interstitials_;
  std::shared_ptr<Ad> showing_;
  LaterFrameEvents<Queued> queue_;
  HouseAdProvider houseAds_;
  bool advancing_ = false;
  int showCount_ = 0;
};

}  // namespace engine
