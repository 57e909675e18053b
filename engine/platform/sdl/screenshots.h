// Screenshots at set unscaled times (--screenshot SECONDS:FILE.png, repeatable): read from the
// drawn frame in the capture hook (after render, before the swap) and written as PNG by one
// worker thread, so the frame loop never waits on encoding or the disk.
// Owns the schedule, the worker and the pixels in flight; borrows the renderer.
// Lifetime: the run; Finish() (or the destructor) waits for the writes and reports shots that
// the run ended before.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class GlRenderer;

struct ScreenshotRequest {
  double seconds = 0;
  std::string file;
};

class Screenshots {
 public:
  Screenshots(GlRenderer& renderer, std::vector<ScreenshotRequest> requests);
  ~Screenshots();
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  // In the capture hook: takes every shot whose time is reached by the end of this frame.
  void Capture(int width, int height);
  // Waits for every write; one line per shot never taken. False when a file failed.
  bool Finish();
  bool Pending() const { return next_ < requests_.size(); }

 private:
  void Work();

  GlRenderer& renderer_;
  std::vector<ScreenshotRequest> requests_;  // sorted by time
  size_t next_ = 0;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, Picture>> queue_;
  bool stopping_ = false;
  bool failed_ = false;
  std::vector<std::string> written_, unwritten_;  // by the worker, read after it stops
  bool finished_ = false;
};

}  // namespace engine
