// Reads the drawn screen back for the recording without making the frame wait: each read goes
// into one of a few pixel-pack buffers (scaled first by a blit when the clip is smaller than the
// screen) and is collected a frame or two later, once its fence has passed.
// Owns its buffers, fences and the scaling target. Main thread, with the GL context current.
// Lifetime: the drawn run; made and destroyed while the context exists.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class GlFrameGrabber {
 public:
  GlFrameGrabber() = default;
  ~GlFrameGrabber();
  GlFrameGrabber(const GlFrameGrabber&) = delete;
  GlFrameGrabber& operator=(const GlFrameGrabber&) = delete;

  // After drawing, before the swap: starts reading the screen (screenW x screenH) scaled to
  // outW x outH, remembered with `tag`. False when every buffer is still in flight.
  bool Request(int screenW, int screenH, int outW, int outH, int64_t tag);
  // True when the oldest read in flight has finished (Collect would give it).
  bool OldestDone();
  // The oldest finished read, copied into `out` (null: thrown away) (outW x outH RGBA, rows bottom-up); its tag, or
  // -1 when none has finished. Never waits.
  int64_t Collect(uint8_t* out);
  // Forgets every read in flight (a stop, a lost context: names are dropped without deleting).
  void Drop(bool contextLost = false);
  int InFlight() const { return count_; }

 private:
  static constexpr int kBuffers = 3;
  struct Read {
    uint32_t buffer = 0;
    void* fence = nullptr;
    int64_t tag = -1;
    int width = 0, height = 0;
  };
  std::array<Read, kBuffers> reads_{};
  int first_ = 0, count_ = 0;
  uint32_t framebuffer_ = 0, colour_ = 0;
  int targetW_ = 0, targetH_ = 0;
};

}  // namespace engine
