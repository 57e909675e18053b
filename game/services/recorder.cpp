// Recorder: the flags from the service's events, and the calls made only while recording is possible.
#include "game/services/recorder.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/recording/recording_service.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::RecordingService;

void Recorder::Awake() { Instance = this; }

void Recorder::Start() {
  const engine::Handle<Recorder> self = engine::HandleOf(this);
  engine::RecordingEvents events;
  events.readyForRecording = [self](bool ready) {
    Recorder* r = self.Get();
    if (!r) return;
    r->isEnable = ready;
    if (r->onEnableChanged) r->onEnableChanged(ready);
  };
  events.uploadCompleted = [self](int) {
    if (Recorder* r = self.Get()) r->isAvailableVideo = false;
  };
  RecordingService::Listen(std::move(events));
}

void Recorder::OnDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  RecordingService::Listen({});
}

bool Recorder::StartRecord() {
  if (!isEnable) return false;
  RecordingService::Get().Start();
  isAvailableVideo = true;
  return true;
}

bool Recorder::PauseRecord() {
  RecordingService& s = RecordingService::Get();
  if (!isEnable || !s.IsRecording() || s.IsPaused()) return false;
  s.Pause();
  return true;
}

bool Recorder::ResumeRecord() {
  RecordingService& s = RecordingService::Get();
  if (!isEnable || !s.IsPaused()) return false;
  s.Resume();
  return true;
}

bool Recorder::StopRecord() {
  RecordingService& s = RecordingService::Get();
  if (!isEnable || !s.IsRecording()) return false;
  s.Stop();
  return true;
}

bool Recorder::TakeThumbnail() {
  if (!isEnable) return false;
  RecordingService::Get().TakeThumbnail();
  return true;
}

bool Recorder::PlayRecord() {
  if (!isEnable) return false;
  RecordingService::Get().PlayLast();
  return true;
}

bool Recorder::ShareRecord() {
  if (!isEnable) return false;
  RecordingService& s = RecordingService::Get();
  s.SetMetadata("name", lang::Entry(AllLanguages::notifiTitle));
  char score[32];
  std::snprintf(score, sizeof score, "%g", static_cast<double>(Modules::totalScore));
  s.SetMetadata("score", score);
  s.ShowShareDialog();
  return true;
}

void Recorder::SetThumbnail(std::shared_ptr<engine::Texture> texture) {
  if (!isEnable) return;
  RecordingService::Get().SetThumbnailTarget(std::move(texture));
}
