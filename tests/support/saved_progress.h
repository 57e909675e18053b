// Writes saved values into a game data folder the way the game itself does (plain copy plus the
// copy enciphered with that folder's device key), so an end-to-end test can start the real
// binary as a returning player: the tutorial done, keys in the pocket.
// The folder must hold a device id already (run the game on it once first). Such a player has
// rated the game unless the values say otherwise: the rating prompt, which opens by itself in the
// menu from the third start on, would otherwise cover a scripted player's taps.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/settings_store.h"
#include "game/core/save_load_data.h"

namespace vxtest {

// False when the folder has no usable device id.
inline bool SaveAsTheGameWould(const std::filesystem::path& data,
                               const std::vector<std::pair<std::string, std::string>>& values) {
  std::ifstream idFile(data / "device-id");
  std::string id;
  std::getline(idFile, id);
  if (id.size() < 5) return false;
  engine::SettingsStore& store = engine::Settings();
  store.Open(data.string());
  const std::string previousKey = SaveLoadData::khoaBiMat;
  SaveLoadData::khoaBiMat = id.substr(0, 5);
  bool rated = false;
  for (const auto& [key, value] : values) {
    SaveLoadData::SaveData(key, value, true);
    rated = rated || key == "SaveRateGame";
  }
  if (!rated) SaveLoadData::SaveData("SaveRateGame", "1", true);
  SaveLoadData::khoaBiMat = previousKey;
  store.Close();
  return true;
}

}  // namespace vxtest
