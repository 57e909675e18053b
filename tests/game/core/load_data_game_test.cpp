// The start-up load: counting game starts and starting the free-reward clocks on the first.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "game/core/load_data_game.h"
#include "game/core/modules.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

class LoadDataGameTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Device::Init({dir_.str(), engine::SystemLanguage::English, 480, 800});
    engine::Device::PinNowForTest(engine::MakeDateTime(2026, 12, 22, 9, 30, 0));
  }
  // A start of the game: the record as a process begins it, the store and the clock kept.
  static void Start() {
    Modules::ResetToDefaults();
    engine::CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
  }
  vxtest::TempDir dir_{"vx-start"};
};

TEST_F(LoadDataGameTest, FirstStartCountsOneAndStartsBothClocks) {
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1);
  EXPECT_EQ(engine::Settings().GetInt("SaveTotalUseGame", 0), 1);
  for (const char* clock : {"GetSkis", "GetKey"}) {
    EXPECT_EQ(engine::Settings().GetInt(std::string(clock) + "Year", 0), 2026) << clock;
    EXPECT_EQ(engine::Settings().GetInt(std::string(clock) + "Minute", 0), 30) << clock;
  }
  // A day later, to tell a kept stamp (22) from a rewritten one (23).
  engine::Device::PinNowForTest(engine::MakeDateTime(2026, 12, 23, 10, 0, 0));
  Start();
  EXPECT_EQ(Modules::totalUseGame, 2);
  EXPECT_EQ(engine::Settings().GetInt("GetSkisDay", 0), 22) << "the clocks start only once";
}

TEST_F(LoadDataGameTest, TheCounterStopsAtAThousand) {
  // One below the limit: the first start reaches 1000, the second must leave it there both in
  // memory and in the store.
  engine::Settings().SetInt("SaveTotalUseGame", 999);
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1000);
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1000);
  EXPECT_EQ(engine::Settings().GetInt("SaveTotalUseGame", 0), 1000);
}

}  // namespace
