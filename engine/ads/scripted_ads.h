// The ad service's scriptable double: the test says how each load ends and when a shown ad
// closes, watched to the end or not. Nothing is drawn. Loads answer in the next frame's service
// phase unless held; every event still arrives in a later frame than the call that caused it.
// Owns the scripted outcomes and the counts a test reads.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"

namespace engine {

class ScriptedAdService final : public AdService {
 public:
  // Installs a fresh double as the process's service and returns it.
  static ScriptedAdService& Install();

  // The next load fails with this error (in the order scripted); unscripted loads succeed.
  void FailNextLoad(std::string error = "no fill") { outcomes_.push_back(std::move(error)); }
  // Held loads stay loading until ReleaseLoads.
  void HoldLoads(bool hold) { hold_ = hold; }
  void ReleaseLoads();

  // The shown ad ends: watched to the end (a video rewards first), closed early, or the player
  // left the game from it (it stays shown).
  void FinishShowing();
  void CloseEarly();
  void LeaveFromAd();

  int LoadsStarted() const { return loadsStarted_; }
  int Shows() const { return shows_; }

 protected:
  void BeginLoad(Ad& ad) override;
  void BeginShow(Ad& ad) override;
  void Advance() override;

 private:
  std::deque<std::string> outcomes_;  // "" never: an error text each
  struct Pending {
    std::weak_ptr<Ad> ad;
    int64_t frame = 0;  // the frame of the call: its answer comes in a later one
  };
  std::vector<Pending> pending_, ready_;
  bool hold_ = false;
  int loadsStarted_ = 0, shows_ = 0;
};

}  // namespace engine
