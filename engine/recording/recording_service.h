// Gameplay video recording as the game sees it: start, pause, resume and stop one recording at a
// time, a thumbnail of the last frame, the last clip played or shared, metadata for the file, and
// two events (ready for recording, upload completed). One service per process: the desktop's
// video writer when the drawn backend installs it (desktop_recording.h), else one that is never
// ready (headless draws nothing, so it records nothing); tests install the scripted double
// (scripted_recording.h). Events reach the listeners in phase 2 of a later frame than their
// cause, never inside the call; timers run on unscaled time.
// Owns the service, its listeners and the queue of undelivered events.
// Lifetime: process-wide, main thread only; Reset() goes back to the never-ready service.
#pragma once

#include "engine/core/internal/later_frame_events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;
class Picture;

struct RecordingEvents {
  std::function<void(bool ready)> readyForRecording;
  std::function<void(int videoNumber)> uploadCompleted;
};

class RecordingService {
 public:
  virtual ~RecordingService();

  // The process's service; the never-ready one when none was installed.
  static RecordingService& Get();
  // Replaces the service (the desktop writer, or a test's double, before its first frame); the
  // old one stops its recording first. Listeners stay connected.
  static void Install(std::unique_ptr<RecordingService> service);
  // The never-ready service, no listeners, nothing queued.
  static void Reset();
  // Phase 2: the service's timers, then the events of earlier frames, in order.
  static void Tick();
  // Connects the listeners (one set: the game's one recorder). Replaces the earlier set; the
  // last ready event already delivered is heard again, a frame later.
  static void Listen(RecordingEvents events);

  // Pause and resume act only while recording; IsRecording stays true while paused.
  virtual void Start() {}
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void Stop() {}
  virtual bool IsRecording() const { return false; }
  virtual bool IsPaused() const { return false; }
  // Scales the last recorded frame into the thumbnail target, a plain picture (other kinds are
  // refused with one line and clear the target).
  virtual void TakeThumbnail() {}
  void SetThumbnailTarget(std::shared_ptr<Texture> picture);
  const std::shared_ptr<Picture>& ThumbnailTarget() const { return thumbnail_; }
  // Opens the last finished clip in the system's player.
  virtual void PlayLast() {}
  // A value written into the clip's file ("name", "score").
  virtual void SetMetadata(const std::string& name, const std::string& value) { (void)name, (void)value; }
  virtual void ShowShareDialog() {}

  // After the drawing of a frame (the capture slot), for services that read the screen.
  virtual void Capture() {}
  // The process is ending: a recording is closed so the file plays to its end.
  virtual void Shutdown() {}

 protected:
  RecordingService();
  virtual void Advance() {}
  void QueueReady(bool ready);
  void QueueUploadCompleted(int videoNumber);

 private:
  struct Queued {
    bool upload = false;
    int value = 0;
  };
  LaterFrameEvents<Queued> queue_;
  std::shared_ptr<Picture> thumbnail_;
};

}  // namespace engine
