// Frame-spread routines: C++20 coroutines owned by a component.
//   engine::Routine Loader::Fetch() { co_await engine::WaitSeconds(1); ... }
//   StartRoutine(Fetch());
// A routine runs at once up to its first co_await. WaitSeconds resumes in the first routine phase
// where game time has reached the mark (<= 0: the next frame), WaitFrame in the next frame's,
// WaitFor(x) once x.IsDone(). A routine stops when its object becomes inactive in hierarchy or is
// destroyed, or its component is destroyed (not when the component is disabled); stopping
// destroys the coroutine frame and so releases what its locals own.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;

// Anything a routine can wait on (web requests implement it).
class Waitable {
 public:
  virtual ~Waitable() = default;
  virtual bool IsDone() const = 0;
};

class Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Seconds, Frame, Waitable };
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t wakeFrame = 0;
    const Waitable* waitable = nullptr;

    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(CoHandle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  CoHandle Release() {
    CoHandle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  CoHandle handle_{};
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFor {
  const Waitable& target;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitFor WaitRequest(const Waitable& request) { return WaitFor{request}; }

// A flag a routine holds up while it waits ("a fetch is out"), put down however the routine ends:
// finished, returned early, or stopped with its object.
class FlagWhileRunning {
 public:
  explicit FlagWhileRunning(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagWhileRunning() { flag_ = false; }
  FlagWhileRunning(const FlagWhileRunning&) = delete;
  FlagWhileRunning& operator=(const FlagWhileRunning&) = delete;

 private:
  bool& flag_;
};

// The process's running routines, in start order.
class Routines {
 public:
  static Routines& Get();

  uint32_t Start(Component& owner, Routine routine);
  void Stop(Component& owner, uint32_t id);
  void StopAll(Component& owner);
  // Routine phase: resume every due routine in start order.
  void Resume(double now, int64_t frame);
  size_t RunningCount() const;
  void Clear();

 private:
  struct Entry {
    uint32_t id = 0;
    Routine::CoHandle handle{};
    Handle<Component> owner;
    bool stopped = false;
    bool running = false;
  };
  void RunOnce(size_t index);
  void Kill(Entry& e);
  void Release(Entry& e);
  bool Due(const Entry& e, double now, int64_t frame) const;
  void Compact();

  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
  int resuming_ = 0;
  bool needsCompaction_ = false;
};

}  // namespace engine
