// Start-up's small components: the loading screen's steps and hand-over to the main scene, the
// character holder, the "Loading" dots and the debug text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/debug_controller.h"
#include "game/core/list_character_use.h"
#include "game/core/load_controller.h"
#include "game/core/modules.h"
#include "game/core/text_loading.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/terrain_information.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;

// Every timing below steps by this. The debug test also depends on it, since a sixtieth of a
// second is what makes 60 the expected FPS.
constexpr float kFrame = 1.0f / 60;

class StartupTest : public vxtest::EngineTest {
 protected:
  static double Now() { return engine::Time::TimeSinceStart(); }
};

// A pool of `codes` one-object pieces, all of one template.
Handle<Object> SmallPool(int codes) {
  Handle<Object> piece = engine::World::Get().CreateTemplate("Piece");
  piece->AddComponent<TerrainInformation>()->codeTerrain = "A00";
  piece->GetComponentPtr<TerrainInformation>()->coinDisplays = engine::CreateObject("Coins", piece);
  piece->GetComponentPtr<TerrainInformation>()->coinInsteads = engine::CreateObject("Insteads", piece);
  Handle<Object> pool = engine::CreateObject("PoolTerrains");
  auto* build = pool->AddComponent<CreatePoolTerrains>();
  build->listTypeTerrain.push_back(piece);
  // Each entry names the piece's own code, so `codes` alone sets how much there is to build: 1 is
  // done by the first check, while 100 is still under way half a second after it.
  build->listSceneTerrain.emplace_back(std::vector<std::string>(static_cast<size_t>(codes), "A00"));
  return pool;
}

// The plain pointers are owned by the screen's object and are good only until the main scene
// replaces it.
struct Screen {
  LoadController* load = nullptr;
  engine::Image* bar = nullptr;
  Handle<Object> effect;
};

Screen LoadingScreen(Handle<Object> pool) {
  Handle<Object> o = engine::CreateObject("LoadingScreen");
  Screen s;
  s.bar = o->AddComponent<engine::Image>();
  s.effect = engine::CreateObject("EffectPanel", o);
  // Hidden at first, so finding it active later proves that the controller showed it.
  s.effect->SetActive(false);
  s.load = o->AddComponent<LoadController>();
  s.load->poolTerrains = pool;
  s.load->imgProgress = engine::HandleOf(s.bar);
  // Red and blue run in opposite directions: at a fill of 0.25 the blend is r 0.75 and b 0.25.
  s.load->colorStart = {1, 0, 0, 1};
  s.load->colorEnd = {0, 0, 1, 1};
  s.load->effectPanel = s.effect;
  return s;
}

TEST_F(StartupTest, APoolDoneAtTheFirstCheckLoadsTheMainSceneAfterTheThreeWaits) {
  double loadedAt = -1;
  engine::Scenes::Register("MainGame", [&] { loadedAt = Now(); });
  Screen s = LoadingScreen(SmallPool(1));
  engine::Frame::Run(kFrame);
  const double start = Now();
  s.load->CallStart();
  EXPECT_EQ(Modules::poolTerrains, s.load->poolTerrains) << "the pools are registered at once";
  Seconds(1.0 + 0.02 + 0.1);
  EXPECT_TRUE(s.effect->ActiveSelf()) << "the closing effect shows before the hand-over";
  EXPECT_LT(loadedAt, 0) << "the main scene waits for the closing effect";
  Seconds(2.0);
  ASSERT_GE(loadedAt, 0) << "the main scene was never loaded";
  EXPECT_NEAR(loadedAt - start, 1.0 + 0.02 + 1.2, 2.5 * kFrame);
}

