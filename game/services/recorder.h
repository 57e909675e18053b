// Recorder: the game's one door to gameplay recording. It hears the recording service's two
// events (ready: recording is possible; upload completed: the shared clip is gone, nothing is
// left to share) and acts on the service only while recording is possible. The main page drives
// it (record, pause, resume, stop), so do the hero's crash, the end of a game and the reset
// before a run; the dialogs' share-video buttons show whether there is a clip to share.
// Owns the two flags; the service owns the recording. Lifetime: one, on the main page's object.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"

namespace engine {
class Texture;
}

class Recorder : public engine::ComponentT<Recorder> {
 public:
  const char* TypeName() const override { return "Recorder"; }

  // The live recorder, or null (a test without it, before it starts).
  static inline Recorder* Instance = nullptr;

  void Awake() override;  // becomes Instance
  void Start() override;  // connects to the service's events
  void OnDestroy() override;

  // Each returns true when it acted.
  bool StartRecord();
  bool PauseRecord();
  bool ResumeRecord();
  bool StopRecord();
  bool TakeThumbnail();
  bool PlayRecord();
  // The file's metadata: the game's name in the current language and the best score; then the
  // service's share dialog.
  bool ShareRecord();
  void SetThumbnail(std::shared_ptr<engine::Texture> texture);

  bool isEnable = false;  // the service said recording is possible
  // The scene's look of "recording possible" (the menu shows the recorder's keys), at each ready event.
  std::function<void(bool)> onEnableChanged;
  bool isAvailableVideo = false;  // a recording was started since the last completed upload
};
