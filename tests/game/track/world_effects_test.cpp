// The world's motion and mood: the curved world's wander (only in a run, only with the setting
// on, gone at once when it is switched off, never past its bounds, never drawing from the
// game's generator), the traffic lights' cycle, the sky that stands still at the lowest effects
// level, the spinning decorations, the speed lines' tilt and the grounded blob shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/curved_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/track/change_light_fence.h"
#include "game/track/curved_controller.h"
#include "game/track/rotate_models.h"
#include "game/track/rotate_particle_speed.h"
#include "game/track/rotate_sky_box.h"
#include "game/track/shadow_fixed.h"
#include "game/ui/message_setting.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

// ---- The curved world --------------------------------------------------------------------

class CurvedWorldTest : public vxtest::EngineTest {
 protected:
  // The scene's bend object as the main scene builds it, woken with the setting as it stands.
  void Build() {
    engine::World::Get().BeginBatch();
    object = engine::CreateObject("CurvedWorld");
    bend = object->AddComponent<engine::CurvedWorld>();
    bend->bendX = 0.35f;
    bend->bendY = -0.45f;
    wander = object->AddComponent<CurvedController>();
    wander->minXBend = -0.6f;
    wander->maxXBend = 0.6f;
    wander->minYBend = -0.7f;
    wander->maxYBend = -0.25f;
    wander->minXBias = -3;
    wander->maxXBias = 3;
    wander->minYBias = -3;
    wander->maxYBias = 1;
    object->SetActive(Modules::curvedWorld == 1);
    engine::World::Get().EndBatch();
  }
  std::vector<float> Values() const { return {bend->bendX, bend->bendY, bend->biasX, bend->biasY}; }

  Handle<Object> object;
  engine::CurvedWorld* bend = nullptr;
  CurvedController* wander = nullptr;
};

TEST_F(CurvedWorldTest, WandersOnlyInARunAndOnlyWithTheSettingOn) {
  struct Case {
    int setting;
    StatusGame status;
    bool wanders;
  };
  const Case cases[] = {
      {1, StatusGame::play, true},
      {1, StatusGame::menu, false},
      {1, StatusGame::over, false},
      {0, StatusGame::play, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(static_cast<int>(c.status)));
    vxtest::ResetProcess();
    Modules::curvedWorld = c.setting;
    Modules::statusGame = c.status;
    Build();
    const std::vector<float> before = Values();
    Steps(200);
    EXPECT_EQ(Values() != before, c.wanders);
    EXPECT_EQ(engine::CurvedWorld::Current() != nullptr, c.setting == 1) << "off: the world is drawn flat";
  }
}

TEST_F(CurvedWorldTest, SwitchingItOffFlattensTheWorldAtOnceAndOnResumesTheWander) {
  Modules::statusGame = StatusGame::play;
  Build();
  auto* settings = engine::CreateObject("MesSetting")->AddComponent<MessageSetting>();
  settings->curvedWorld = object;
  Steps(20);
  ASSERT_EQ(engine::CurvedWorld::Current(), bend);

  settings->ButtonCurvedWorld();
  EXPECT_EQ(Modules::curvedWorld, 0);
  EXPECT_EQ(engine::CurvedWorld::Current(), nullptr) << "flat in the very frame the switch is pressed";
  const std::vector<float> frozen = Values();
  Steps(100);
  EXPECT_EQ(Values(), frozen);

  settings->ButtonCurvedWorld();
  EXPECT_EQ(engine::CurvedWorld::Current(), bend);
  Steps(100);
  EXPECT_NE(Values(), frozen);
}

