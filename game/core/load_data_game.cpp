// Start-up load: count the start, load the save, register the resource holder.
#include "game/core/load_data_game.h"

#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "game/core/modules.h"

void LoadDataGame::Awake() {
  engine::Device::SetSleepTimeoutSystem();
  engine::Time::SetTimeScale(1);

  engine::SettingsStore& store = engine::Settings();
  Modules::totalUseGame = store.GetInt("SaveTotalUseGame", 0);
  if (Modules::totalUseGame == 0) {
    // First start ever: the free hoverboard and free keys waits begin now.
    Modules::SaveNewDateTime("GetSkis");
    Modules::SaveNewDateTime("GetKey");
  }
  Modules::totalUseGame += 1;
  if (Modules::totalUseGame > kMaxUseGame) Modules::totalUseGame = kMaxUseGame;
  store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
  store.Flush();

  Modules::LoadDataSave();
  Modules::listResources = listResources;
}
