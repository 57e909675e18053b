// The desktop's social service: the local profile's answers, each half a second after its call,
// on unscaled time so a paused game still gets them.
#include "engine/social/internal/desktop_social.h"

#include <vector>

#include "engine/core/time.h"

namespace engine {
namespace {

class DesktopSocialService final : public SocialService {
 protected:
  void Begin(Request request) override {
    pending_.push_back({std::move(request), Time::UnscaledTimeSinceStart() + kDesktopSocialSeconds});
  }

  void Advance() override {
    if (pending_.empty()) return;
    const double now = Time::UnscaledTimeSinceStart();
    // Answers in call order; a completion's own calls join after this pass.
    due_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
      if (pending_[i].due <= now + 1e-9) {
        due_.push_back(std::move(pending_[i].request));
      } else {
        if (kept != i) pending_[kept] = std::move(pending_[i]);
        ++kept;
      }
    }
    pending_.resize(kept);
    for (Request& r : due_) {
      std::string loginAs;
      SocialResult result = LocalAnswer(r, loginAs);
      Answer(std::move(r), std::move(result), loginAs);
    }
    due_.clear();
  }

  size_t PendingAnswers() const override { return pending_.size(); }

 private:
  struct Pending {
    Request request;
    double due = 0;
  };
  std::vector<Pending> pending_;
  std::vector<Request> due_;
};

}  // namespace

std::unique_ptr<SocialService> MakeDesktopSocialService() { return std::make_unique<DesktopSocialService>(); }

}  // namespace engine
