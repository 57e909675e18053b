// The recording double tests install: it reports ready or not when told, keeps the recording
// state as the desktop service does (pause and resume only while recording) and remembers every
// call, the metadata and the shares; a share reports its upload at the next frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/recording/recording_service.h"

namespace engine {

class ScriptedRecording final : public RecordingService {
 public:
  // Queues the ready event (delivered in a later frame's service phase).
  void ReportReady(bool ready) { QueueReady(ready); }

  void Start() override;
  void Pause() override;
  void Resume() override;
  void Stop() override;
  bool IsRecording() const override { return recording_; }
  bool IsPaused() const override { return paused_; }
  void TakeThumbnail() override { calls.push_back("TakeThumbnail"); }
  void PlayLast() override { calls.push_back("PlayLast"); }
  void SetMetadata(const std::string& name, const std::string& value) override { metadata[name] = value; }
  void ShowShareDialog() override;

  std::vector<std::string> calls;  // "Start", "Pause", ... in order, only those that acted
  std::map<std::string, std::string> metadata;
  int shares = 0;

 private:
  bool recording_ = false, paused_ = false;
};

}  // namespace engine
