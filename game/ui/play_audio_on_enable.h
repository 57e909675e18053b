// PlayAudioOnEnable: the bonus banner's sound, each time its object is shown.
#pragma once

#include "engine/core/component.h"
#include "game/core/modules.h"

class PlayAudioOnEnable : public engine::ComponentT<PlayAudioOnEnable> {
 public:
  const char* TypeName() const override { return "PlayAudioOnEnable"; }
  void OnEnable() override { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }
};
