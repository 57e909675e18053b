// The social service's scriptable double: by default it answers like the desktop's local profile
// (the next frame instead of half a second later); a test scripts logins that fail or are
// cancelled, graph replies and errors by path, share and invitation outcomes, and may hold every
// answer until it releases them. Every completion still arrives in a later frame than its call.
// Owns the script and the record of calls a test reads.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/social/social_service.h"

namespace engine {

class ScriptedSocialService final : public SocialService {
 public:
  // Installs a fresh double as the process's service and returns it.
  static ScriptedSocialService& Install();

  // The next logins (read or publish, in order): an error, a cancel, or success as `userId`.
  void FailNextLogin(std::string error = "network error");
  void CancelNextLogin();
  void LogInNextAs(std::string userId);
  // Graph requests whose path (query included) starts with `pathPrefix`: the raw reply given
  // (parsed as JSON when it is), or an error, for every such request until changed. The
  // longest matching prefix wins; unmatched paths get the local profile's answer.
  void ReplyGraph(const std::string& pathPrefix, std::string raw);
  void FailGraph(const std::string& pathPrefix, std::string error);
  // Picture requests of that prefix get this picture.
  void ReplyPicture(const std::string& pathPrefix, PictureRef picture);
  // The next share: an error or a cancel (else it posts).
  void FailNextShare(std::string error = "share failed");
  void CancelNextShare();
  // The next invitations' raw replies ("{}" for a cancel); unscripted ones invite nobody.
  void ReplyNextAppRequest(std::string raw, bool cancelled = false);
  // Held answers wait until ReleaseAnswers (which frees them for the next frame).
  void HoldAnswers(bool hold) { hold_ = hold; }
  void ReleaseAnswers();

  // Every call made, in order: "login-read", "login-publish", "GET <path>", "POST <path>
  // score=…", "share <url> title=… description=… picture=…", "feed", "invite <max>".
  const std::vector<std::string>& Calls() const { return calls_; }
  int CountCalls(const std::string& prefix) const;

 protected:
  void Begin(Request request) override;
  void Advance() override;
  size_t PendingAnswers() const override { return pending_.size(); }

 private:
  struct Scripted {
    std::string raw, error;
    bool cancelled = false;
    PictureRef picture;
    std::string userId;
  };
  SocialResult Outcome(const Request& request, std::string& loginAs);
  struct Pending {
    Request request;
    int64_t frame = 0;
  };
  std::deque<Scripted> logins_, shares_, appRequests_;
  std::map<std::string, Scripted> graph_;
  std::vector<Pending> pending_;
  std::vector<std::string> calls_;
  bool hold_ = false, released_ = false;
};

}  // namespace engine
