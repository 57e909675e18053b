// The balloon flight's fog: it thins with the hero's height down to its floor, only while the
// hero floats, and a reset puts back the scene's own fog and backdrop.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "game/core/modules.h"
#include "game/track/change_height_fog.h"
#include "support/engine_test.h"

namespace {

class HeightFog : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RenderSettings::SetFog({0.8f, 0.9f, 1, 1}, 70, 130);
    hero = engine::CreateObject("Hero");
    Modules::mainCharacter = hero;
    Modules::statusGame = StatusGame::flyScene;
    fog = engine::CreateObject("MainCamera")->AddComponent<ChangeHeightFog>();
    fog->matBGFakeCity = std::make_shared<engine::Material>();
  }
  engine::Handle<engine::Object> hero;
  ChangeHeightFog* fog = nullptr;
};

struct HeightCase {
  const char* what;
  float height;
  float start, end, backdropAlpha;
};

TEST_F(HeightFog, TheFogThinsWithHeightDownToItsFloor) {
  const HeightCase cases[] = {
      {"on the ground the scene's fog", 0, 70, 130, 1},
      {"half way up, half the fog", 25, 35, 65, 0.5f},
      {"at the top, the floor", 50, 0, 30, 0},
      {"above the top the floor holds", 80, 0, 30, 0},
  };
  for (const HeightCase& c : cases) {
    hero->SetPosition({0, c.height, 0});
    vxtest::Steps(1);
    EXPECT_FLOAT_EQ(engine::RenderSettings::FogStart(), c.start) << c.what;
    EXPECT_FLOAT_EQ(engine::RenderSettings::FogEnd(), c.end) << c.what;
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->GetColor().a, c.backdropAlpha) << c.what;
  }
}

TEST_F(HeightFog, OnlyWhileTheHeroFloats) {
  hero->SetPosition({0, 25, 0});
  Modules::statusGame = StatusGame::play;
  vxtest::Steps(1);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogStart(), 70);
  Modules::statusGame = StatusGame::flyScene;
  Modules::mainCharacter = {};
  vxtest::Steps(1);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogStart(), 70) << "no hero, nothing to follow";
}

TEST_F(HeightFog, AResetPutsBackTheScenesFogAndBackdrop) {
  hero->SetPosition({0, 40, 0});
  vxtest::Steps(1);
  ASSERT_LT(engine::RenderSettings::FogStart(), 70);
  fog->ResetValue();
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogStart(), 70);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogEnd(), 130);
  EXPECT_FLOAT_EQ(fog->matBGFakeCity->GetColor().a, 1);
}

}  // namespace
