// PageMainGame: the recording buttons — record, stop and upload. There is no recorder, so
// every start, pause and stop fails and the upload button goes grey.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/core/button_status.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"

using engine::Object;

void PageMainGame::ButtonRecord() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const bool done = false;  // no recorder: a start never succeeds
  if (!done) {
    engine::Log("GAME", "record: no recorder", engine::LogLevel::Debug);
    return;
  }
  statusRecord = statusRecord == 1 ? 2 : 1;
  if (auto* icon = imgRecordIcon.Get()) icon->SetColor(statusRecord == 1 ? colorRecordStart : colorRecordStop);
}

void PageMainGame::ButtonStopRecord() {
  const bool stopped = false;  // no recorder: nothing was recording
  if (!stopped) return;
  statusRecord = 0;
  if (auto* icon = imgRecordIcon.Get()) icon->SetColor(colorRecordStop);
}

void PageMainGame::ButtonUploadVideo(ObjectRef myButton) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // No recording is ever available: the button goes grey.
  if (Object* button = myButton.Get()) {
    if (auto* status = button->GetComponentPtr<ButtonStatus>()) status->Disable();
  }
}
