// Transfers on libcurl's multi interface: Poll runs curl_multi_perform once (it never waits:
// sockets are non-blocking and names resolve on curl's own thread) and collects finished
// transfers with curl_multi_info_read.
#include "engine/net/internal/curl_backend.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine::net_detail {
namespace {

// Idle easy handles kept for the next transfers: as many as can run at once.
constexpr size_t kIdleHandles = Web::kMaxTransfers;

// One running request. Curl keeps raw pointers to this object, its error buffer and its form text,
// so it must neither move nor die while the handle is in use; live_ holds it by unique_ptr so that
// growing the vector leaves it in place.
struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  std::string post;  // curl reads the form from here while the transfer runs
  std::array<char, CURL_ERROR_SIZE> error{};
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before the append, so the body never passes the limit. The size option set in
  // Configure is not enough alone, because a reply need not state its length in advance.
  if (t->body.size() + n > Web::kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

std::string TooLargeText() { return "reply over " + std::to_string(Web::kMaxBodyBytes / (1024 * 1024)) + " MiB"; }

class CurlBackend : public Web::Backend {
 public:
  // If either step fails multi_ stays null, and Begin then answers each request with an early
  // failure.
  CurlBackend() {
    globalOk_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (globalOk_) multi_ = curl_multi_init();
  }

  // The order matters: each easy handle leaves the multi handle before it is freed, the multi
  // handle goes after them, and the global cleanup comes last. With a null multi_ no transfer was
  // ever added, so the first loop has nothing to do.
  ~CurlBackend() override {
    for (auto& t : live_) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
    }
    for (CURL* e : idle_) curl_easy_cleanup(e);
    if (multi_) curl_multi_cleanup(multi_);
    if (globalOk_) curl_global_cleanup();
  }
  CurlBackend(const CurlBackend&) = delete;
  CurlBackend& operator=(const CurlBackend&) = delete;

  uint64_t Begin(const Web::Outgoing& request) override {
    // Taken before anything can fail, so a request that never starts still has an id for its
    // failure to be reported under.
    const uint64_t id = nextId_++;
    if (!multi_) return FailEarly(id, "the web transport could not start (libcurl)");
    CURL* easy = nullptr;
    if (!idle_.empty()) {
      easy = idle_.back();
      idle_.pop_back();
    } else {
      easy = curl_easy_init();
    }
    if (!easy) return FailEarly(id, "the web transport could not start a transfer (libcurl)");

    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->easy = easy;
    // Copied before Configure, which gives curl a pointer into this string rather than into the
    // caller's request.
    t->post = request.body;
    Configure(*t, request);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      // Recycle resets the handle while t still exists, so the idle handle keeps no pointers into
      // the freed transfer.
      Recycle(easy);
      return FailEarly(id, "the web transport could not start a transfer (libcurl)");
    }
    live_.push_back(std::move(t));
    return id;
  }

  void Abort(uint64_t id) override {
    // A request waits either in early_ or in live_, so both are searched. An id that Poll has
    // already reported is in neither, and the call does nothing.
    early_.erase(std::remove_if(early_.begin(), early_.end(), [id](const Web::Finished& f) { return f.id == id; }),
                 early_.end());
    auto it = std::find_if(live_.begin(), live_.end(), [id](const auto& t) { return t->id == id; });
    if (it == live_.end()) return;
    curl_multi_remove_handle(multi_, (*it)->easy);
    Recycle((*it)->easy);
    live_.erase(it);
  }

  void Poll(std::vector<Web::Finished>& out) override {
    // Requests that failed in Begin are reported here, so callers learn of every failure the same
    // way. This comes before the early return, which would otherwise hold them back when no
    // transfer runs.
    for (Web::Finished& f : early_) out.push_back(std::move(f));
    early_.clear();
    if (!multi_ || live_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // The message dies with curl_multi_remove_handle: take what it says first.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      auto it = std::find_if(live_.begin(), live_.end(), [easy](const auto& t) { return t->easy == easy; });
      if (it == live_.end()) continue;
      Transfer& t = **it;
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      Web::Finished f;
      f.id = t.id;
      // Stays 0 when no response arrived. An HTTP error such as 404 is still CURLE_OK, so it shows
      // only in the status and leaves the error empty.
      f.status = static_cast<int>(status);
      if (code != CURLE_OK) f.error = ErrorText(code, t);
      // The body and error text must be taken before live_.erase destroys t. A failed transfer
      // hands over whatever part of the body had arrived.
      f.body = std::move(t.body);
      curl_multi_remove_handle(multi_, easy);
      Recycle(easy);
      live_.erase(it);
      out.push_back(std::move(f));
    }
  }

 private:
  static void Configure(Transfer& t, const Web::Outgoing& r) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // time-outs must not raise signals in the game
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error.data());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, Web::kMaxRedirects);
    // Only the web: an address from a reply must not make the game read local files.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Web::kMaxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Vexadrome");
    // HTTPS checks the peer and the host name against the system certificates (curl's default).
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (r.post) {
      // Curl does not copy this data, so t.post must stay unchanged until the transfer ends. The
      // explicit size keeps a zero byte in the form from cutting it short.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.post.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.post.size()));
    }
  }

  static std::string ErrorText(CURLcode code, const Transfer& t) {
    if (code == CURLE_OPERATION_TIMEDOUT) return "timeout";
    // Tested before curl's own text: when OnBody refuses data, curl reports only a write error,
    // which would hide the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return TooLargeText();
    if (t.error[0] != '\0') return std::string(t.error.data());
    return curl_easy_strerror(code);
  }

  uint64_t FailEarly(uint64_t id, std::string text) {
    Web::Finished f;
    f.id = id;
    f.error = std::move(text);
    early_.push_back(std::move(f));
    return id;
  }

  // The handle must already be off the multi handle, or never have been added to it.
  void Recycle(CURL* easy) {
    if (idle_.size() >= kIdleHandles) {
      curl_easy_cleanup(easy);
      return;
    }
    // Drops every option of the last transfer. Configure sets the form fields only for a post, so
    // without this a plain request on a reused handle would send the old form.
    curl_easy_reset(easy);
    idle_.push_back(easy);
  }

  bool globalOk_ = false;
  CURLM* multi_ = nullptr;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Transfer>> live_;
  std::vector<CURL*> idle_;
  std::vector<Web::Finished> early_;
};

}  // namespace

std::unique_ptr<Web::Backend> MakeCurlBackend() { return std::make_unique<CurlBackend>(); }

}  // namespace engine::net_detail
