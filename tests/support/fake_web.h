// A scripted stand-in for the web transport, for game tests that must not touch the network:
// each reply is set up in advance for an address and arrives after a given number of web polls
// (one a frame once Web::Install is in place). Owns the scripts and a record of what was sent;
// the web module owns the fake itself once InstallFakeWeb() has handed it over.
// Lifetime: until the next Web::SetBackendForTest or Web::Shutdown; keep the reference no longer.
//   vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
//   web.Reply("http://scores.test/top", 200, "[]", 3);  // done in the third poll after the start
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/web.h"

namespace vxtest {

class FakeWeb : public engine::Web::Backend {
 public:
  struct Sent {
    bool post = false;
    std::string url;
    std::string body;  // the encoded form of a POST
  };

  // The next request for `url` (exact, query included; a trailing "*" matches any address that
  // begins with the rest) gets this reply `afterPolls` polls after it started (at least 1).
  FakeWeb& Reply(std::string url, int status, std::string body, int afterPolls = 1) {
    return Add(std::move(url), status, {}, std::vector<uint8_t>(body.begin(), body.end()), afterPolls, false);
  }
  FakeWeb& ReplyBytes(std::string url, int status, std::vector<uint8_t> body, int afterPolls = 1) {
    return Add(std::move(url), status, {}, std::move(body), afterPolls, false);
  }
  // The next request for `url` fails with this transport text ("timeout", "Could not resolve host").
  FakeWeb& Fail(std::string url, std::string error, int afterPolls = 1) {
    return Add(std::move(url), 0, std::move(error), {}, afterPolls, false);
  }
  // Every request for `url` gets this reply (scripts for one request are used first).
  FakeWeb& Serve(std::string url, int status, std::string body, int afterPolls = 1) {
    return Add(std::move(url), status, {}, std::vector<uint8_t>(body.begin(), body.end()), afterPolls, true);
  }

  // A request nobody scripted fails like a machine without network, unless it is to hang.
  bool hangUnscripted = false;

  const std::vector<Sent>& SentRequests() const { return sent_; }
  int Polls() const { return polls_; }
  int Pending() const { return static_cast<int>(pending_.size()); }
  int Aborted() const { return aborted_; }

  uint64_t Begin(const engine::Web::Outgoing& request) override {
    const uint64_t id = nextId_++;
    sent_.push_back({request.post, request.url, request.body});
    Pend p;
    p.id = id;
    if (const Script* s = Take(request.url)) {
      p.left = std::max(1, s->afterPolls);
      p.reply.status = s->status;
      p.reply.error = s->error;
      p.reply.body = s->body;
    } else if (hangUnscripted) {
      p.left = -1;
    } else {
      p.left = 1;
      p.reply.error = "Could not resolve host (no network in tests)";
    }
    pending_.push_back(std::move(p));
    return id;
  }

  void Abort(uint64_t id) override {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pend& p) { return p.id == id; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    ++aborted_;
  }

  void Poll(std::vector<engine::Web::Finished>& out) override {
    ++polls_;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->left > 0 && --it->left == 0) {
        it->reply.id = it->id;
        out.push_back(std::move(it->reply));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Script {
    std::string url;
    int status = 200;
    std::string error;
    std::vector<uint8_t> body;
    int afterPolls = 1;
    bool always = false;
  };
  struct Pend {
    uint64_t id = 0;
    int left = 1;  // polls until the reply; -1 never
    engine::Web::Finished reply;
  };

  FakeWeb& Add(std::string url, int status, std::string error, std::vector<uint8_t> body, int afterPolls, bool always) {
    scripts_.push_back({std::move(url), status, std::move(error), std::move(body), afterPolls, always});
    return *this;
  }

  static bool Matches(const std::string& pattern, const std::string& url) {
    if (!pattern.empty() && pattern.back() == '*')
      return url.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == url;
  }

  // One-off scripts first, in the order they were set up, then the standing ones.
  const Script* Take(const std::string& url) {
    for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
      if (!it->always && Matches(it->url, url)) {
        taken_ = std::move(*it);
        scripts_.erase(it);
        return &taken_;
      }
    }
    for (const Script& s : scripts_) {
      if (s.always && Matches(s.url, url)) return &s;
    }
    return nullptr;
  }

  std::vector<Script> scripts_;
  Script taken_;
  std::vector<Sent> sent_;
  std::vector<Pend> pending_;
  uint64_t nextId_ = 1;
  int polls_ = 0;
  int aborted_ = 0;
};

// Hands a fresh fake to the web module (aborting what ran) and returns it.
inline FakeWeb& InstallFakeWeb() {
  auto fake = std::make_unique<FakeWeb>();
  FakeWeb& ref = *fake;
  engine::Web::SetBackendForTest(std::move(fake));
  return ref;
}

}  // namespace vxtest