TEST_F(CurvedWorldTest, StaysWithinItsBoundsAndLeavesTheGamesGeneratorAlone) {
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = Modules::maxSpeedGame;  // the fastest wander
  engine::RandomSeed(5);
  const engine::Pcg32 game = engine::GameRandom();
  Build();
  std::vector<float> lowest = Values(), highest = Values();
  for (int i = 0; i < 3000; ++i) {
    Steps(1);
    const std::vector<float> v = Values();
    for (size_t k = 0; k < v.size(); ++k) {
      lowest[k] = std::min(lowest[k], v[k]);
      highest[k] = std::max(highest[k], v[k]);
    }
  }
  const float mins[] = {-0.6f, -0.7f, -3, -3}, maxs[] = {0.6f, -0.25f, 3, 1};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(lowest[k], mins[k]);
    EXPECT_LE(highest[k], maxs[k]);
  }
  // A minute of wander reaches both ends of the horizontal bend.
  EXPECT_EQ(lowest[0], -0.6f);
  EXPECT_EQ(highest[0], 0.6f);
  engine::Pcg32 after = engine::GameRandom(), expected = game;
  EXPECT_EQ(after.Next(), expected.Next()) << "the looks must not shift the game's draws";
}

TEST_F(CurvedWorldTest, AValueLandingOnItsBoundMovesOnceMoreThenStopsThereThenDrawsAgain) {
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1;
  Build();
  bend->bendX = 0.25f;
  wander->maxXBend = 0.5f;
  wander->speedXBend = {0.125f, 0.125f};
  Steps(1);  // the first step draws the rate
  EXPECT_TRUE(wander->mesRunXBend);
  EXPECT_EQ(wander->valueXBend, 0.125f);
  EXPECT_EQ(bend->bendX, 0.25f);
  Steps(2);
  EXPECT_EQ(bend->bendX, 0.5f) << "exactly on the bound";
  EXPECT_TRUE(wander->mesRunXBend) << "on the bound is not past it";
  Steps(1);
  EXPECT_EQ(bend->bendX, 0.5f) << "past it: back to the bound";
  EXPECT_FALSE(wander->mesRunXBend);
  Steps(1);
  EXPECT_TRUE(wander->mesRunXBend) << "a new rate is drawn";
  EXPECT_EQ(bend->bendX, 0.5f);
}

// ---- Traffic lights ----------------------------------------------------------------------

using TrafficLightTest = vxtest::EngineTest;

