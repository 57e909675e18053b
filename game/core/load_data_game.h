// LoadDataGame: the first game code to run. When the loading scene is built it counts the game
// start (starting the free-reward clocks on the very first one), loads the whole save into the
// global record and registers the resource holder.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

class LoadDataGame : public engine::ComponentT<LoadDataGame> {
 public:
  const char* TypeName() const override { return "LoadDataGame"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(listResources); }
  void Awake() override;

  // The start counter never goes past this.
  static constexpr int kMaxUseGame = 1000;

  engine::Handle<engine::Object> listResources;
};
