// The writer thread's loop: take what waits, run it in one transaction with a savepoint per
// write, commit, wake the callers.
#include "vxserver/write_queue.h"

#include <pthread.h>

#include <algorithm>

#include "vxserver/store.h"

namespace vxserver {

namespace {

// Errors while undoing are not the caller's error: the first failure is what it is told.
void Quietly(WriteConnection& c, const char* sql) {
  try {
    c.Exec(sql);
  } catch (...) {
  }
}

}  // namespace

WriteQueue::WriteQueue(WriteConnection& connection) : connection_(connection) {
  thread_ = std::thread([this] {
    // Named for top and perf: the one thread every write of the process waits for.
    pthread_setname_np(pthread_self(), "vx-writer");
    Loop();
  });
}

WriteQueue::~WriteQueue() { Close(); }

void WriteQueue::Close() {
  {
    std::lock_guard lock(lock_);
    closing_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

size_t WriteQueue::Waiting() const {
  std::lock_guard lock(lock_);
  return queue_.size();
}

bool WriteQueue::Closing() const {
  std::lock_guard lock(lock_);
  return closing_;
}

void WriteQueue::SetMaxGroup(size_t n) {
  std::lock_guard lock(lock_);
  maxGroup_ = std::max<size_t>(1, std::min(n, kMaxGroup));
}

void WriteQueue::Wait(Job& job) {
  {
    std::lock_guard lock(lock_);
    if (closing_) throw StoreError("the store is closed");
    queue_.push_back(&job);
  }
  wake_.notify_one();
  {
    std::unique_lock lock(job.lock);
    job.wake.wait(lock, [&job] { return job.done; });
  }
  if (job.error) std::rethrow_exception(job.error);
}

void WriteQueue::Loop() {
  std::vector<Job*> group;
  group.reserve(kMaxGroup);
  for (;;) {
    {
      std::unique_lock lock(lock_);
      wake_.wait(lock, [this] { return !queue_.empty() || closing_; });
      // Closing drains the queue first: every write handed in is committed or failed.
      if (queue_.empty()) return;
      size_t n = std::min(queue_.size(), maxGroup_);
      group.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    RunGroup(group);
    groups_.fetch_add(1, std::memory_order_relaxed);
    writes_.fetch_add(static_cast<int64_t>(group.size()), std::memory_order_relaxed);
    // A caller may return (and its job go) as soon as it sees done: notify under the lock.
    for (Job* job : group) {
      std::lock_guard lock(job->lock);
      job->done = true;
      job->wake.notify_one();
    }
  }
}

void WriteQueue::RunGroup(const std::vector<Job*>& group) {
  auto failAll = [&](const std::exception_ptr& error) {
    for (Job* job : group) {
      if (!job->error) job->error = error;
    }
  };
  try {
    connection_.Begin();
  } catch (...) {
    failAll(std::current_exception());
    return;
  }
  // Set when a write's savepoint cannot be undone: the transaction itself is gone, so nothing
  // of the group may be reported as stored.
  std::exception_ptr broken;
  for (Job* job : group) {
    try {
      connection_.Exec("SAVEPOINT w");
    } catch (...) {
      broken = std::current_exception();
      break;
    }
    try {
      job->call(job->context);
      connection_.Exec("RELEASE SAVEPOINT w");
    } catch (...) {
      job->error = std::current_exception();
      try {
        connection_.Exec("ROLLBACK TO SAVEPOINT w");
        connection_.Exec("RELEASE SAVEPOINT w");
      } catch (...) {
        broken = std::current_exception();
        break;
      }
    }
  }
  if (!broken) {
    try {
      connection_.Exec("COMMIT");
      return;
    } catch (...) {
      broken = std::current_exception();
    }
  }
  Quietly(connection_, "ROLLBACK");
  // The writes that had succeeded are undone with the rest: their callers get the group's error.
  failAll(broken);
}

}  // namespace vxserver
