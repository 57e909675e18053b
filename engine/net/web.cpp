// The web module's front: requests, the queue behind the 8 running transfers, the poll that
// finishes them, and the log lines. The transport (libcurl, or a test double) sits behind
// Web::Backend; the rules about order, limits and errors live here so both follow them.
#include "engine/net/web.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/internal/curl_backend.h"
#include "engine/net/internal/web_text.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// The picture limits of Picture::LoadImage, checked first so a refused picture gives one HTTP:
// line rather than a RENDER: line as well.
constexpr int kMaxPictureSide = 4096;

struct WebState {
  std::unique_ptr<Web::Backend> backend;  // made on the first request
  std::vector<WebRequest*> queued;        // in the order they were made
  std::vector<WebRequest*> running;
  std::vector<WebRequest*> answered;    // answered in the process, done at the next poll
  std::vector<Web::Finished> finished;  // reused by every poll
  long connectMs = Web::kConnectTimeoutMs;
  long totalMs = Web::kTotalTimeoutMs;
  // Lockstep delivery (headless runs): < 0 off; else every transfer finishes in the first poll
  // this many unscaled seconds after it started, its reply waited for if need be.
  double lockstepSeconds = -1;
  long lockstepWaitMs = Web::kLockstepWaitMs;
  std::vector<Web::Finished> parked;  // replies that came before their request was due
};

// Never destroyed: requests may be let go of while the process's statics are torn down.
WebState& S() {
  static WebState* state = new WebState;
  return *state;
}

Web::Backend& Transport() {
  WebState& s = S();
  if (!s.backend) s.backend = net_detail::MakeCurlBackend();
  return *s.backend;
}

const char* MethodName(bool post) { return post ? "POST" : "GET"; }

}  // namespace

// The module's hands on a request's private state.
struct WebAccess {
  static void Start(WebRequest& r) {
    WebState& s = S();
    Web::Outgoing out;
    out.post = r.post_;
    out.url = r.url_;
    out.body = r.body_;
    out.connectTimeoutMs = s.connectMs;
    out.totalTimeoutMs = s.totalMs;
    r.state_ = WebRequest::State::Running;
    r.dueTime_ = Time::UnscaledTimeSinceStart() + std::max(0.0, s.lockstepSeconds);
    r.transfer_ = Transport().Begin(out);
    s.running.push_back(&r);
  }

  static void FillSlots() {
    WebState& s = S();
    while (static_cast<int>(s.running.size()) < Web::kMaxTransfers && !s.queued.empty()) {
      WebRequest* next = s.queued.front();
      s.queued.erase(s.queued.begin());
      Start(*next);
    }
  }

  static void Finish(WebRequest& r, Web::Finished& f) {
    r.state_ = WebRequest::State::Done;
    r.done_ = true;
    r.transfer_ = 0;
    r.status_ = f.status;
    r.bytes_ = std::move(f.body);
    if (!f.error.empty()) {
      r.error_ = std::move(f.error);
      Log("HTTP", std::string(MethodName(r.post_)) + " " + net_detail::HostAndPath(r.url_) + " failed: " + r.error_,
          LogLevel::Warn);
    } else if (r.status_ >= 400) {
      r.error_ = "HTTP " + std::to_string(r.status_);
      Log("HTTP",
          std::string(MethodName(r.post_)) + " " + net_detail::HostAndPath(r.url_) + " answered " +
              std::to_string(r.status_),
          LogLevel::Warn);
    }
  }

  static void Deliver(Web::Finished& f) {
    WebState& s = S();
    auto it = std::find_if(s.running.begin(), s.running.end(), [&f](WebRequest* r) { return r->transfer_ == f.id; });
    if (it == s.running.end()) return;  // aborted while the transport was finishing it
    WebRequest* r = *it;
    s.running.erase(it);
    Finish(*r, f);
  }

