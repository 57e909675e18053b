// The desktop's ad service: loads that succeed after a second and the engine's own house ad,
// timed on unscaled time so a paused game still counts the video down.
#include "engine/ads/internal/desktop_ads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ads/internal/house_ad_overlay.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class DesktopAdService final : public AdService {
 protected:
  void BeginLoad(Ad& ad) override {
    loads_.push_back({Ref(ad), Time::UnscaledTimeSinceStart() + kDesktopAdLoadSeconds});
  }

  void BeginShow(Ad& ad) override {
    shownAt_ = Time::UnscaledTimeSinceStart();
    // A tap closes an interstitial; the video plays to its end unless the back key stops it.
    overlay_.Open(
        ad.Kind(), HouseAds(),
        [this] {
          if (Ad* s = Showing(); s && s->Kind() == AdKind::Interstitial) Close(*s);
        },
        [this] {
          if (Ad* s = Showing()) Close(*s);
        });
    if (ad.Kind() == AdKind::RewardedVideo) overlay_.SetProgress(0, static_cast<int>(kDesktopAdShowSeconds));
  }

  void EndShow(Ad&) override { overlay_.Close(); }

  void Advance() override {
    const double now = Time::UnscaledTimeSinceStart();
    if (!loads_.empty()) {
      // A finished load's listener may start another; it joins the list after this pass.
      due_.clear();
      std::erase_if(loads_, [&](const Pending& p) {
        if (p.ad.expired()) return true;
        if (p.due > now + 1e-9) return false;
        due_.push_back(p.ad);
        return true;
      });
      for (auto& weak : due_) {
        if (auto ad = weak.lock()) FinishLoad(*ad, true);
      }
      due_.clear();
    }
    Ad* shown = Showing();
    if (!shown) return;
    if (!overlay_.IsOpen()) {  // its objects went with the world
      Close(*shown);
      return;
    }
    const double elapsed = now - shownAt_;
    if (elapsed + 1e-9 >= kDesktopAdShowSeconds) {
      if (shown->Kind() == AdKind::RewardedVideo) Reward(*shown, "Reward", 1);
      Close(*shown);
    } else if (shown->Kind() == AdKind::RewardedVideo) {
      overlay_.SetProgress(static_cast<float>(elapsed / kDesktopAdShowSeconds),
                           static_cast<int>(std::ceil(kDesktopAdShowSeconds - elapsed - 1e-9)));
    }
  }

 private:
  struct Pending {
    std::weak_ptr<Ad> ad;
    double due = 0;
  };
  std::vector<Pending> loads_;
  std::vector<std::weak_ptr<Ad>> due_;
  HouseAdOverlay overlay_;
  double shownAt_ = 0;
};

}  // namespace

std::unique_ptr<AdService> MakeDesktopAdService() { return std::make_unique<DesktopAdService>(); }

}  // namespace engine
