// One reset for the values the game keeps for the whole process (game_statics.h).
#include "game/core/game_statics.h"

#include "game/core/look_random.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/score_client.h"
#include "game/runner/camera_controller.h"
#include "game/services/recorder.h"
#include "game/track/terrain_controller.h"
#include "game/ui/all_languages.h"

void ResetGameStatics() {
  Modules::ResetToDefaults();
  Recorder::Instance = nullptr;
  AllLanguages::Build();  // after the record: the texts take its invitation bonus
  AllLanguages::listIconLang.clear();
  AllLanguages::listFontLangA.clear();
  AllLanguages::listFontLangB.clear();
  SaveLoadData::khoaBiMat = SaveLoadData::kStartKey;
  CameraController::hideMeshBonusOf = nullptr;
  TerrainController::groundNearHero = nullptr;
  ScoreClient::Reset();
  look_random::Reset();
}
