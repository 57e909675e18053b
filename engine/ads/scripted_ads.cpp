// The scripted ad double: outcomes from the test's script, answered in the service phase.
#include "engine/ads/scripted_ads.h"

#include "engine/core/time.h"

namespace engine {

ScriptedAdService& ScriptedAdService::Install() {
  auto service = std::make_unique<ScriptedAdService>();
  ScriptedAdService& ref = *service;
  AdService::Install(std::move(service));
  return ref;
}

void ScriptedAdService::BeginLoad(Ad& ad) {
  ++loadsStarted_;
  pending_.push_back({Ref(ad), Time::FrameCount()});
}

void ScriptedAdService::BeginShow(Ad&) { ++shows_; }

void ScriptedAdService::ReleaseLoads() {
  for (auto& p : pending_) ready_.push_back(p);
  pending_.clear();
}

void ScriptedAdService::Advance() {
  if (!hold_) ReleaseLoads();
  if (ready_.empty()) return;
  const int64_t now = Time::FrameCount();
  std::vector<Pending> ready;
  ready.swap(ready_);
  for (auto& p : ready) {
    if (p.frame >= now) {
      ready_.push_back(p);
      continue;
    }
    auto ad = p.ad.lock();
    if (!ad) continue;
    if (outcomes_.empty()) {
      FinishLoad(*ad, true);
    } else {
      FinishLoad(*ad, false, outcomes_.front());
      outcomes_.pop_front();
    }
  }
}

void ScriptedAdService::FinishShowing() {
  if (Ad* ad = Showing()) {
    if (ad->Kind() == AdKind::RewardedVideo) Reward(*ad, "Reward", 1);
    Close(*ad);
  }
}

void ScriptedAdService::CloseEarly() {
  if (Ad* ad = Showing()) Close(*ad);
}

void ScriptedAdService::LeaveFromAd() {
  if (Ad* ad = Showing()) LeaveApplication(*ad);
}

}  // namespace engine
