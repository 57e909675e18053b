// The scripted social double: the test's script first, the local profile's answers otherwise,
// given in the service phase of the frame after the call.
#include "engine/social/scripted_social.h"

#include "engine/core/time.h"

namespace engine {

ScriptedSocialService& ScriptedSocialService::Install() {
  auto service = std::make_unique<ScriptedSocialService>();
  ScriptedSocialService& ref = *service;
  SocialService::Install(std::move(service));
  return ref;
}

namespace {
template <class T>
T With(std::string raw, std::string error, bool cancelled) {
  T s;
  s.raw = std::move(raw);
  s.error = std::move(error);
  s.cancelled = cancelled;
  return s;
}
}  // namespace

void ScriptedSocialService::FailNextLogin(std::string error) {
  logins_.push_back(With<Scripted>({}, std::move(error), false));
}
void ScriptedSocialService::CancelNextLogin() { logins_.push_back(With<Scripted>({}, {}, true)); }
void ScriptedSocialService::LogInNextAs(std::string userId) {
  Scripted s;
  s.userId = std::move(userId);
  logins_.push_back(std::move(s));
}
void ScriptedSocialService::ReplyGraph(const std::string& pathPrefix, std::string raw) {
  graph_[pathPrefix] = With<Scripted>(std::move(raw), {}, false);
}
void ScriptedSocialService::FailGraph(const std::string& pathPrefix, std::string error) {
  graph_[pathPrefix] = With<Scripted>({}, std::move(error), false);
}
void ScriptedSocialService::ReplyPicture(const std::string& pathPrefix, PictureRef picture) {
  Scripted s;
  s.picture = std::move(picture);
  graph_[pathPrefix] = std::move(s);
}
void ScriptedSocialService::FailNextShare(std::string error) {
  shares_.push_back(With<Scripted>({}, std::move(error), false));
}
void ScriptedSocialService::CancelNextShare() { shares_.push_back(With<Scripted>({}, {}, true)); }
void ScriptedSocialService::ReplyNextAppRequest(std::string raw, bool cancelled) {
  appRequests_.push_back(With<Scripted>(std::move(raw), {}, cancelled));
}
void ScriptedSocialService::ReleaseAnswers() { released_ = true; }

int ScriptedSocialService::CountCalls(const std::string& prefix) const {
  int n = 0;
  for (const std::string& c : calls_) n += c.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

void ScriptedSocialService::Begin(Request request) {
  switch (request.kind) {
    case Kind::Init: calls_.push_back("init"); break;
    case Kind::LogInRead: calls_.push_back("login-read"); break;
    case Kind::LogInPublish: calls_.push_back("login-publish"); break;
    case Kind::Graph: {
      std::string call = (request.method == GraphMethod::Post ? "POST " : "GET ") + request.path;
      for (const auto& [name, value] : request.fields) call += " " + name + "=" + value;
      calls_.push_back(std::move(call));
      break;
    }
    case Kind::ShareLink: {
      std::string call = "share " + request.path;
      for (const auto& [name, value] : request.fields) call += " " + name + "=" + value;
      calls_.push_back(std::move(call));
      break;
    }
    case Kind::FeedShare: calls_.push_back("feed"); break;
    case Kind::AppRequest: calls_.push_back("invite " + std::to_string(request.maxRecipients)); break;
  }
  pending_.push_back({std::move(request), Time::FrameCount()});
}

SocialResult ScriptedSocialService::Outcome(const Request& request, std::string& loginAs) {
  const auto take = [](std::deque<Scripted>& script) {
    Scripted s = std::move(script.front());
    script.pop_front();
    return s;
  };
  SocialResult result;
  switch (request.kind) {
    case Kind::LogInRead:
    case Kind::LogInPublish:
      if (!logins_.empty()) {
        Scripted s = take(logins_);
        result.error = std::move(s.error);
        result.cancelled = s.cancelled;
        if (result.error.empty() && !result.cancelled) loginAs = s.userId.empty() ? LocalSocialUserId() : s.userId;
        return result;
      }
      break;
    case Kind::ShareLink:
      if (!shares_.empty()) {
        Scripted s = take(shares_);
        result.error = std::move(s.error);
        result.cancelled = s.cancelled;
        return result;
      }
      break;
    case Kind::AppRequest:
      if (!appRequests_.empty()) {
        Scripted s = take(appRequests_);
        result.raw = std::move(s.raw);
        result.cancelled = s.cancelled;
        ParseRaw(result);
        return result;
      }
      break;
    case Kind::Graph: {
      // The longest scripted prefix of the path.
      const Scripted* best = nullptr;
      size_t bestLength = 0;
      for (const auto& [prefix, s] : graph_) {
        if (request.path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= bestLength) {
          best = &s;
          bestLength = prefix.size();
        }
      }
      if (best) {
        result.error = best->error;
        result.raw = best->raw;
        result.picture = best->picture;
        ParseRaw(result);
        return result;
      }
      break;
    }
    case Kind::Init:
    case Kind::FeedShare: break;
  }
  return LocalAnswer(request, loginAs);
}

void ScriptedSocialService::Advance() {
  if (pending_.empty()) return;
  if (hold_ && !released_) return;
  released_ = false;
  const int64_t now = Time::FrameCount();
  std::vector<Pending> pending;
  pending.swap(pending_);
  for (Pending& p : pending) {
    if (p.frame >= now) {
      pending_.push_back(std::move(p));
      continue;
    }
    std::string loginAs;
    SocialResult result = Outcome(p.request, loginAs);
    Answer(std::move(p.request), std::move(result), loginAs);
  }
}

}  // namespace engine
