// The one writer thread of a store. Callers hand it a write and wait; the thread commits in
// groups: a group holds every write waiting when it starts (at most kMaxGroup), in the order they
// were queued, and the next group starts as soon as one ends. One fsync then covers a whole
// group instead of each upload. Each write runs under its own savepoint, so a write that fails
// fails only its caller; a commit that fails fails every caller of the group.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace vxserver {

// What the queue needs of a backend: its write connection, used by the writer thread alone.
class WriteConnection {
 public:
  virtual ~WriteConnection() = default;
  // Opens the group's transaction (reconnecting first when the connection was lost).
  virtual void Begin() = 0;
  // Fixed text both SQL dialects share: SAVEPOINT, RELEASE, ROLLBACK TO, COMMIT, ROLLBACK.
  virtual void Exec(const char* sql) = 0;
};

class WriteQueue {
 public:
  static constexpr size_t kMaxGroup = 256;

  // Starts the writer thread; `connection` must outlive the queue.
  explicit WriteQueue(WriteConnection& connection);
  // Commits what is queued, then joins the writer.
  ~WriteQueue();
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  // Runs `write` on the writer thread inside the next group's transaction and returns once that
  // group is committed. Rethrows what the write threw (its savepoint then rolled back, the rest
  // of the group unharmed); throws StoreError when the group's commit failed or the queue is
  // closed. `write` must not call Run itself.
  template <class F>
  void Run(F&& write) {
    Job job;
    job.context = &write;
    job.call = [](void* w) { (*static_cast<std::remove_reference_t<F>*>(w))(); };
    Wait(job);
  }

  // Commits what is queued and joins the writer; later writes throw StoreError.
  void Close();

  // Writes queued and not yet taken into a group.
  size_t Waiting() const;
  // True once Close has begun.
  bool Closing() const;
  // At most this many writes a group (1 commits each write alone); for measurements.
  void SetMaxGroup(size_t n);
  int64_t Groups() const { return groups_.load(); }
  int64_t Writes() const { return writes_.load(); }

 private:
  struct Job {
    void* context = nullptr;
    void (*call)(void*) = nullptr;
    std::exception_ptr error;
    // Each caller waits on its own: a group's end wakes each of its callers once, nobody else.
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
  };

  void Wait(Job& job);
  void Loop();
  void RunGroup(const std::vector<Job*>& group);

  WriteConnection& connection_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job*> queue_;
  bool closing_ = false;
  size_t maxGroup_ = kMaxGroup;
  std::atomic<int64_t> groups_{0};
  std::atomic<int64_t> writes_{0};
  std::thread thread_;
};

}  // namespace vxserver
