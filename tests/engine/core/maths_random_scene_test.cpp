// Rounding, damping, the game's random generator, and scene switches.
#include "core_fixture.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

using vxtest::CoreTest;

TEST(Maths, RoundingSendsHalvesToEven) {
  struct Row {
    double x;
    int rounded;
  };
  const Row rows[] = {{0.5, 0}, {1.5, 2},    {2.5, 2},    {-2.5, -2}, {-0.5, 0},
                      {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-1.5, -2}, {7.0, 7}};
  for (const Row& r : rows) EXPECT_EQ(engine::RoundToInt(r.x), r.rounded) << r.x;
}

TEST(Maths, StepsInSecondsCeil) {
  vxtest::ResetProcess();  // the fixed step as a process starts
  EXPECT_EQ(engine::Time::StepsIn(3.0f), 150);
  EXPECT_EQ(engine::Time::StepsIn(0.03f), 2);
}

TEST(Maths, LerpClampsAndMoveTowardsNeverPasses) {
  EXPECT_FLOAT_EQ(engine::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(engine::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(engine::MoveTowards(0, 1, 5), 1);
  EXPECT_FLOAT_EQ(engine::MoveTowards(0, -1, 0.25f), -0.25f);
  EXPECT_FLOAT_EQ(engine::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(engine::DeltaAngle(10, 190), 180);
  // Opposite directions give +180 both ways, never -180, so the sign of a half turn does not tell
  // which way it was asked.
  EXPECT_FLOAT_EQ(engine::DeltaAngle(190, 10), 180) << "wraps into (-180, 180]";
}

TEST(Maths, SmoothDampSettlesWithoutOvershoot) {
  float v = 0, x = 0;
  float prev = x;
  for (int i = 0; i < 600; ++i) {
    // The velocity v is updated by the call and must be carried from step to step, with one
    // variable for each damped value. The 600 steps cover 10 s, far longer than the 0.3 s
    // smoothing time.
    x = engine::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    ASSERT_LE(x, 10.0f);
    ASSERT_GE(x, prev);
    prev = x;
  }
  EXPECT_NEAR(x, 10, 1e-3);
  float v2 = 1;
  EXPECT_EQ(engine::SmoothDamp(3.0f, 10.0f, v2, 0.3f, 0.0f), 3.0f) << "dt 0 changes nothing";
  EXPECT_EQ(v2, 1.0f);
  float va = 0;
  float a = engine::SmoothDampAngle(350, 10, va, 0.1f, 1.0f / 60);
  // From 350 to 10 the short way is up through 360, so the result rises above 350 and is not
  // wrapped. Damping the plain numbers would move down.
  EXPECT_GT(a, 350) << "takes the short way round";
}

TEST(Random, MatchesTheReferencePcg32Stream) {
  // pcg32_srandom(42, 54) from the reference implementation's demo.
  engine::Pcg32 g(42, 54);
  // Pins the exact outputs, so a change to the seeding or the step that still looks random fails
  // here.
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(g.Next(), e);
}

TEST(Random, RangesExcludeTheTopForWholeNumbers) {
  engine::RandomSeed(7);
  bool sawMin = false, sawMax = false;
  // With four possible values, 5000 draws make it practically certain that both ends turn up.
  for (int i = 0; i < 5000; ++i) {
    int v = engine::RandomRange(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    sawMin |= v == 0;
    sawMax |= v == 3;
    float f = engine::RandomRange(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(engine::RandomRange(5, 5), 5);
  // An empty or reversed range returns its first argument, so callers get a value even when there
  // is nothing to choose from.
  EXPECT_EQ(engine::RandomRange(5, 2), 5);
  engine::RandomSeed(7);
  int a = engine::RandomRange(0, 1000);
  engine::RandomSeed(7);
  EXPECT_EQ(engine::RandomRange(0, 1000), a) << "the same seed gives the same draws";
}

TEST_F(CoreTest, SceneSwitchKeepsMarkedRootsAndRebuildsAtTheEndOfTheFrame) {
  engine::Scenes::Register("Loading", [] {
    engine::CreateObject("loader")->AddComponent<vxtest::Recorder>();
    engine::CreateObject("pool")->KeepOnSceneChange();
  });
  engine::Scenes::Register("MainGame", [] { engine::CreateObject("page")->AddComponent<vxtest::Recorder>(); });
  engine::Scenes::BuildFirst();
  EXPECT_EQ(engine::Scenes::ActiveName(), "Loading");
  TakeTrace();

  auto load = engine::Scenes::Load("MainGame");
  ASSERT_TRUE(load);
  EXPECT_FALSE(load->IsDone());
  EXPECT_FALSE(engine::Find("loader").IsNull()) << "the switch waits for the end of the frame";
  Frames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(engine::Scenes::ActiveName(), "MainGame");
  EXPECT_TRUE(engine::Find("loader").IsNull());
  EXPECT_FALSE(engine::Find("pool").IsNull());
  EXPECT_FALSE(engine::Find("page").IsNull());
  std::vector<std::string> t = TakeTrace();
  EXPECT_NE(std::find(t.begin(), t.end(), "loader.OnDestroy"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "page.Awake"), t.end());

  EXPECT_EQ(engine::Scenes::Load("Nowhere"), nullptr);
}
