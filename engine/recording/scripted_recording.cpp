// The recording double: state kept as the desktop keeps it, every acting call remembered.
#include "engine/recording/scripted_recording.h"

namespace engine {

void ScriptedRecording::Start() {
  if (recording_) return;
  recording_ = true;
  paused_ = false;
  calls.push_back("Start");
}
void ScriptedRecording::Pause() {
  if (!recording_ || paused_) return;
  paused_ = true;
  calls.push_back("Pause");
}
void ScriptedRecording::Resume() {
  if (!paused_) return;
  paused_ = false;
  calls.push_back("Resume");
}
void ScriptedRecording::Stop() {
  if (!recording_) return;
  recording_ = paused_ = false;
  calls.push_back("Stop");
}
void ScriptedRecording::ShowShareDialog() {
  ++shares;
  calls.push_back("ShowShareDialog");
  QueueUploadCompleted(shares);
}

}  // namespace engine
