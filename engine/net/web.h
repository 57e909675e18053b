// Web requests: GET and form POST to the game's server and the picture hosts, answered as text,
// bytes or a decoded picture. Owns the queue of requests not yet started, the running
// transfers (at most 8; the rest wait in the order they were made) and the transport behind
// them (libcurl's multi interface, or a test double). Does not own the requests: callers hold
// them by shared pointer, and the last owner letting go aborts a running transfer.
// Nothing here waits (but for the headless runs' lockstep delivery, SetLockstepDelivery): the
// frame's services phase runs one poll (curl_multi_perform once, then the finished transfers), and a request's IsDone changes only in that poll, so a routine
// waiting with WaitRequest resumes in the routine phase of the same frame.
// Failures (bad address, refused, time-out, a reply over 8 MiB, status >= 400) finish the request
// with an error text and log one "HTTP:" line naming host and path, never the query or a form
// value. Lifetime: process-wide; Install() at start-up, Shutdown() at exit. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Picture;

class WebRequest : public Waitable {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  // Start at once (or queue behind 8 running); form fields URL-encoded (UTF-8, space as "+") in
  // the given order, sent as application/x-www-form-urlencoded.
  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> PostForm(const std::string& url, const Fields& fields);
  // A request answered inside the process and never sent, for a service with a reply of its
  // own: done in the next web poll, like a reply that came at once, with this body (status 200)
  // or, when `error` is not "", failed with it (status 0, one "HTTP:" line).
  static std::shared_ptr<WebRequest> Answered(const std::string& url, std::string body, std::string error = "");

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const override { return done_; }
  // "" = success, else the transport's text, "timeout", or "HTTP <status>" for status >= 400.
  const std::string& Error() const { return error_; }
  // 0 when no reply came.
  int StatusCode() const { return status_; }
  // The body as UTF-8, invalid sequences replaced by U+FFFD (made on first use, then kept).
  const std::string& Text() const;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // The body decoded as PNG or JPEG into a new picture; null and one "HTTP:" line otherwise.
  std::shared_ptr<::engine::Picture> Picture() const;
  // Aborts a running or queued transfer (it ends done, Error "aborted") and frees the reply.
  // Safe to call more than once; the destructor calls it.
  void Release();

  const std::string& Url() const { return url_; }

 private:
  friend struct WebAccess;
  enum class State { Queued, Running, Answered, Done };
  WebRequest(std::string url, bool post, std::string body);

  std::string url_;
  std::string body_;  // the encoded form (POST only)
  bool post_ = false;
  State state_ = State::Queued;
  bool done_ = false;
  uint64_t transfer_ = 0;  // the backend's id while running
  double dueTime_ = 0;     // lockstep delivery: when the reply is handed over
  bool overdue_ = false;   // lockstep delivery: waited for in vain once, not again
  int status_ = 0;
  std::string error_;
  std::vector<uint8_t> bytes_;
  mutable std::string text_;
  mutable bool textMade_ = false;
};
using WebRequestRef = std::shared_ptr<WebRequest>;

namespace Web {

inline constexpr int kMaxTransfers = 8;
inline constexpr size_t kMaxBodyBytes = 8u * 1024u * 1024u;
inline constexpr long kConnectTimeoutMs = 10000;
inline constexpr long kTotalTimeoutMs = 30000;
inline constexpr long kMaxRedirects = 5;

// One request as the transport sees it.
struct Outgoing {
  bool post = false;
  std::string url;
  std::string body;  // the encoded form for a POST
  long connectTimeoutMs = kConnectTimeoutMs;
  long totalTimeoutMs = kTotalTimeoutMs;
};

// One finished transfer. `error` is the transport's text ("" when a reply came, whatever its
// status); the module turns a status >= 400 into "HTTP <status>".
struct Finished {
  uint64_t id = 0;
  int status = 0;
  std::string error;
  std::vector<uint8_t> body;
};

// The transport. The module hands it at most kMaxTransfers transfers at once and polls it once a
// frame; nothing in it may wait.
class Backend {
 public:
  virtual ~Backend() = default;
  // Takes a transfer and returns its id (never 0). Even a transfer that cannot start reports
  // its failure through Poll, so requests finish only in the poll.
  virtual uint64_t Begin(const Outgoing& request) = 0;
  // Drops a running transfer; it is not reported.
  virtual void Abort(uint64_t id) = 0;
  // Advances every transfer without waiting and appends those that finished to `out`.
  virtual void Poll(std::vector<Finished>& out) = 0;
};

// Sets the frame's web-poll slot, the last of phase 2. Calling it again changes nothing.
void Install();
// Ends every queued and running request (done, Error "aborted"), frees the transport and clears
// the web-poll slot.
void Shutdown();
// One poll now: what the services phase runs (tests call it directly).
void Poll();
// Lockstep delivery, for headless runs whose frames are simulated far faster than a reply can
// come: with seconds >= 0, a transfer finishes in the first poll at least `seconds` of unscaled
// time after it started, never sooner and never later, and that poll waits for the reply when
// it has not come yet, up to `maxWaitMs` of real time. A run then gets the same replies in the
// same frames however loaded the machine is. A request not answered by then (a server that
// hangs) is waited for no more and finishes whenever its reply or its time-out comes. < 0 (the
// default): replies are handed over as they come and nothing waits.
inline constexpr long kLockstepWaitMs = 2000;
void SetLockstepDelivery(double seconds, long maxWaitMs = kLockstepWaitMs);
// Replaces the transport (null: back to libcurl). Requests in flight end aborted.
void SetBackendForTest(std::unique_ptr<Backend> backend);
// Time-outs for transfers started from now on, so a test need not wait 30 s. <= 0: the defaults.
void SetTimeoutsForTest(long connectMs, long totalMs);
// Requests started with the transport and not yet finished / waiting for a free slot.
int RunningCount();
int QueuedCount();

}  // namespace Web
}  // namespace engine
