// The social service's shared part: the process's one service, the login state, the queue that
// holds every completion until a later frame's service phase, and the local profile's answers
// that the desktop gives (and the double gives when a test has not scripted otherwise).
#include "engine/social/social_service.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/social/internal/desktop_social.h"

namespace engine {
namespace {

std::unique_ptr<SocialService>& Slot() {
  static std::unique_ptr<SocialService> service;
  return service;
}

// A session's token: random, for the session only.
std::string FreshToken() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token(40, '0');
  for (char& c : token) c = kHex[device() % 16];
  return token;
}

// The graph path without its query: "/me/picture?type=square" → "/me/picture".
std::string_view PathOf(std::string_view path) { return path.substr(0, path.find('?')); }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

SocialService::SocialService() = default;
SocialService::~SocialService() = default;

SocialService& SocialService::Get() {
  if (!Slot()) Slot() = MakeDesktopSocialService();
  return *Slot();
}

void SocialService::Install(std::unique_ptr<SocialService> service) { Slot() = std::move(service); }

void SocialService::InstallFrameHook() {
  Frame::Hooks().socialEvents = [] { Get().Tick(); };
}
void SocialService::UninstallFrameHook() { Frame::Hooks().socialEvents = nullptr; }

void SocialService::Reset() { Install(nullptr); }

void SocialService::Init(std::function<void()> done) {
  Request r;
  r.kind = Kind::Init;
  if (done) r.done = [done = std::move(done)](const SocialResult&) { done(); };
  if (initialized_) {
    Answer(std::move(r), {});
    return;
  }
  Begin(std::move(r));
}

void SocialService::LogInRead(std::vector<std::string> permissions, SocialDone done) {
  Request r;
  r.kind = Kind::LogInRead;
  r.permissions = std::move(permissions);
  r.done = std::move(done);
  Begin(std::move(r));
}

void SocialService::LogInPublish(std::vector<std::string> permissions, SocialDone done) {
  Request r;
  r.kind = Kind::LogInPublish;
  r.permissions = std::move(permissions);
  r.done = std::move(done);
  Begin(std::move(r));
}

void SocialService::LogOut() {
  loggedIn_ = false;
  userId_.clear();
  accessToken_.clear();
  permissions_.clear();
}

void SocialService::Graph(const std::string& path, GraphMethod method, GraphFields fields, SocialDone done) {
  Request r;
  r.kind = Kind::Graph;
  r.path = path;
  r.method = method;
  r.fields = std::move(fields);
  r.done = std::move(done);
  Begin(std::move(r));
}

void SocialService::ShareLink(const std::string& url, const std::string& title, const std::string& description,
                              const std::string& pictureUrl, SocialDone done) {
  Request r;
  r.kind = Kind::ShareLink;
  r.path = url;
  r.fields = {{"title", title}, {"description", description}, {"picture", pictureUrl}};
  r.done = std::move(done);
  Begin(std::move(r));
}

void SocialService::FeedShare(const std::string& link, const std::string& name, const std::string& caption,
                              const std::string& description, const std::string& pictureUrl) {
  Request r;
  r.kind = Kind::FeedShare;
  r.path = link;
  r.fields = {{"name", name}, {"caption", caption}, {"description", description}, {"picture", pictureUrl}};
  Begin(std::move(r));
}

void SocialService::AppRequest(const std::string& message, int maxRecipients, const std::string& data,
                               const std::string& title, SocialDone done) {
  Request r;
  r.kind = Kind::AppRequest;
  r.path = message;
  r.maxRecipients = std::max(0, maxRecipients);
  r.fields = {{"data", data}, {"title", title}};
  r.done = std::move(done);
  Begin(std::move(r));
}

void SocialService::ParseRaw(SocialResult& result) {
  result.json = nlohmann::json::parse(result.raw, nullptr, false);
  if (result.json.is_discarded()) result.json = nullptr;
}

void SocialService::Answer(Request request, SocialResult result, const std::string& userId) {
  // The state changes with the answer, so a caller polling IsLoggedIn sees it with its completion.
  if (request.kind == Kind::Init) initialized_ = true;
  const bool login = request.kind == Kind::LogInRead || request.kind == Kind::LogInPublish;
  if (login && result.error.empty() && !result.cancelled && !userId.empty()) {
    if (userId_ != userId || accessToken_.empty()) accessToken_ = FreshToken();
    loggedIn_ = true;
    userId_ = userId;
    for (std::string& p : request.permissions) {
      if (std::find(permissions_.begin(), permissions_.end(), p) == permissions_.end()) permissions_.push_back(p);
    }
  }
  if (!request.done) return;
  // A timer's answer is due in the phase that found it; a call's waits for a later frame.
  queue_.Push({std::move(request.done), std::move(result)}, advancing_);
}

void SocialService::Tick() {
  advancing_ = true;
  Advance();
  advancing_ = false;
  // A completion may call the service again: what it queues waits for the next frame.
  queue_.DeliverDue([](Queued& q) { q.done(q.result); });
}

SocialResult SocialService::LocalAnswer(const Request& request, std::string& loginAs) {
  SocialResult result;
  switch (request.kind) {
    case Kind::Init:
    case Kind::FeedShare: return result;
    case Kind::LogInRead:
    case Kind::LogInPublish: loginAs = LocalSocialUserId(); return result;
    case Kind::ShareLink:
      result.raw = "{\"postId\":\"local-post-" + std::to_string(++posts_) + "\"}";
      ParseRaw(result);
      return result;
    case Kind::AppRequest:
      result.raw = "{\"request\":\"local-request-" + std::to_string(++posts_) + "\",\"to\":\"\"}";
      ParseRaw(result);
      return result;
    case Kind::Graph: break;
  }
  const std::string_view path = PathOf(request.path);
  const std::string me = loggedIn_ ? userId_ : std::string();
  // Pictures are public; everything else needs the session.
  if (EndsWith(path, "/picture")) {
    std::string_view who = path.substr(1, path.size() - 1 - std::string_view("/picture").size());
    if (who == "me") {
      if (me.empty()) {
        result.error = "An active access token must be used to query information about the current user.";
        return result;
      }
      who = me;
    }
    result.picture = LocalSocialAvatar(std::string(who));
    return result;
  }
  if (me.empty()) {
    result.error = "An active access token must be used to query information about the current user.";
    return result;
  }
  nlohmann::json reply;
  if (path == "/me" && request.method == GraphMethod::Get) {
    reply = {{"first_name", "Player"}, {"id", me}};
  } else if (path == "/me/scores" && request.method == GraphMethod::Post) {
    const auto field =
        std::find_if(request.fields.begin(), request.fields.end(), [](const auto& f) { return f.first == "score"; });
    int64_t score = -1;
    if (field != request.fields.end()) {
      const std::string& text = field->second;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
      if (ec != std::errc() || end != text.data() + text.size()) score = -1;
    }
    if (score < 0) {
      result.error = "(#100) The score must be a non-negative integer.";
      return result;
    }
    hasKeptScore_ = true;
    keptScore_ = score;
    reply = {{"success", true}};
  } else if (request.method == GraphMethod::Get &&
             (path == "/me/scores" || path == "/app/scores" || path == "/" + me + "/scores")) {
    reply = {{"data", nlohmann::json::array()}};
    if (hasKeptScore_) {
      reply["data"].push_back({{"score", keptScore_}, {"user", {{"name", "Player"}, {"id", me}}}});
    }
  } else if (request.method == GraphMethod::Get && StartsWith(path, "/") && EndsWith(path, "/scores")) {
    reply = {{"data", nlohmann::json::array()}};  // nobody else plays here
  } else {
    result.error = "Unsupported request: " + std::string(path);
    return result;
  }
  result.raw = reply.dump();
  result.json = std::move(reply);
  return result;
}

std::string LocalSocialUserId() { return "local-" + Device::DeviceId().substr(0, 8); }

PictureRef LocalSocialAvatar(const std::string& userId) {
  // A flat portrait: a tinted backdrop, a round head and shoulders, coloured by the id.
  uint32_t h = 2166136261u;
  for (unsigned char c : userId) h = (h ^ c) * 16777619u;
  const auto channel = [&](int shift) { return static_cast<uint8_t>(90 + ((h >> shift) & 0x7f)); };
  const Color32 backdrop{channel(0), channel(8), channel(16), 255};
  const Color32 shirt{channel(20), channel(4), channel(12), 255};
  const Color32 skin{240, 200, 160, 255};
  constexpr int kSide = 128;
  PictureRef picture = Picture::Create(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - 64, hy = y - 80, by = y + 10;
      Color32 c = backdrop;
      if (dx * dx + by * by < 52 * 52) c = shirt;
      if (dx * dx + hy * hy < 26 * 26) c = skin;
      picture->SetPixel(x, y, c);
    }
  }
  return picture;
}

}  // namespace engine