  // Lockstep: every running request that is due gets its reply now, waiting for the transport
  // when the reply has not come yet. A server that keeps a request longer than the wait is
  // waited for no more: that request finishes whenever its reply comes, like any other.
  static void DeliverDue() {
    WebState& s = S();
    for (Web::Finished& f : s.finished) s.parked.push_back(std::move(f));
    s.finished.clear();
    const double now = Time::UnscaledTimeSinceStart();
    for (size_t i = 0; i < s.running.size();) {
      WebRequest* r = s.running[i];
      // A sum of float frames lands a hair either side of the mark: a tenth of a millisecond is
      // far below a frame and far above the rounding.
      if (r->dueTime_ > now + 1e-4) {
        ++i;
        continue;
      }
      auto parked = [&] {
        return std::find_if(s.parked.begin(), s.parked.end(),
                            [r](const Web::Finished& f) { return f.id == r->transfer_; });
      };
      auto it = parked();
      if (it == s.parked.end() && !r->overdue_) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.lockstepWaitMs);
        while (it == s.parked.end() && std::chrono::steady_clock::now() < giveUp) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          Transport().Poll(s.finished);
          for (Web::Finished& f : s.finished) s.parked.push_back(std::move(f));
          s.finished.clear();
          it = parked();
        }
        if (it == s.parked.end()) {
          r->overdue_ = true;
          Log("HTTP",
              std::string(MethodName(r->post_)) + " " + net_detail::HostAndPath(r->url_) + ": no reply in " +
                  std::to_string(s.lockstepWaitMs) + " ms; no longer waited for",
              LogLevel::Warn);
        }
      }
      if (it == s.parked.end()) {
        ++i;
        continue;
      }
      Web::Finished f = std::move(*it);
      s.parked.erase(it);
      s.running.erase(s.running.begin() + static_cast<std::ptrdiff_t>(i));
      Finish(*r, f);
    }
    // Replies of transfers aborted meanwhile are never asked for.
    s.parked.erase(std::remove_if(s.parked.begin(), s.parked.end(),
                                  [&s](const Web::Finished& f) {
                                    return std::none_of(s.running.begin(), s.running.end(),
                                                        [&f](WebRequest* r) { return r->transfer_ == f.id; });
                                  }),
                   s.parked.end());
  }

  // Ends the request where it stands, as aborted when it had not finished.
  static void Drop(WebRequest& r) {
    WebState& s = S();
    if (r.state_ == WebRequest::State::Queued) {
      s.queued.erase(std::remove(s.queued.begin(), s.queued.end(), &r), s.queued.end());
    } else if (r.state_ == WebRequest::State::Answered) {
      s.answered.erase(std::remove(s.answered.begin(), s.answered.end(), &r), s.answered.end());
      r.bytes_.clear();
      r.status_ = 0;
    } else if (r.state_ == WebRequest::State::Running) {
      if (s.backend) s.backend->Abort(r.transfer_);
      s.running.erase(std::remove(s.running.begin(), s.running.end(), &r), s.running.end());
    }
    r.state_ = WebRequest::State::Done;
    r.transfer_ = 0;
    if (!r.done_) {
      r.done_ = true;
      r.error_ = "aborted";
    }
  }

  // Every queued and running request ends aborted; one line says how many.
  static void AbortAll(const char* why) {
    WebState& s = S();
    std::vector<WebRequest*> all = s.running;
    all.insert(all.end(), s.queued.begin(), s.queued.end());
    all.insert(all.end(), s.answered.begin(), s.answered.end());
    for (WebRequest* r : all) Drop(*r);
    if (!all.empty()) {
      Log("HTTP", std::string(why) + ": " + std::to_string(all.size()) + " unfinished request(s) aborted",
          LogLevel::Warn);
    }
  }

  // The requests answered in the process since the last poll finish now, in order.
  static void FinishAnswered() {
    WebState& s = S();
    for (WebRequest* r : s.answered) {
      Web::Finished f;
      f.status = r->status_;
      f.error = std::move(r->error_);
      f.body = std::move(r->bytes_);
      r->error_.clear();
      Finish(*r, f);
    }
    s.answered.clear();
  }

  static std::shared_ptr<WebRequest> Make(const std::string& url, bool post, std::string body) {
    std::shared_ptr<WebRequest> r(new WebRequest(url, post, std::move(body)));
    WebState& s = S();
    if (static_cast<int>(s.running.size()) < Web::kMaxTransfers && s.queued.empty()) {
      Start(*r);
    } else {
      s.queued.push_back(r.get());
    }
    return r;
  }
};

