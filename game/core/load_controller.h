// LoadController: the loading screen's driver. Once the screen has opened it registers the two
// pools, starts building the track-piece pool, fills the progress bar (in colour, from
// `colorStart` to `colorEnd`) as the pool fills, plays the closing effect and loads the main
// scene. Owns nothing: the pools survive into the main scene on their own.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

class LoadController : public engine::ComponentT<LoadController> {
 public:
  const char* TypeName() const override { return "LoadController"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(poolTerrains);
    v(poolOthers);
    v(imgProgress);
    v(effectPanel);
  }
  static void RegisterMethods(engine::MethodTable<LoadController>& t) {
    t.Add("CallStart", &LoadController::CallStart);
    t.Add("CallRun", &LoadController::CallRun);
    t.Add("CheckProgress", &LoadController::CheckProgress);
    t.Add("NextScene", &LoadController::NextScene);
  }

  void CallStart();
  void CallRun();
  void CheckProgress();
  void NextScene();

  std::string nameSceneLoad = "MainGame";
  engine::Handle<engine::Object> poolTerrains;
  engine::Handle<engine::Object> poolOthers;
  engine::Handle<engine::Image> imgProgress;
  engine::Color colorStart{1, 1, 1, 1};
  engine::Color colorEnd{1, 1, 1, 1};
  engine::Handle<engine::Object> effectPanel;
};