TEST_F(StartupTest, TheBarFillsWithThePoolAndBlendsItsColour) {
  engine::Scenes::Register("MainGame", [] {});
  Handle<Object> pool = SmallPool(100);
  Screen s = LoadingScreen(pool);
  s.load->CallStart();
  Seconds(1.0 + 0.5);
  const float fill = s.bar->FillAmount();
  EXPECT_GT(fill, 0.1f);
  EXPECT_LT(fill, 0.5f);
  EXPECT_NEAR(s.bar->GetColor().r, 1 - fill, 0.03f);
  EXPECT_NEAR(s.bar->GetColor().b, fill, 0.03f);
  EXPECT_FALSE(s.effect->ActiveSelf()) << "no hand-over before the pool is whole";
  Seconds(2.0);
  EXPECT_FLOAT_EQ(s.bar->FillAmount(), 1.0f);
  EXPECT_NEAR(s.bar->GetColor().b, 1.0f, 1e-5f);
}

TEST_F(StartupTest, ThePoolAndTheCharacterHolderOutliveTheLoadingScene) {
  engine::Scenes::Register("Loading", [] {
    Handle<Object> holder = engine::CreateObject("ListCharacterUse");
    auto* list = holder->AddComponent<ListCharacterUse>();
    list->listHeroUse.push_back(engine::World::Get().CreateTemplate("Hero001"));
    list->listSkisUse.push_back(engine::World::Get().CreateTemplate("Skis001"));
    LoadingScreen(SmallPool(2)).load->CallStart();
  });
  bool built = false;
  engine::Scenes::Register("MainGame", [&] { built = true; });
  engine::Scenes::BuildFirst();
  engine::Frame::Run(kFrame);
  ASSERT_EQ(Modules::listHeroUse.size(), 1u) << "the lists reach the record on the first frame";
  EXPECT_EQ(Modules::listSkisUse.size(), 1u);
  Seconds(3.0);
  ASSERT_TRUE(built);
  EXPECT_TRUE(engine::Find("ListCharacterUse")) << "the character holder survives the scene change";
  EXPECT_TRUE(engine::Find("PoolTerrains")) << "the pool survives the scene change";
  EXPECT_FALSE(engine::Find("LoadingScreen")) << "the loading screen goes with its scene";
}

TEST_F(StartupTest, LoadingDotsCycleOnceASecondAndStartOverWhenRestarted) {
  Handle<Object> o = engine::CreateObject("TextLoading");
  auto* text = o->AddComponent<engine::Text>();
  auto* dots = o->AddComponent<TextLoading>();
  dots->textLoading = engine::HandleOf(text);
  Modules::indexLanguage = 0;
  const std::string word = AllLanguages::topLoading[0];
  dots->CallStart();
  Seconds(0.9);
  dots->CallStart();  // again, before the second dot: the pending update is dropped
  const std::string expected[] = {word + ".", word + "..", word + "...", word, word + "."};
  Seconds(0.25 + 0.05);
  EXPECT_EQ(text->GetText(), expected[0]) << "one dot a quarter of a second after the restart";
  for (int i = 1; i < 5; ++i) {
    Seconds(1.0);
    EXPECT_EQ(text->GetText(), expected[i]) << "second " << i;
  }
}

TEST_F(StartupTest, DebugTextAddsFpsLinesAndKeepsTheLastThirty) {
  // Built as a scene is: fields set before the components wake.
  engine::World::Get().BeginBatch();
  Handle<Object> o = engine::CreateObject("Debug");
  auto* text = o->AddComponent<engine::Text>();
  auto* debug = o->AddComponent<DebugController>();
  debug->textDebug = engine::HandleOf(text);
  engine::World::Get().EndBatch();
  EXPECT_EQ(Modules::textDebug, debug->textDebug);

  std::string lines;
  for (int i = 1; i <= 31; ++i) lines += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
  text->SetText(lines);
  debug->ClearText();
  std::string expected;
  for (int i = 2; i <= 31; ++i) expected += (i > 2 ? "\n" : "") + std::string("line ") + std::to_string(i);
  EXPECT_EQ(text->GetText(), expected);
  debug->ClearText();
  EXPECT_EQ(text->GetText(), expected) << "thirty lines are left alone";

  text->SetText("");
  Seconds(1.05);
  const std::string shown = text->GetText();
  ASSERT_EQ(shown.rfind("\nFPS:", 0), 0u) << shown;
  EXPECT_EQ(std::stoi(shown.substr(5)), 60) << "whole frames per second from the smoothed frame time";
}

}  // namespace
