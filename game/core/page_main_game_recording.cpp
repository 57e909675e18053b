// PageMainGame: the recording buttons — record (start, pause, resume), stop and share — through
// the game's Recorder. Without a ready recorder every press does nothing and the share button
// goes grey.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/recording/recording_service.h"
#include "engine/ui/image.h"
#include "game/core/button_status.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/services/recorder.h"

using engine::Object;

void PageMainGame::ButtonRecord() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Recorder* recorder = Recorder::Instance;
  if (!recorder) return;
  int next = statusRecord;
  if (statusRecord == 0 && recorder->StartRecord()) {
    next = 1;
  } else if (statusRecord == 1 && recorder->PauseRecord()) {
    next = 2;
  } else if (statusRecord == 2 && recorder->ResumeRecord()) {
    next = 1;
  }
  if (next == statusRecord) {
    engine::Log("GAME", "record: the recorder did not act", engine::LogLevel::Debug);
    return;
  }
  statusRecord = next;
  if (auto* icon = imgRecordIcon.Get()) icon->SetColor(statusRecord == 1 ? colorRecordStart : colorRecordStop);
}

void PageMainGame::ButtonStopRecord() {
  Recorder* recorder = Recorder::Instance;
  const bool stopped = recorder && recorder->StopRecord();
  // A recording that ended another way (the end of a game, a full disk) leaves the key stopped
  // too, so its next press starts a new one.
  if (!stopped && statusRecord != 0 && engine::RecordingService::Get().IsRecording()) return;
  if (!stopped && statusRecord == 0) return;
  statusRecord = 0;
  if (auto* icon = imgRecordIcon.Get()) icon->SetColor(colorRecordStop);
}

void PageMainGame::ButtonUploadVideo(ObjectRef myButton) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Recorder* recorder = Recorder::Instance;
  if (recorder && recorder->isAvailableVideo) {
    // The clip shared is the one just made: a recording still running is closed first.
    ButtonStopRecord();
    if (recorder->ShareRecord()) {
      statusRecord = 0;
      if (auto* icon = imgRecordIcon.Get()) icon->SetColor(colorRecordStop);
    }
    return;
  }
  if (Object* button = myButton.Get()) {
    if (auto* status = button->GetComponentPtr<ButtonStatus>()) status->Disable();
  }
}
