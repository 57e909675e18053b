// The loading screen's steps: register the pools, build, poll the progress, hand over.
#include "game/core/load_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/modules.h"
#include "game/online/run_effect_panel.h"
#include "game/track/create_pool_terrains.h"

namespace {
// Null both when no pool is registered and when the registered object lacks the component, so
// callers test the result before use.
CreatePoolTerrains* Pool() {
  engine::Object* pool = Modules::poolTerrains.Get();
  return pool ? pool->GetComponentPtr<CreatePoolTerrains>() : nullptr;
}
}  // namespace

void LoadController::CallStart() {
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
  if (CreatePoolTerrains* pool = Pool()) pool->CallStart();
  Invoke("CheckProgress", 0.02f);
}

void LoadController::CheckProgress() {
  CreatePoolTerrains* pool = Pool();
  // One fraction sets both length and colour: 0.25 fills a quarter of the bar and blends a quarter
  // of the way to colorEnd.
  const float fill = pool ? pool->GetPercent() : 0.0f;
  if (engine::Image* bar = imgProgress.Get()) {
    bar->SetFillAmount(fill);
    bar->SetColor(engine::Lerp(colorStart, colorEnd, fill));
  }
  // Each poll books at most one successor, so the closing effect and NextScene are started by the
  // first poll that finds the pool full.
  if (fill < 1.0f) {
    Invoke("CheckProgress", 0.02f);
    return;
  }
  if (engine::Object* effect = effectPanel.Get()) {
    effect->SetActive(true);
    if (auto* panel = effect->GetComponentPtr<RunEffectPanel>()) panel->CallClose();
  }
  // The delay gives the closing effect time on screen before the scene changes.
  Invoke("NextScene", 1.2f);
}

void LoadController::NextScene() {
  CancelInvoke();
  engine::Log("GAME", "loading done; opening " + nameSceneLoad, engine::LogLevel::Debug);
  engine::Scenes::Load(nameSceneLoad);
}