WebRequest::WebRequest(std::string url, bool post, std::string body)
    : url_(std::move(url)), body_(std::move(body)), post_(post) {}

WebRequest::~WebRequest() { Release(); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return WebAccess::Make(url, false, {}); }

std::shared_ptr<WebRequest> WebRequest::Answered(const std::string& url, std::string body, std::string error) {
  std::shared_ptr<WebRequest> r(new WebRequest(url, false, {}));
  r->state_ = State::Answered;
  if (error.empty()) {
    r->status_ = 200;
    r->bytes_.assign(body.begin(), body.end());
  } else {
    r->error_ = std::move(error);
  }
  S().answered.push_back(r.get());
  return r;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(const std::string& url, const Fields& fields) {
  return WebAccess::Make(url, true, net_detail::FormEncode(fields));
}

const std::string& WebRequest::Text() const {
  if (!textMade_) {
    text_ = net_detail::RepairUtf8(bytes_.data(), bytes_.size());
    textMade_ = true;
  }
  return text_;
}

std::shared_ptr<::engine::Picture> WebRequest::Picture() const {
  const std::string where = net_detail::HostAndPath(url_);
  if (!done_ || !error_.empty() || bytes_.empty()) {
    const std::string why = !done_ ? "the reply has not come yet" : !error_.empty() ? error_ : "the reply is empty";
    Log("HTTP", "no picture from " + where + ": " + why, LogLevel::Warn);
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes_.data(), static_cast<int>(bytes_.size()), &w, &h, &channels)) {
    Log("HTTP", "the reply from " + where + " is not a PNG or JPEG picture", LogLevel::Warn);
    return nullptr;
  }
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) {
    Log("HTTP",
        "the picture from " + where + " is " + std::to_string(w) + " x " + std::to_string(h) +
            ", over 4096 pixels a side",
        LogLevel::Warn);
    return nullptr;
  }
  auto picture = std::make_shared<::engine::Picture>(1, 1);
  if (!picture->LoadImage(bytes_)) {
    Log("HTTP", "the picture from " + where + " cannot be decoded", LogLevel::Warn);
    return nullptr;
  }
  return picture;
}

void WebRequest::Release() {
  const bool wasRunning = state_ == State::Running;
  WebAccess::Drop(*this);
  bytes_.clear();
  bytes_.shrink_to_fit();
  text_.clear();
  text_.shrink_to_fit();
  textMade_ = false;
  body_.clear();
  body_.shrink_to_fit();
  if (wasRunning) WebAccess::FillSlots();  // the freed slot goes to the next in line
}

namespace Web {

void Install() {
  Frame::Hooks().webPoll = [] { Poll(); };
}

void Poll() {
  WebState& s = S();
  WebAccess::FinishAnswered();
  if (s.running.empty() && s.queued.empty()) return;
  WebAccess::FillSlots();
  s.finished.clear();
  Transport().Poll(s.finished);
  if (s.lockstepSeconds >= 0) {
    WebAccess::DeliverDue();
  } else {
    for (Finished& f : s.finished) WebAccess::Deliver(f);
  }
  s.finished.clear();
  WebAccess::FillSlots();
}

void SetLockstepDelivery(double seconds, long maxWaitMs) {
  S().lockstepSeconds = seconds;
  S().lockstepWaitMs = maxWaitMs;
  S().parked.clear();
  S().parked.reserve(kMaxTransfers);  // a reply waiting for its beat never grows the list
}

void Shutdown() {
  Frame::Hooks().webPoll = nullptr;
  WebAccess::AbortAll("shutdown");
  S().backend.reset();
}

void SetBackendForTest(std::unique_ptr<Backend> backend) {
  WebAccess::AbortAll("transport replaced");
  S().parked.clear();
  S().backend = std::move(backend);
}

void SetTimeoutsForTest(long connectMs, long totalMs) {
  S().connectMs = connectMs > 0 ? connectMs : kConnectTimeoutMs;
  S().totalMs = totalMs > 0 ? totalMs : kTotalTimeoutMs;
}

int RunningCount() { return static_cast<int>(S().running.size()); }
int QueuedCount() { return static_cast<int>(S().queued.size()); }

}  // namespace Web
}  // namespace engine
