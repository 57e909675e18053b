// The recording service's shared part: the process's one service, its listeners, the thumbnail
// target and the event queue that holds every event until a later frame's service phase.
#include "engine/recording/recording_service.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Headless and tests without a double: nothing is drawn, so nothing can be recorded.
class NeverReadyRecording final : public RecordingService {};

struct State {
  std::unique_ptr<RecordingService> service;
  RecordingEvents listeners;
  int lastReady = -1;  // the last ready event delivered (-1: none yet)
};
State& S() {
  static State s;
  return s;
}

}  // namespace

RecordingService::RecordingService() = default;
RecordingService::~RecordingService() = default;

RecordingService& RecordingService::Get() {
  if (!S().service) S().service = std::make_unique<NeverReadyRecording>();
  return *S().service;
}

void RecordingService::Install(std::unique_ptr<RecordingService> service) {
  if (S().service) S().service->Shutdown();
  S().service = std::move(service);
}

void RecordingService::Reset() {
  Install(nullptr);
  S().listeners = {};
  S().lastReady = -1;
}

void RecordingService::Listen(RecordingEvents events) {
  S().listeners = std::move(events);
  // A listener that comes after the service said whether it is ready hears it again.
  if (S().lastReady >= 0) Get().QueueReady(S().lastReady == 1);
}

void RecordingService::Tick() {
  RecordingService& service = Get();
  service.Advance();
  // Only events of earlier frames; a listener's call may queue more for a later frame.
  service.queue_.DeliverDue([](const Queued& q) {
    const RecordingEvents& l = S().listeners;
    if (q.upload) {
      if (l.uploadCompleted) l.uploadCompleted(q.value);
    } else {
      S().lastReady = q.value;
      if (l.readyForRecording) l.readyForRecording(q.value != 0);
    }
  });
}

void RecordingService::QueueReady(bool ready) { queue_.Push({false, ready ? 1 : 0}); }
void RecordingService::QueueUploadCompleted(int videoNumber) { queue_.Push({true, videoNumber}); }

void RecordingService::SetThumbnailTarget(std::shared_ptr<Texture> picture) {
  if (picture && picture->GetKind() == Texture::Kind::Picture) {
    thumbnail_ = std::static_pointer_cast<Picture>(std::move(picture));
    return;
  }
  if (picture) Log("REC", "a thumbnail target must be a plain picture; the target is cleared", LogLevel::Warn);
  thumbnail_.reset();
}

}  // namespace engine