TEST_F(TrafficLightTest, CyclesThroughItsLightsEveryFiveToTenSeconds) {
  struct Case {
    bool yellow;
    std::vector<std::string> cycle;
  };
  const Case cases[] = {
      {true, {"red", "green", "yellow", "red", "green", "yellow", "red"}},
      {false, {"red", "green", "red", "green", "red"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yellow ? "with yellow" : "without");
    vxtest::ResetProcess();
    auto named = [](const char* n) {
      engine::MaterialRef m = engine::Material::CreateUnlit();
      m->name = n;
      return m;
    };
    Handle<Object> lamp = engine::CreateObject("TrafficLight");
    auto* renderer = lamp->AddComponent<engine::MeshRenderer>(engine::shapes::Box({1, 1, 1}), named("start"));
    auto* light = lamp->AddComponent<ChangeLightFence>();
    light->lightRed = named("red");
    light->lightGreen = named("green");
    if (c.yellow) light->lightYellow = named("yellow");

    std::vector<std::string> seen;
    std::vector<double> at;
    const engine::Material* last = nullptr;
    const int frames = static_cast<int>((static_cast<double>(c.cycle.size()) * 10 + 1) * 60);
    for (int f = 0; f < frames && seen.size() < c.cycle.size(); ++f) {
      Frames(1);
      const engine::Material* now = renderer->materials[0].get();
      if (now != last) {
        seen.push_back(now->name);
        at.push_back(engine::Time::TimeSinceStart());
        last = now;
      }
    }
    EXPECT_EQ(seen, c.cycle);
    for (size_t i = 2; i < at.size(); ++i) {
      EXPECT_GE(at[i] - at[i - 1], 5.0 - 0.05) << "change " << i;
      EXPECT_LE(at[i] - at[i - 1], 10.0 + 0.05) << "change " << i;
    }
  }
}

// ---- The sky, spinning things, the speed lines -------------------------------------------

using TurningTest = vxtest::EngineTest;

TEST_F(TurningTest, TheSkyTurnsWithGameTimeButStandsStillAtTheLowestEffectsLevel) {
  struct Case {
    int level;
    bool turns;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.level);
    vxtest::ResetProcess();
    Modules::reducedEffect = c.level;
    engine::MaterialRef sky = engine::Material::CreateSky({0, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
    auto* turn = engine::CreateObject("MainCamera")->AddComponent<RotateSkyBox>();
    turn->myMatSky = sky;
    turn->speed = 3;
    Seconds(2);
    const double expected = engine::Time::TimeSinceStart() * 3;
    if (c.turns) {
      EXPECT_NEAR(sky->GetFloat("_Rotation"), expected, 0.2);
    } else {
      EXPECT_EQ(sky->GetFloat("_Rotation"), 0.0f);
    }
  }
}

// The angle an object has turned about its own z since `start`, read from its right vector.
float TurnedAboutOwnZ(const Object& o, const engine::Quaternion& start) {
  const Vector3 right = glm::inverse(start) * o.Rotation() * Vector3(1, 0, 0);
  return glm::degrees(std::atan2(right.y, right.x));
}

TEST_F(TurningTest, DecorationsSpinAboutTheirOwnZAndAStoppedModelGoesBackToItsAngles) {
  Handle<Object> fan = engine::CreateObject("Fan");
  fan->SetLocalEulerAngles({0, 90, 0});  // facing across the track
  const engine::Quaternion fanStart = fan->Rotation();
  const Vector3 facing = fan->Forward();
  fan->AddComponent<RotateQuads>();  // 100 degrees a second
  Handle<Object> sails = engine::CreateObject("Sails");
  sails->SetLocalEulerAngles({0, 0, 30});
  const engine::Quaternion sailsStart = sails->Rotation();
  auto* windmill = sails->AddComponent<RotateZModels>();
  windmill->originAngle = {0, 0, 30};

  Steps(25);  // half a second of steps
  EXPECT_NEAR(TurnedAboutOwnZ(*fan, fanStart), 50, 0.1);
  EXPECT_NEAR(glm::dot(fan->Forward(), facing), 1, 1e-4) << "it turns about its own axis, still facing the same way";
  EXPECT_NEAR(TurnedAboutOwnZ(*sails, sailsStart), 50, 0.1);

  windmill->StopRotate();
  EXPECT_NEAR(sails->LocalEulerAngles().z, 30, 1e-3);
  Steps(25);
  EXPECT_NEAR(sails->LocalEulerAngles().z, 30, 1e-3) << "stopped";
  EXPECT_NEAR(TurnedAboutOwnZ(*fan, fanStart), 100, 0.1) << "the other goes on";

  windmill->StartRotate();
  Steps(25);
  EXPECT_NEAR(TurnedAboutOwnZ(*sails, sailsStart), 50, 0.1);
}

TEST_F(TurningTest, TheSpeedLinesLeanWithTheScreensShape) {
  auto* lines = engine::CreateObject("SpeedLines")->AddComponent<RotateParticleSpeed>();
  struct Case {
    int width, height;
    float angle;
  };
  // clang-format off
  const Case cases[] = {
      {480, 800, -120.0f},     // the reference screen: straight at the viewer
      {540, 960, -120.9375f},  // a taller one leans a little further
      {300, 1000, -127.5f},
      {100, 1000, -132.5f},
      {800, 480, -110.0f},     // a landscape screen at -110
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(lines->AngleFor(c.width, c.height), c.angle, 1e-3);
  }
  engine::Device::SetScreenSize(540, 960);
  Frames(1);
  const Vector3 forward = lines->GetObject().Forward();
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), -120.9375f, 1e-2);
}

