// The game's process-wide values back to how a process starts them: the record (Modules) at its
// defaults, and what the game keeps outside it — the localisation table's texts (a test may have
// built them from broken files) and the flag icons and fonts the loading scene hands it, the save
// cipher's key before LoadDataSave binds it to the device, and the two look-ups the playing hero
// lends the camera and the track.
// Game code has no single call for this yet; it belongs beside Modules::ResetToDefaults, and
// ResetProcess (reset_process.h) is its only caller.
#pragma once

#include <string>

#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/runner/camera_controller.h"
#include "game/track/terrain_controller.h"
#include "game/ui/all_languages.h"

namespace vxtest {

// Read during static initialisation, after the key's own (it is defined first in every file that
// includes this one), so it holds the key as the process starts.
inline const std::string kStartCipherKey = SaveLoadData::khoaBiMat;

inline void ResetGameStatics() {
  Modules::ResetToDefaults();
  AllLanguages::Build();  // after the record: the texts take its invitation bonus
  AllLanguages::listIconLang.clear();
  AllLanguages::listFontLangA.clear();
  AllLanguages::listFontLangB.clear();
  SaveLoadData::khoaBiMat = kStartCipherKey;
  CameraController::hideMeshBonusOf = nullptr;
  TerrainController::groundNearHero = nullptr;
}

}  // namespace vxtest
