// Screenshot capture and writing.
#include "engine/platform/sdl/screenshots.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

// Takes pictures of the drawn frame at requested times and saves them from a second thread.
// Capture reads the pixels on the calling thread and queues them, Work encodes and writes them,
// and Finish joins the worker before it reports. The mutex guards the queue, the stop flag and the
// two result lists, while the schedule position and the failure flag stay with the calling thread.
// The worker starts in the constructor's body, when the members it uses exist.
Screenshots::Screenshots(GlRenderer& renderer, std::vector<ScreenshotRequest> requests)
    : renderer_(renderer), requests_(std::move(requests)) {
  std::stable_sort(requests_.begin(), requests_.end(),
                   [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
  if (!requests_.empty()) worker_ = std::thread([this] { Work(); });
}

Screenshots::~Screenshots() { Finish(); }

void Screenshots::Capture(int width, int height) {
  if (next_ >= requests_.size() || width <= 0 || height <= 0) return;
  // The same rule as periodic dumps: due when the frame's end reaches the time.
  const double end = Time::UnscaledTimeSinceStart() + Time::UnscaledDeltaTime();
  // A loop, since several requests can fall due in one frame; each then gets its own copy of the
  // same picture. The small margin absorbs rounding in the summed time.
  while (next_ < requests_.size() && end + 1e-9 >= requests_[next_].seconds) {
    Picture shot(width, height);
    if (!renderer_.ReadScreen(0, 0, width, height, shot.MutablePixels())) {
      Log("APP", "screenshot " + requests_[next_].file + ": the frame cannot be read", LogLevel::Error);
      failed_ = true;
    } else {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.emplace_back(requests_[next_].file, std::move(shot));
      wake_.notify_one();
    }
    // Moves on after a failed read too, so that shot is not tried again in later frames.
    ++next_;
  }
}

void Screenshots::Work() {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    auto item = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // Screenshots are opaque pictures of the screen, whatever alpha the framebuffer kept.
    uint8_t* p = item.second.MutablePixels();
    for (size_t i = 3; i < static_cast<size_t>(item.second.Width() * item.second.Height() * 4); i += 4) p[i] = 255;
    // Encoded and written here, logged on the main thread (Finish).
    const std::vector<uint8_t> png = item.second.EncodePng();
    std::ofstream file(item.first, std::ios::binary | std::ios::trunc);
    const bool ok =
        !png.empty() && file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    lock.lock();
    (ok ? written_ : unwritten_).push_back(item.first);
  }
}

bool Screenshots::Finish() {
  // The destructor calls this again after an explicit Finish; the flag keeps the reports from
  // being logged twice.
  if (finished_) return !failed_;
  finished_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_one();
  }
  if (worker_.joinable()) worker_.join();
  // The worker has been joined, so its lists can be read without the lock.
  for (const std::string& f : written_) Log("APP", "screenshot written: " + f, LogLevel::Debug);
  for (const std::string& f : unwritten_) Log("APP", "cannot write the screenshot " + f, LogLevel::Error);
  if (!unwritten_.empty()) failed_ = true;
  for (size_t i = next_; i < requests_.size(); ++i) {
    char at[32];
    std::snprintf(at, sizeof at, "%g", requests_[i].seconds);
    Log("APP", "screenshot " + requests_[i].file + " at " + at + " s not taken: the run ended first", LogLevel::Warn);
  }
  return !failed_;
}

}  // namespace engine