// ---- The grounded shadow -----------------------------------------------------------------

class GroundShadowTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World& w = engine::World::Get();
    w.SetLayerName(8, "RNX-Terrain");
    engine::Physics::Install();
    page = engine::CreateObject("ContainMainGame");
    Modules::containMainGame = page;
    Handle<Object> ground = engine::CreateObject("Ground");
    ground->SetLayer(8);
    ground->SetPosition({0, -0.5f, 0});
    ground->SetLocalScale({20, 1, 20});  // top at y = 0
    ground->AddComponent<engine::BoxCollider>();

    disc = w.CreateTemplate("HeroShadow");
    disc->AddComponent<engine::BlobShadow>();
    hero = engine::CreateObject("Hero", page);
    hero->SetPosition({0, 0, 0});
    Handle<Object> ray = engine::CreateObject("pointCheckRay", hero);
    ray->SetLocalPosition({0, 1, 0});
    own = engine::CreateObject("Shadow", hero);
    own->AddComponent<engine::BlobShadow>();
    shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc;
    shadow->pointRaycast = ray;
    shadow->colliderAllow = engine::LayerMask("RNX-Terrain");
    shadow->figureShadow = own;
  }
  Object* Live() const { return shadow->shadowShow.Get(); }

  Handle<Object> page, disc, hero, own;
  ShadowFixed* shadow = nullptr;
};

TEST_F(GroundShadowTest, LiesOnTheGroundUnderTheCharacterWhateverItsHeight) {
  Frames(1);
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(Live()->Parent(), page) << "on the page, not on the figure";
  EXPECT_TRUE(Live()->ActiveSelf());
  EXPECT_FALSE(own->ActiveSelf()) << "the figure's own disc would float with it";
  EXPECT_NEAR(Live()->Position().y, 0.1f, 1e-4);

  hero->SetPosition({2, 3.5f, 1});  // mid-jump
  Frames(1);
  EXPECT_NEAR(Live()->Position().y, 0.1f, 1e-4);
  EXPECT_NEAR(Live()->Position().x, 2, 1e-4);
  EXPECT_NEAR(Live()->Position().z, 1, 1e-4);

  hero->SetPosition({40, 0, 0});  // nothing below
  Frames(1);
  EXPECT_FALSE(Live()->ActiveSelf());
  hero->SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(Live()->ActiveSelf());
}

TEST_F(GroundShadowTest, HiddenInTheBonusEffectAndWhenSwitchedOffRemovedOnRequest) {
  Frames(1);
  Handle<Object> live = shadow->shadowShow;
  ASSERT_TRUE(live);
  Modules::statusGame = StatusGame::bonusEffect;
  Frames(1);
  EXPECT_FALSE(live->ActiveSelf());
  Modules::statusGame = StatusGame::play;
  Frames(1);
  EXPECT_TRUE(live->ActiveSelf());

  shadow->SetActiveShadow(false);
  EXPECT_FALSE(live->ActiveSelf());
  Frames(3);
  EXPECT_FALSE(live->ActiveSelf()) << "stays off until switched on";
  shadow->SetActiveShadow(true);
  Frames(1);
  EXPECT_TRUE(live->ActiveSelf());
  EXPECT_EQ(shadow->shadowShow, live) << "the same shadow, not a new one";

  shadow->RemoveShadow();
  EXPECT_FALSE(shadow->shadowShow);
  Frames(1);
  EXPECT_FALSE(live) << "destroyed";
}

TEST_F(GroundShadowTest, DoesNothingWhileNeitherPageShows) {
  Handle<Object> elsewhere = engine::CreateObject("ContainHeroConstruct");
  hero->SetParent(elsewhere);
  page->SetActive(false);
  Frames(3);
  EXPECT_FALSE(shadow->shadowShow);
  EXPECT_TRUE(own->ActiveSelf());
}

}  // namespace
