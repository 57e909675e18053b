// Writes saved values into a game data folder the way the game itself does (plain copy plus the
// copy enciphered with that folder's device key), so an end-to-end test can start the real
// binary as a returning player: the tutorial done, keys in the pocket.
// The folder must hold a device id already (run the game on it once first).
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
  for (const auto& [key, value] : values) SaveLoadData::SaveData(key, value, true);
  SaveLoadData::khoaBiMat = previousKey;
  store.Close();
  return true;
}

}  // namespace vxtest
