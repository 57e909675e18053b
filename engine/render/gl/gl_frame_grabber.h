// Reads the drawn screen back for the recording without making the frame wait. A read goes in
// three steps, each started only once the step before has finished on the GPU (its fence has
// passed), so no call ever waits for drawing: the screen is copied (scaled when the clip is
// smaller, and turned so its rows come top first) into a target of the read's own, a frame later that target is read into a pixel-pack
// buffer, and once that has landed the buffer is mapped and copied out. A software rasteriser
// (Mesa's llvmpipe) draws a frame while the loop sleeps; reading the screen straight away would
// wait for all of it.
// Owns its targets, buffers and fences. Main thread, with the GL context current.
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

  // After a frame's drawing was issued: a fence behind it, replacing the last one. DrawnFinished
  // says when the GPU is done with that frame; a copy started then waits for nothing.
  void FrameDrawn();
  bool DrawnFinished() const;

  // Copies the screen (screenW x screenH) scaled to outW x outH
  // for a read remembered with `tag`. False when every read is still in flight.
  bool Request(int screenW, int screenH, int outW, int outH, int64_t tag);
  // Reads the screen as it is (screen-sized, no copy first) into a pixel-pack buffer. For a
  // frame whose drawing has finished (DrawnFinished) while nothing newer is queued: then the
  // read waits for nothing even on a software rasteriser. False when every read is in flight.
  bool RequestScreen(int width, int height, int64_t tag);
  // Moves the reads in flight on where the GPU has finished their last step; true when the
  // oldest has landed (Collect would give it).
  bool OldestDone();
  // The oldest landed read, copied into `out` (outW x outH RGBA, rows top first; null: thrown
  // away); its tag, or -1 when none has landed. Never waits.
  int64_t Collect(uint8_t* out);
  // Forgets every read in flight; with `contextLost`, names are dropped without deleting.
  void Drop(bool contextLost = false);
  int InFlight() const { return count_; }

 private:
  static constexpr int kReads = 4;
  enum class Stage { Free, Copied, Reading };
  struct Read {
    uint32_t framebuffer = 0, colour = 0, buffer = 0;
    void* fence = nullptr;
    Stage stage = Stage::Free;
    int64_t tag = -1;
    int width = 0, height = 0;
    bool bottomUp = false;  // read straight from the screen: turned over as it is copied out
  };
  Read* Take(int width, int height);
  bool Passed(const Read& r) const;
  std::array<Read, kReads> reads_{};
  int first_ = 0, count_ = 0;
  void* drawn_ = nullptr;
};

}  // namespace engine
