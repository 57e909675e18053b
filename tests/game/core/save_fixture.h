// The fixture of the save tests: an empty in-memory settings store, a clean global record, and
// devices with known identifiers (written into throw-away data folders), a chosen language and
// a pinned local date, so that every start is reproducible.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "support/engine_test.h"

// Two identifiers whose first five characters, the cipher key, differ.
inline constexpr const char* kDeviceA = "3f2a9c1e-7b4d-4e8a-9c21-5d6e7f8a9b0c";
inline constexpr const char* kDeviceB = "8d41be07-2c6f-4a19-b3e5-0f1a2b3c4d5e";

class SaveStoreTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartDevice(kDeviceA, engine::SystemLanguage::English);
    PinDate(2024, 5, 17, 10);
  }

  // The store is closed by the reset before its folders go.
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ignored;
    for (const auto& [id, dir] : dirs_) std::filesystem::remove_all(dir, ignored);
  }

  // The device as the game sees it on its next start: identifier and interface language.
  void StartDevice(const std::string& id, engine::SystemLanguage language) {
    engine::DeviceOptions options;
    options.dataDir = DataDirFor(id);
    options.language = language;
    engine::Device::Init(options);
    ASSERT_EQ(engine::Device::DeviceId(), id) << "the device did not keep the identifier given";
  }

  static void PinDate(int year, int month, int day, int hour) {
    engine::Device::PinNowForTest(engine::MakeDateTime(year, month, day, hour, 0, 0));
  }

  // A later start of the game on the same store: the record as the process begins, then loaded.
  // Only the record is reset: the store and the device are what the new start finds.
  static void Restart() {
    Modules::ResetToDefaults();
    Modules::LoadDataSave();
  }

  static void Store(const std::string& key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }
  static std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }

 private:
  // One data folder per identifier, so that a device started again keeps its identifier.
  std::string DataDirFor(const std::string& id) {
    auto found = dirs_.find(id);
    if (found != dirs_.end()) return found->second.string();
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    const std::filesystem::path dir = pattern;
    std::ofstream(dir / "device-id") << id << '\n';
    dirs_.emplace(id, dir);
    return dir.string();
  }

  std::map<std::string, std::filesystem::path> dirs_;
};
