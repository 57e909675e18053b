// A tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the web tests: canned replies by
// path, with the faults a real server shows — slow replies, replies that trickle in, dropped
// connections, redirects, bodies with no length. Owns its listening socket and one thread per
// connection; everything stops and joins in the destructor. Every reply closes the connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vxtest {

struct Canned {
  int status = 200;
  std::string body{};
  std::string contentType = "text/plain; charset=utf-8";
  std::string location{};    // a Location header (redirects)
  int delayMs = 0;           // wait this long before answering
  int trickleMs = 0;         // send the body one byte at a time, this far apart
  bool hangUp = false;       // close without answering
  bool noLength = false;     // no Content-Length: the body ends when the connection closes
  bool waitForGate = false;  // answer only once OpenGate() is called
};

class LocalServer {
 public:
  struct Seen {
    std::string method, target, contentType, body;
  };

  LocalServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 64);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LocalServer() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    acceptor_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mu_);
      workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // The reply for a path (the target without its query). Unknown paths get 404.
  void On(const std::string& path, Canned reply) {
    std::lock_guard<std::mutex> lock(mu_);
    replies_[path] = std::move(reply);
  }
  // Every connection from now on gets these bytes at once, before anything is read, and is
  // closed: what a client speaking the wrong protocol to a plain server sees first.
  void SpeakFirst(std::string bytes) {
    std::lock_guard<std::mutex> lock(mu_);
    speakFirst_ = std::move(bytes);
  }
  void OpenGate() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      gateOpen_ = true;
    }
    cv_.notify_all();
  }

  std::vector<Seen> Requests() {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }
  int Arrived() {
    std::lock_guard<std::mutex> lock(mu_);
    return static_cast<int>(seen_.size());
  }
  int MostAtOnce() {
    std::lock_guard<std::mutex> lock(mu_);
    return mostAtOnce_;
  }
  // Connections the server saw end from the client's side while it was still holding them.
  int ClientHangUps() {
    std::lock_guard<std::mutex> lock(mu_);
    return clientHangUps_;
  }

 private:
  void AcceptLoop() {
    for (;;) {
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;  // the listener was shut down
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) {
        close(fd);
        return;
      }
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  static bool ReadRequest(int fd, Seen& out) {
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
    }
    const std::string head = data.substr(0, headerEnd);
    const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    out.method = head.substr(0, sp1);
    out.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t length = 0;
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (size_t p = lower.find("\r\ncontent-length:"); p != std::string::npos) length = std::stoul(head.substr(p + 17));
    if (size_t p = lower.find("\r\ncontent-type:"); p != std::string::npos) {
      const size_t end = head.find("\r\n", p + 2);
      out.contentType = head.substr(p + 15, end - p - 15);
      out.contentType.erase(0, out.contentType.find_first_not_of(' '));
    }
    out.body = data.substr(headerEnd + 4);
    while (out.body.size() < length) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      out.body.append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  // Waits until `ready` or the server stops; false when the client went away meanwhile.
  template <class Ready>
  bool Hold(int fd, Ready ready) {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      if (stopping_ || ready()) return !stopping_;
      cv_.wait_for(lock, std::chrono::milliseconds(5));
      char probe;
      if (recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
        ++clientHangUps_;
        return false;
      }
    }
  }

  static bool SendAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      const ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  void Serve(int fd) {
    std::string greeting;
    {
      std::lock_guard<std::mutex> lock(mu_);
      greeting = speakFirst_;
    }
    if (!greeting.empty()) {
      SendAll(fd, greeting);
      shutdown(fd, SHUT_WR);
      close(fd);
      return;
    }
    Seen seen;
    if (!ReadRequest(fd, seen)) {
      close(fd);
      return;
    }
    Canned reply;
    {
      std::lock_guard<std::mutex> lock(mu_);
      seen_.push_back(seen);
      mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
      const std::string path = seen.target.substr(0, seen.target.find('?'));
      auto it = replies_.find(path);
      if (it != replies_.end()) {
        reply = it->second;
      } else {
        reply.status = 404;
        reply.body = "no such page";
      }
    }
    bool go = true;
    if (reply.delayMs > 0) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
      go = Hold(fd, [until] { return std::chrono::steady_clock::now() >= until; });
    }
    if (go && reply.waitForGate) go = Hold(fd, [this] { return gateOpen_; });
    if (go && !reply.hangUp) {
      std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nContent-Type: " + reply.contentType +
                         "\r\nConnection: close\r\n";
      if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
      if (!reply.noLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
      head += "\r\n";
      if (reply.trickleMs > 0) {
        bool ok = SendAll(fd, head);
        for (size_t i = 0; ok && i < reply.body.size(); ++i) {
          ok = SendAll(fd, reply.body.substr(i, 1));
          std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMs));
        }
      } else {
        SendAll(fd, head + reply.body);
      }
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      --atOnce_;
    }
    shutdown(fd, SHUT_WR);
    close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
  bool gateOpen_ = false;
  std::string speakFirst_;
  std::map<std::string, Canned> replies_;
  std::vector<Seen> seen_;
  std::vector<std::thread> workers_;
  int atOnce_ = 0;
  int mostAtOnce_ = 0;
  int clientHangUps_ = 0;
};

}  // namespace vxtest
