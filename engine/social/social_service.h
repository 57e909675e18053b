// The social network as the game sees it: initialisation, read and publish logins, the logged-in
// user's id, graph requests, link and feed shares and invitation requests. One service per
// process: the desktop's local profile answered in process (desktop_social.h) unless a test
// installs the scripted double (scripted_social.h). Every completion runs in phase 2 of a later
// frame than the call that caused it, never inside it, in the order its answer came due; its
// timers run on unscaled time.
// Owns the login state, the session's access token and the queue of undelivered completions.
// The token never leaves the service: nothing logs it, dumps it or stores it.
// Lifetime: process-wide, main thread only; Reset() goes back to a fresh desktop service.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/internal/later_frame_events.h"
#include "engine/render/texture.h"

namespace engine {

enum class GraphMethod { Get, Post };

// What a graph request, a share or an invitation request answers.
struct SocialResult {
  std::string error;       // "" when there is none
  bool cancelled = false;  // the player closed the login, share or invitation
  std::string raw;         // the reply's text
  nlohmann::json json;     // the reply parsed; discarded (not an object or array) when raw is not JSON
  PictureRef picture;      // picture requests only
};

using SocialDone = std::function<void(const SocialResult& result)>;
using GraphFields = std::vector<std::pair<std::string, std::string>>;

class SocialService {
 public:
  virtual ~SocialService();

  // The process's service; the desktop one when none was installed.
  static SocialService& Get();
  // Replaces the service (a test's double, before its first frame); completions of the old one
  // are dropped.
  static void Install(std::unique_ptr<SocialService> service);
  // Fills the frame's social-events slot: due answers, then the completions of earlier frames.
  static void InstallFrameHook();
  static void UninstallFrameHook();
  // A fresh desktop service, logged out, nothing queued.
  static void Reset();

  // `done` (may be empty) runs once the service is ready; a second Init answers at once (in a
  // later frame) when it already is.
  void Init(std::function<void()> done);
  bool IsInitialized() const { return initialized_; }
  // Reports an app start or resume; counted, nothing else.
  void ActivateApp() { ++activations_; }
  int Activations() const { return activations_; }

  bool IsLoggedIn() const { return loggedIn_; }
  // The logged-in user's id ("" when logged out).
  const std::string& UserId() const { return userId_; }
  const std::vector<std::string>& Permissions() const { return permissions_; }

  // A login asking for these permissions; `done` hears an error, a cancel or success (then the
  // service is logged in with them).
  void LogInRead(std::vector<std::string> permissions, SocialDone done);
  void LogInPublish(std::vector<std::string> permissions, SocialDone done);
  void LogOut();

  // `path` from the graph's root ("/me?fields=first_name"); `fields` are the form of a POST.
  void Graph(const std::string& path, GraphMethod method, GraphFields fields, SocialDone done);
  void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                 const std::string& pictureUrl, SocialDone done);
  // Shows the feed dialog; no completion and no effect on the desktop.
  void FeedShare(const std::string& link, const std::string& name, const std::string& caption,
                 const std::string& description, const std::string& pictureUrl);
  // The reply's JSON has "to": the invited ids joined by ",". maxRecipients 0: no limit.
  void AppRequest(const std::string& message, int maxRecipients, const std::string& data, const std::string& title,
                  SocialDone done);

  // Phase 2: the implementation's timers, then every completion queued in an earlier frame.
  void Tick();

  // Whether a request or login is still waiting for its answer (tests and the dump).
  size_t Waiting() const { return queue_.Size() + PendingAnswers(); }

 protected:
  SocialService();

  // What a request is, for an implementation to answer.
  enum class Kind { Init, LogInRead, LogInPublish, Graph, ShareLink, FeedShare, AppRequest };
  struct Request {
    Kind kind = Kind::Graph;
    std::string path;  // graph path; for shares the url; for invitations the message
    GraphMethod method = GraphMethod::Get;
    GraphFields fields;                    // a POST's form; a share's title, description, picture
    std::vector<std::string> permissions;  // logins
    int maxRecipients = 0;
    SocialDone done;
  };
  // Called inside the caller's request; the answer goes back through Answer, now or later.
  virtual void Begin(Request request) = 0;
  virtual void Advance() {}
  virtual size_t PendingAnswers() const { return 0; }

  // Delivers `result` to `request.done` in a later frame. A login that succeeds logs the service
  // in as `userId` (its id, a fresh session token, the permissions added).
  void Answer(Request request, SocialResult result, const std::string& userId = {});
  // Parses raw into result.json (left null when raw is not JSON).
  static void ParseRaw(SocialResult& result);
  // The local profile's answer to `request`, as the desktop gives it: logins succeed as
  // LocalSocialUserId() (set in `loginAs`), "/me" names "Player", pictures are the generated
  // avatar, "/me/scores" POSTs are kept and score lists hold the local player only, shares post,
  // invitations invite nobody.
  SocialResult LocalAnswer(const Request& request, std::string& loginAs);

 private:
  struct Queued {
    SocialDone done;
    SocialResult result;
  };
  LaterFrameEvents<Queued> queue_;
  bool initialized_ = false, loggedIn_ = false, advancing_ = false;
  int activations_ = 0;
  std::string userId_;
  std::string accessToken_;  // the session's secret; never logged
  std::vector<std::string> permissions_;
  bool hasKeptScore_ = false;
  int64_t keptScore_ = 0;
  int posts_ = 0;
};

// The desktop profile's id: "local-" and the device id's first 8 characters.
std::string LocalSocialUserId();
// The desktop's generated avatar for a user id: 128 × 128, the same picture for the same id.
PictureRef LocalSocialAvatar(const std::string& userId);

}  // namespace engine
