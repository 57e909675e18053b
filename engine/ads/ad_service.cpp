// The ad service's shared part: the process's one service, the ads' states and the event queue
// that holds every event until a later frame's service phase.
#include "engine/ads/ad_service.h"

#include <algorithm>

#include "engine/ads/internal/desktop_ads.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> service;
  return service;
}
}  // namespace

void Ad::Load(const AdRequest&) { AdService::Get().DoLoad(*this); }
void Ad::Show() { AdService::Get().DoShow(*this); }
void Ad::Destroy() { AdService::Get().DoDestroy(*this); }

AdService::AdService() : rewarded_(std::make_shared<Ad>(AdKind::RewardedVideo, "")) {}
AdService::~AdService() = default;

AdService& AdService::Get() {
  if (!Slot()) Slot() = MakeDesktopAdService();
  return *Slot();
}

void AdService::Install(std::unique_ptr<AdService> service) {
  if (Slot() && Slot()->showing_) Slot()->EndShow(*Slot()->showing_);
  Slot() = std::move(service);
}

void AdService::InstallFrameHook() {
  Frame::Hooks().serviceEvents = [] { Get().Tick(); };
}
void AdService::UninstallFrameHook() { Frame::Hooks().serviceEvents = nullptr; }

void AdService::Reset() { Install(nullptr); }

const AdRequest& AdService::DefaultRequest() {
  static const AdRequest request;
  return request;
}

std::shared_ptr<Ad> AdService::CreateInterstitial(std::string unitId) {
  auto ad = std::make_shared<Ad>(AdKind::Interstitial, std::move(unitId));
  std::erase_if(interstitials_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
  interstitials_.push_back(ad);
  return ad;
}

void AdService::LoadRewarded(const std::string& unitId, const AdRequest&) {
  if (rewarded_->state_ == Ad::State::Idle) rewarded_->unitId_ = unitId;
  DoLoad(*rewarded_);
}

std::shared_ptr<Ad> AdService::Ref(Ad& ad) {
  if (&ad == rewarded_.get()) return rewarded_;
  for (auto& weak : interstitials_) {
    if (auto p = weak.lock(); p.get() == &ad) return p;
  }
  return nullptr;
}

void AdService::DoLoad(Ad& ad) {
  if (!Ref(ad)) {
    Log("ADS", "a load of an ad this service did not create is ignored");
    return;
  }
  if (ad.state_ != Ad::State::Idle) return;
  ad.state_ = Ad::State::Loading;
  BeginLoad(ad);
}

void AdService::DoShow(Ad& ad) {
  if (!Ref(ad) || ad.state_ != Ad::State::Loaded || showing_) return;
  ad.state_ = Ad::State::Showing;
  showing_ = Ref(ad);
  ++showCount_;
  Queue(ad, Event::Opened);
  if (ad.kind_ == AdKind::RewardedVideo) Queue(ad, Event::Started);
  BeginShow(ad);
}

void AdService::DoDestroy(Ad& ad) {
  if (!Ref(ad)) return;
  if (showing_.get() == &ad) {
    EndShow(ad);
    showing_.reset();
  }
  ad.state_ = Ad::State::Idle;
  // Whatever was on its way to it is dropped with it.
  queue_.DropIf([&](const Queued& q) { return q.ad.lock().get() == &ad; });
}

void AdService::FinishLoad(Ad& ad, bool ok, const std::string& error) {
  if (ad.state_ != Ad::State::Loading) return;
  ad.state_ = ok ? Ad::State::Loaded : Ad::State::Idle;
  Queue(ad, ok ? Event::Loaded : Event::Failed, error);
}

void AdService::Reward(Ad& ad, const std::string& type, double amount) {
  if (ad.state_ != Ad::State::Showing || ad.kind_ != AdKind::RewardedVideo) return;
  Queue(ad, Event::Rewarded, type, amount);
}

void AdService::Close(Ad& ad) {
  if (ad.state_ != Ad::State::Showing) return;
  EndShow(ad);
  if (showing_.get() == &ad) showing_.reset();
  ad.state_ = Ad::State::Idle;
  Queue(ad, Event::Closed);
}

void AdService::LeaveApplication(Ad& ad) {
  if (ad.state_ == Ad::State::Showing) Queue(ad, Event::LeftApplication);
}

void AdService::Queue(Ad& ad, Event e, std::string text, double amount) {
  // A timer's outcome is due in the phase that found it; a call's waits for a later frame.
  queue_.Push({Ref(ad), e, std::move(text), amount}, advancing_);
}

void AdService::Tick() {
  advancing_ = true;
  Advance();
  advancing_ = false;
  // Only what an earlier frame queued: a listener's own call never answers inside itself.
  queue_.DeliverDue([](const Queued& q) {
    if (auto ad = q.ad.lock()) Deliver(*ad, q);
  });
}

void AdService::Deliver(Ad& ad, const Queued& q) {
  // A copy of the one listener: it may connect new ones while it runs.
  auto call = [](auto listener, auto&&... args) {
    if (listener) listener(args...);
  };
  const AdEvents& e = ad.events;
  switch (q.event) {
    case Event::Loaded: call(e.loaded); break;
    case Event::Failed: call(e.failedToLoad, q.text); break;
    case Event::Opened: call(e.opened); break;
    case Event::Started: call(e.started); break;
    case Event::Rewarded: call(e.rewarded, q.text, q.amount); break;
    case Event::Closed: call(e.closed); break;
    case Event::LeftApplication: call(e.leftApplication); break;
  }
}

}  // namespace engine
