// The desktop's recording service: pixel-buffer reads on the frame loop, the writer's thread for
// the file, the share overlay and the metadata rewrite.
#include "engine/recording/desktop_recording.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/recording/internal/mp4_writer.h"
#include "engine/recording/internal/share_overlay.h"
#include "engine/render/gl/gl_frame_grabber.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A clip of a few minutes takes tens of megabytes; below this the folder counts as full.
constexpr uint64_t kMinFreeBytes = 64ull << 20;

// The folder takes files: it exists or can be made, a file can be written there, and there is room.
bool FolderTakesFiles(const std::string& dir, std::string* why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string probe = dir + "/.probe";
  {
    std::ofstream f(probe, std::ios::binary | std::ios::trunc);
    if (!f || !(f << "ok") || !f.flush()) {
      *why = "cannot write in " + dir;
      std::remove(probe.c_str());
      return false;
    }
  }
  std::remove(probe.c_str());
  struct statvfs st {};
  if (statvfs(dir.c_str(), &st) == 0 && static_cast<uint64_t>(st.f_bavail) * st.f_frsize < kMinFreeBytes) {
    *why = "no room left in " + dir;
    return false;
  }
  return true;
}

std::string ClipName(const std::string& dir) {
  const DateTime t = Device::Now();
  char stem[64];
  std::snprintf(stem, sizeof stem, "vexadrome-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string path = dir + "/" + stem + ".mp4";
  for (int n = 2; fs::exists(path); ++n) path = dir + "/" + stem + "-" + std::to_string(n) + ".mp4";
  return path;
}

// Nearest-pixel scaling of a clip's picture (rows top first) into a picture (row 0 at the bottom).
void ScaleInto(const uint8_t* src, int sw, int sh, Picture& to) {
  const int tw = to.Width(), th = to.Height();
  uint8_t* dst = to.MutablePixels();
  for (int y = 0; y < th; ++y) {
    const int sy = std::min(sh - 1, (th - 1 - y) * sh / th);
    for (int x = 0; x < tw; ++x) {
      const int sx = std::min(sw - 1, x * sw / tw);
      const uint8_t* p = src + (static_cast<size_t>(sy) * sw + sx) * 4;
      uint8_t* q = dst + (static_cast<size_t>(y) * tw + x) * 4;
      q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
    }
  }
}

class Desktop final : public DesktopRecording {
 public:
  Desktop(GlFrameGrabber& grabber, std::function<void(int&, int&)> screenSize, bool keptAfterSwap)
      : grabber_(grabber),
        screenSize_(std::move(screenSize)),
        dir_(Device::DataDir() + "/recordings"),
        keptAfterSwap_(keptAfterSwap) {
    std::string why;
    ready_ = FolderTakesFiles(dir_, &why);
    if (!ready_) Log("REC", "recording is off: " + why, LogLevel::Warn);
    QueueReady(ready_);
    closing_.reserve(4);
  }
  ~Desktop() override { Shutdown(); }

  void Start() override {
    if (writer_ || !ready_) return;
    int sw = 0, sh = 0;
    screenSize_(sw, sh);
    if (sw < 2 || sh < 2) return;
    Mp4Options o;
    o.path = ClipName(dir_);
    RecordingSize(sw, sh, &o.width, &o.height);
    o.fps = kRecordingFps;
    o.sampleRate = Audio::kSampleRate;
    o.metadata = metadata_;
    writer_ = std::make_unique<Mp4Writer>();
    writer_->Open(o);
    paused_ = false;
    clock_ = 0;
    nextIndex_ = 0;
    readsDropped_ = 0;
    Audio::SetTap([this](const float* samples, size_t frames) {
      if (writer_ && !paused_) writer_->AddAudio(samples, frames);
    });
    Log("REC", "recording to " + o.path);
  }

  void Pause() override {
    if (writer_) paused_ = true;
  }
  void Resume() override { paused_ = false; }

  void Stop() override {
    if (!writer_) return;
    // What is still being read back is let go: a frame or two at the very end.
    grabber_.Drop();
    pendingIndex_ = -1;
    Audio::SetTap(nullptr);
    writer_->NoteLatePictures(readsDropped_);
    writer_->Finish();
    closing_.push_back(std::move(writer_));
    paused_ = false;
  }

  bool IsRecording() const override { return writer_ != nullptr; }
  bool IsPaused() const override { return writer_ && paused_; }

  void Capture() override {
    if (!writer_ || paused_) return;
    // This frame shows the recording's clock at its start; a 30th of a second newly reached
    // gets this picture.
    const int64_t index = static_cast<int64_t>(std::floor(clock_ * kRecordingFps + 1e-6));
    clock_ += Time::UnscaledDeltaTime();
    if (!keptAfterSwap_) {
      if (index >= nextIndex_) Request(index);
      nextIndex_ = std::max(nextIndex_, index + 1);
      return;
    }
    // The screen keeps this frame through the swap: it is copied at a later frame's start, once
    // its drawing is finished. Until then each newer frame takes its place (a picture at most a
    // frame or two late); a 30th of a second that passes without one is dropped.
    if (index >= nextIndex_) {
      if (pendingIndex_ >= 0) ++readsDropped_;
      pendingIndex_ = index;
      nextIndex_ = index + 1;
    }
    if (pendingIndex_ >= 0) grabber_.FrameDrawn();
  }

  void TakeThumbnail() override {
    const std::shared_ptr<Picture>& target = ThumbnailTarget();
    if (!target) {
      Log("REC", "a thumbnail needs a target picture", LogLevel::Warn);
      return;
    }
    if (writer_ && writer_->FramesEncoded() > 0) {
      std::lock_guard<std::mutex> lock(writer_->LatestLock());
      ScaleInto(writer_->LatestPicture().data(), writer_->Options().width, writer_->Options().height, *target);
    } else if (!lastPicture_.empty()) {
      ScaleInto(lastPicture_.data(), lastW_, lastH_, *target);
    } else {
      Log("REC", "no recorded frame for a thumbnail yet");
    }
  }

  void PlayLast() override {
    if (lastFile_.empty()) {
      Log("REC", "no finished recording to play");
      return;
    }
    Device::OpenUrl("file://" + fs::absolute(lastFile_).string());
  }

  void SetMetadata(const std::string& name, const std::string& value) override {
    metadata_[name] = value;
    if (!lastFile_.empty()) metadataDirty_ = true;
  }

  void ShowShareDialog() override {
    if (!closing_.empty()) {
      shareWhenClosed_ = true;  // the clip just stopped: shown once its file is whole
      return;
    }
    if (lastFile_.empty()) {
      Log("REC", "no finished recording to share");
      return;
    }
    std::shared_ptr<Picture> first;
    if (!firstPicture_.empty()) {
      first = Picture::Create(lastW_, lastH_);
      ScaleInto(firstPicture_.data(), lastW_, lastH_, *first);
    }
    overlay_.Open(first, lastSeconds_, lastFile_);
    uploadDue_ = Time::UnscaledTimeSinceStart() + kShareUploadSeconds;
  }

  void Shutdown() override {
    Stop();
    shareWhenClosed_ = false;
    for (auto& w : closing_) w->Join();
    Advance();
    if (metadataWorker_.joinable()) metadataWorker_.join();
    overlay_.Close();
  }

  const std::string& LastFile() const override { return lastFile_; }
  double LastSeconds() const override { return lastSeconds_; }
  DesktopRecordingStats LastStats() const override { return lastStats_; }
  int64_t FramesDroppedNow() const override { return writer_ ? writer_->FramesDropped() + readsDropped_ : 0; }

 protected:
  void Advance() override {
    // Reads move on here, before this frame draws anything: a read while a frame's drawing is
    // still queued would wait for all of it on a software rasteriser.
    if (writer_) {
      if (pendingIndex_ >= 0 && grabber_.DrawnFinished()) {
        // The frame is drawn and nothing newer is queued: a read of the screen as it is waits for
        // nothing. A screen wider than the clip is scaled by a copy first, which may wait.
        int sw = 0, sh = 0;
        screenSize_(sw, sh);
        const Mp4Options& o = writer_->Options();
        if (sw == o.width && sh == o.height) {
          if (!grabber_.RequestScreen(sw, sh, pendingIndex_)) ++readsDropped_;
        } else {
          Request(pendingIndex_);
        }
        pendingIndex_ = -1;
      }
      while (grabber_.OldestDone()) {
        uint8_t* slot = writer_->BeginFrame();  // null: the encoder is behind, the frame is dropped
        const int64_t index = grabber_.Collect(slot);
        if (slot) writer_->CommitFrame(index);
      }
    }
    if (writer_ && writer_->Failed()) Stop();  // Close says why, once the writer has ended
    for (auto& w : closing_) {
      if (w->Done()) Close(*w);
    }
    std::erase_if(closing_, [](const std::unique_ptr<Mp4Writer>& w) { return w->Done(); });
    if (shareWhenClosed_ && closing_.empty()) {
      shareWhenClosed_ = false;
      ShowShareDialog();
    }
    if (uploadDue_ >= 0 && Time::UnscaledTimeSinceStart() + 1e-9 >= uploadDue_) {
      uploadDue_ = -1;
      QueueUploadCompleted(++uploads_);
    }
    if (!metadataBusy_.load() && !metadataError_.empty()) {
      Log("REC", metadataError_, LogLevel::Warn);
      metadataError_.clear();
    }
    if (metadataDirty_ && !metadataBusy_.load() && !lastFile_.empty()) {
      metadataDirty_ = false;
      if (metadataWorker_.joinable()) metadataWorker_.join();
      metadataBusy_ = true;
      metadataWorker_ = std::thread([this, path = lastFile_, values = metadata_] {
        std::string error;
        if (!RewriteMp4Metadata(path, values, &error)) metadataError_ = error;
        metadataBusy_ = false;
      });
    }
  }

 private:
  void Request(int64_t index) {
    int sw = 0, sh = 0, ow = 0, oh = 0;
    screenSize_(sw, sh);
    RecordingSize(sw, sh, &ow, &oh);
    const Mp4Options& o = writer_->Options();
    // Every read still in flight, or the window changed size: this picture is dropped.
    if (ow != o.width || oh != o.height || !grabber_.Request(sw, sh, ow, oh, index)) ++readsDropped_;
  }

  void Close(Mp4Writer& w) {
    w.Join();
    const Mp4Options& o = w.Options();
    if (w.Failed()) {
      // The writer cut the file back to its last whole part, or removed it.
      Log("REC", "the recording stopped: " + w.Error(), LogLevel::Warn);
      std::string why;
      ready_ = FolderTakesFiles(dir_, &why);
      if (!ready_) QueueReady(false);
      if (!fs::exists(o.path)) return;
    }
    lastFile_ = o.path;
    lastW_ = o.width;
    lastH_ = o.height;
    lastStats_ = {w.FramesEncoded(), w.FramesDropped(), w.LatePictures(), w.SamplesDropped()};
    lastSeconds_ = static_cast<double>(w.FramesWritten()) / o.fps;
    firstPicture_ = w.FirstPicture();
    lastPicture_ = w.LatestPicture();
    char line[160];
    std::snprintf(line, sizeof line, " (%.1f s, %lld frames dropped)", lastSeconds_,
                  static_cast<long long>(lastStats_.framesDropped + lastStats_.picturesLate));
    Log("REC", "recording written: " + o.path + line);
  }

  GlFrameGrabber& grabber_;
  std::function<void(int&, int&)> screenSize_;
  std::string dir_;
  bool keptAfterSwap_ = false;
  int64_t pendingIndex_ = -1;
  bool ready_ = false, paused_ = false;
  std::unique_ptr<Mp4Writer> writer_;
  std::vector<std::unique_ptr<Mp4Writer>> closing_;
  double clock_ = 0;
  int64_t nextIndex_ = 0, readsDropped_ = 0;
  std::map<std::string, std::string> metadata_;
  bool metadataDirty_ = false;
  std::atomic<bool> metadataBusy_{false};
  std::thread metadataWorker_;
  std::string metadataError_;
  std::string lastFile_;
  double lastSeconds_ = 0;
  int lastW_ = 0, lastH_ = 0;
  DesktopRecordingStats lastStats_;
  std::vector<uint8_t> firstPicture_, lastPicture_;
  ShareOverlay overlay_;
  bool shareWhenClosed_ = false;
  double uploadDue_ = -1;
  int uploads_ = 0;
};

}  // namespace

void RecordingSize(int screenW, int screenH, int* outW, int* outH) {
  int w = std::min(kRecordingWidth, std::max(2, screenW));
  w &= ~1;
  int h = static_cast<int>(std::lround(static_cast<double>(w) * screenH / std::max(1, screenW)));
  h = std::max(2, h & ~1);
  *outW = w;
  *outH = h;
}

std::unique_ptr<DesktopRecording> DesktopRecording::Make(GlFrameGrabber& grabber,
                                                         std::function<void(int&, int&)> screenSize,
                                                         bool keptAfterSwap) {
  return std::make_unique<Desktop>(grabber, std::move(screenSize), keptAfterSwap);
}

}  // namespace engine
