// The desktop's recording service (wired by app/ on the drawn backend, windowed or offscreen):
// an MP4 per recording in recordings/ of the data folder, named by date and time
// ("vexadrome-20270103-214500.mp4"), 540 px wide at the screen's aspect (the screen's own size
// when narrower), 30 frames a second, with the game's own mix as its sound. The frame loop only
// starts pixel-buffer reads and copies finished ones and the mixed samples into the writer's room
// (mp4_writer.h); encoding and the disk are on the writer's thread. Pause and resume keep one
// file without the paused stretch. Ready once at start-up when the folder takes files; a write
// that fails stops the recording with one line and reports not ready. Metadata set after a clip
// is closed is written into it on a thread of its own. PlayLast opens the clip through
// Device::OpenUrl; the share dialog is an engine overlay and reports its upload after 1 s.
#pragma once

#include <functional>
#include <memory>

#include "engine/recording/recording_service.h"

namespace engine {

class GlFrameGrabber;

inline constexpr int kRecordingWidth = 540;
inline constexpr int kRecordingFps = 30;
inline constexpr double kShareUploadSeconds = 1.0;

// The clip's size for a screen: 540 px wide or the screen's width if less, the screen's aspect,
// both even (the encoder's colour planes are halved).
void RecordingSize(int screenW, int screenH, int* outW, int* outH);

struct DesktopRecordingStats {
  int64_t framesEncoded = 0;
  int64_t framesDropped = 0;  // no free slot: the encoder was behind
  int64_t picturesLate = 0;   // a frame still being drawn when its 30th of a second had passed
  int64_t samplesDropped = 0;
};

class DesktopRecording : public RecordingService {
 public:
  // Borrows the grabber (it must outlive the service) and reads the drawable size each frame.
  // `keptAfterSwap`: the screen keeps its picture through the swap (the offscreen driver's
  // single-buffered surface), so a frame is copied at the start of the next one, before that
  // draws; otherwise in the capture slot, before the swap. A copy of a frame whose drawing is
  // still queued waits for all of it on a software rasteriser; the copy of a finished one waits
  // for nothing.
  static std::unique_ptr<DesktopRecording> Make(GlFrameGrabber& grabber, std::function<void(int&, int&)> screenSize,
                                                bool keptAfterSwap);

  // The last closed clip ("" before the first), its length in seconds and what its writer counted.
  virtual const std::string& LastFile() const = 0;
  virtual double LastSeconds() const = 0;
  virtual DesktopRecordingStats LastStats() const = 0;
  // Frames dropped by the recording now running (reads and slots both).
  virtual int64_t FramesDroppedNow() const = 0;
};

}  // namespace engine
