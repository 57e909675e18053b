// The track generator: laying (order, wrap, tutorial loop, variants, the saved codes), motion and
// recycling, the bonus road's backward flight and its forward run, scene changes, the speed
// ramp, the game-over push, the score and the score-to-beat panel, and the saved track state.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/internal/timed_calls.h"
#include "engine/net/web.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/all_languages.h"
#include "track_fixture.h"

namespace tracktest {
namespace {

// The number in a code equals its place in the scene, so an expected list such as A6, A7, A0 can
// be read directly as places 6, 7 and 0.
std::vector<std::string> SceneCodes(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

class TerrainControllerTest : public TrackTest {
 protected:
  // Scene 0 "A" and 3 "C" normal (8 pieces), 1 "B" normal, 2 "X" a bonus road of 7.
  TerrainController* Standard(const std::vector<PieceDef>& defs = {}) {
    return MakeTrack({SceneCodes("A", 8), SceneCodes("B", 8), SceneCodes("X", 7), SceneCodes("C", 8)}, {0, 1, 3}, {2},
                     defs);
  }
  // The next test row on a clean engine and record.
  void Fresh() {
    TearDown();
    SetUp();
  }
  static void SavedPosition(int scene, int index, float z, const std::string& codes = "") {
    Modules::indexTypeTerrain = scene;
    Modules::indexRunTerrain = index;
    Modules::pointRunTerrain = z;
    Modules::listCodeTerrain = codes;
  }
  // Sends the first piece far behind the hero and runs a frame: one recycle.
  static void RecycleOnce(TerrainController& tc) {
    Handle<Object> first = tc.listShowTerrain.front();
    first->SetLocalPosition({0, 0, -1000});
    Frames(1);
  }
  static void ExpectTouching(const TerrainController& tc) {
    for (size_t i = 1; i < tc.listShowTerrain.size(); ++i) {
      Handle<Object> a = tc.listShowTerrain[i - 1], b = tc.listShowTerrain[i];
      const float gap = static_cast<float>(tc.runFront) * 0.5f * (Info(a).lengthTerrain + Info(b).lengthTerrain);
      EXPECT_NEAR(b->LocalPosition().z - a->LocalPosition().z, gap, 1e-3) << "pieces " << i - 1 << " and " << i;
    }
  }
};

// ---- Laying ------------------------------------------------------------------------------

TEST_F(TerrainControllerTest, TheMenuTrackIsFourTouchingPiecesFromTheSavedPlace) {
  TerrainController* tc = Standard({{"A3", 6}, {"A4", 14}});
  SavedPosition(0, 2, -3.5f);
  tc->ResetTerrain();
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"A2", "A3", "A4", "A5"}));
  // A2 and A5 are 10 long, A3 is 6 and A4 is 14. The steps between centres are therefore (10+6)/2
  // = 8, (6+14)/2 = 10 and (14+10)/2 = 12, counted from -3.5.
  EXPECT_EQ(Zs(*tc), (std::vector<float>{-3.5f, 4.5f, 14.5f, 26.5f}));
  // This is the place to be laid next: 2 plus the four pieces on show.
  EXPECT_EQ(tc->runCodeTerrain, 6);
  for (Handle<Object> p : tc->listShowTerrain) {
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->LocalPosition().x, 0.0f);
    EXPECT_EQ(p->LocalPosition().y, 0.0f);
  }
  EXPECT_FALSE(Info(tc->listShowTerrain[0]).startReset) << "the piece under the hero is reset at once";
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Info(tc->listShowTerrain[i]).startReset) << "piece " << i;
  EXPECT_TRUE(tc->IsInvoking("UpdateSpeedMap"));
}

TEST_F(TerrainControllerTest, ANormalSceneWrapsToItsFirstPiece) {
  TerrainController* tc = Standard();
  // Places 6 and 7 are the last of eight, so the next two wrap to 0 and 1 and the counter stands
  // at 2.
  SavedPosition(0, 6, 0);
  tc->ResetTerrain();
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"A6", "A7", "A0", "A1"}));
  EXPECT_EQ(tc->runCodeTerrain, 2);
}

TEST_F(TerrainControllerTest, ADamagedSavedPositionStartsTheSceneFromItsBeginning) {
  struct Row {
    int scene, index;
    std::vector<std::string> codes;
  };
  // The first row has a valid scene with a negative index, the second a scene number beyond the
  // four that exist. Either one must discard the whole saved position, index included.
  const Row rows[] = {{0, -3, {"A0", "A1", "A2", "A3"}}, {9, 2, {"A0", "A1", "A2", "A3"}}};
  for (const Row& r : rows) {
    Fresh();
    TerrainController* tc = Standard();
    SavedPosition(r.scene, r.index, 12.0f, "A5;A6");
    tc->ResetTerrain();
    EXPECT_EQ(Codes(*tc), r.codes) << "scene " << r.scene << " index " << r.index;
    EXPECT_EQ(tc->runFront, 1);
    EXPECT_TRUE(Logged("TRACK: "));
  }
}

TEST_F(TerrainControllerTest, TheTutorialLoopsOverTheFirstFourPiecesAndScoresNothing) {
  TerrainController* tc = Standard();
  // This switches the tutorial on and has to be set before the track is laid.
  Modules::gameGuide = "YES";
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0;
  std::vector<std::string> laid;
  // With four pieces on show in a loop of four, the piece just put away is the very one to be laid
  // next. It must be released before the laying looks for it, or the loop would find no free
  // instance.
  for (int i = 0; i < 6; ++i) {
    RecycleOnce(*tc);
    laid.push_back(Codes(*tc).back());
  }
  EXPECT_EQ(laid, (std::vector<std::string>{"A0", "A1", "A2", "A3", "A0", "A1"}));
  // The speed is restored so that the track really covers distance. At speed 0 the score would
  // stay 0 with or without the tutorial.
  Modules::speedGame = 1.0f;
  Frames(120);
  EXPECT_EQ(Modules::scorePlayer, 0.0f);
}

// A variant stands in only with an inactive instance outside the next four places, which are
// about to be laid themselves.
TEST_F(TerrainControllerTest, AVariantIsTakenOnlyFromOutsideTheNextFourPlaces) {
  struct Row {
    std::vector<std::string> scene;
    int layFrom;
    int takenFrom;  // pool position of the piece laid first; layFrom when the base stays
  };
  const Row rows[] = {
      {{"A0", "A1", "V", "A3", "A4", "A5", "A6", "A7"}, 0, 0},  // only at +2: base
      {{"A0", "A1", "A2", "V", "A4", "A5", "A6", "A7"}, 0, 0},  // only at +3: base
      {{"A0", "A1", "A2", "A3", "V", "A5", "A6", "A7"}, 0, 4},  // +4 is free to take
      {{"A0", "A1", "V", "A3", "A4", "A5", "V", "A7"}, 0, 6},   // the one further on
      {{"A0", "V", "A2", "A0", "A4", "A5", "A6", "A7"}, 3, 1},  // behind comes first
  };
  for (const Row& r : rows) {
    Fresh();
    SCOPED_TRACE(::testing::PrintToString(r.scene));
    TerrainController* tc = MakeTrack({r.scene, SceneCodes("B", 8)}, {0, 1}, {}, {{"A0", 10, {"V"}, 100}, {"V", 8}});
    SavedPosition(0, r.layFrom, 0);
    tc->ResetTerrain();
    EXPECT_TRUE(tc->listShowTerrain[0] == Instance(0, r.takenFrom));
    EXPECT_EQ(tc->runCodeTerrain, r.layFrom + 4) << "the place counts on from the base";
    if (r.takenFrom != r.layFrom) {
      EXPECT_FALSE(Instance(0, r.layFrom)->ActiveSelf());
    }
  }
}

TEST_F(TerrainControllerTest, SavedCodesRebuildTheSameVariantsThenChanceTakesOver) {
  TerrainController* tc = MakeTrack(
      {{"A0", "A1", "A2", "A3", "A4", "A5", "V1", "V2", "V3"}, SceneCodes("B", 8)}, {0, 1}, {},
      {{"A0", 10, {"V1"}, 0}, {"A1", 10, {"V2"}, 0}, {"A2", 10, {"V2"}, 0}, {"A3", 10, {}, 0}, {"A4", 10, {"V3"}, 100}});
  // Place 0 listed its variant, place 1 a code not among its variants, place 2 its variant,
  // place 3 its own code.
  SavedPosition(0, 0, 2.0f, "V1;B9;V2;A3");
  tc->ResetTerrain();
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"V1", "A1", "V2", "A3"}));
  EXPECT_EQ(tc->listShowTerrain[0]->LocalPosition().z, 2.0f);
  EXPECT_EQ(tc->listCodeTerrain, "");
  tc->AddNewTerrain(true);
  EXPECT_EQ(Codes(*tc).back(), "V3") << "drawn by chance (100 %) once the list is used up";
}

TEST_F(TerrainControllerTest, WithoutVariantsOrChanceTheBaseIsLaid) {
  // A0 has a variant but no chance, A1 a full chance but no variant; either lack keeps the base.
  // A5 is itself free at place 5, so its availability is not the reason.
  TerrainController* tc = Standard({{"A0", 10, {"A5"}, 0}, {"A1", 10, {}, 100}});
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"A0", "A1", "A2", "A3"}));
}

// ---- Motion and recycling ----------------------------------------------------------------

TEST_F(TerrainControllerTest, APieceWhoseFarEndIsFifteenBehindIsRecycledThatFrame) {
  struct Row {
    float z;  // of a first piece 10 long
    bool recycled;
  };
  // The far end is z plus half the length. From -20 it lies at -15 and the piece goes, the limit
  // included; from -19.99 it lies at -14.99 and the piece stays.
  const Row rows[] = {{-20.0f, true}, {-19.99f, false}, {-35.0f, true}, {0.0f, false}};
  for (const Row& r : rows) {
    Fresh();
    TerrainController* tc = Standard();
    SavedPosition(0, 0, 0);
    tc->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0;  // no motion: only the placement decides
    Handle<Object> first = tc->listShowTerrain.front();
    first->SetLocalPosition({0, 0, r.z});
    Frames(1);
    EXPECT_EQ(!first->ActiveSelf(), r.recycled) << "z " << r.z;
    EXPECT_EQ(tc->listShowTerrain.size(), 4u);
    EXPECT_EQ(Codes(*tc).back(), r.recycled ? "A4" : "A3") << "z " << r.z;
    // Only a recycled row can be checked for gaps: a first piece moved by hand and then kept no
    // longer touches its neighbour.
    if (r.recycled) {
      ExpectTouching(*tc);
    }
  }
}

TEST_F(TerrainControllerTest, PiecesMoveByTheFrameDistanceAndScoreIt) {
  struct Row {
    float speed, powerUp;
    int xPoint;
  };
  // The second row has every factor different from 1, so leaving one out of the distance or the
  // score would show.
  const Row rows[] = {{0.78f, 1.0f, 1}, {1.2f, 1.5f, 2}};
  for (const Row& r : rows) {
    Fresh();
    TerrainController* tc = Standard();
    SavedPosition(0, 0, 0);
    tc->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = r.speed;
    Modules::speedAddMoreUse = r.powerUp;
    Modules::xPointPlayer = r.xPoint;
    // In 30 frames the first piece moves less than one unit, so nothing is recycled and index 0 is
    // still the same piece at the end.
    Frames(30);
    // The second row gives 0.75 * 1.2 * 1.5 = 1.35 per second for the distance. The score takes
    // the same distance doubled by xPoint, so the two can never drift apart.
    const float perFrame = 0.75f * r.speed * r.powerUp * kFrame;
    EXPECT_NEAR(tc->listShowTerrain[0]->LocalPosition().z, -30 * perFrame, 1e-4);
    EXPECT_NEAR(Modules::scorePlayer, 30 * perFrame * static_cast<float>(r.xPoint), 1e-4);
    ExpectTouching(*tc);
  }
}

TEST_F(TerrainControllerTest, TheTrackStandsStillOutsideARunAndBehindTheBonusBackdrop) {
  TerrainController* tc = Standard();
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  Modules::panelBGEffectBonus = engine::CreateObject("BGEffectBonus");
  struct Row {
    StatusGame status;
    bool backdrop, afterDown, moves;
  };
  const Row rows[] = {
      {StatusGame::menu, false, false, false},       {StatusGame::start, false, false, false},
      {StatusGame::flyScene, false, false, false},   {StatusGame::stop, false, false, false},
      {StatusGame::play, true, false, false},        {StatusGame::play, true, true, true},
      {StatusGame::bonusEffect, false, false, true}, {StatusGame::play, false, false, true},
  };
  for (const Row& r : rows) {
    Modules::statusGame = r.status;
    Modules::panelBGEffectBonus->SetActive(r.backdrop);
    Modules::runAffterDownBonus = r.afterDown;
    const float before = tc->listShowTerrain[0]->LocalPosition().z;
    Frames(1);
    EXPECT_EQ(tc->listShowTerrain[0]->LocalPosition().z != before, r.moves)
        << StatusGameName(r.status) << " backdrop " << r.backdrop << " after " << r.afterDown;
  }
}

// ---- Game over --------------------------------------------------------------------------------

TEST_F(TerrainControllerTest, GameOverPushesTheTrackAwayInThirteenFrames) {
  for (float start : {0.0f, -3.5f}) {
    Fresh();
    TerrainController* tc = Standard();
    SavedPosition(0, 0, start);
    tc->ResetTerrain();
    Modules::statusGame = StatusGame::over;
    int frames = 0;
    // The limit of 100 frames turns an effect that never ends into a failed count instead of a
    // hang.
    while (!Modules::runGameOverEffect && frames < 100) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, 13) << "from z " << start;
    EXPECT_EQ(tc->pointFirst, start);
    // Thirteen steps of 0.25 make 3.25, which takes 0 to 3.25 and -3.5 to -0.25. Quarters are
    // exact in a float, so plain equality works here.
    EXPECT_EQ(tc->listShowTerrain[0]->LocalPosition().z, start + 13 * 0.25f);
    ExpectTouching(*tc);
    Frames(10);
    EXPECT_EQ(tc->listShowTerrain[0]->LocalPosition().z, start + 13 * 0.25f) << "then still";
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
  }
}

// ---- Score ---------------------------------------------------------------------------------

TEST_F(TerrainControllerTest, TheScoreShowsAtLeastSevenDigits) {
  struct Row {
    float score;
    const char* shown;
  };
  const Row rows[] = {{0, "0000000"},         {123, "0000123"},     {122.5f, "0000122"},    {123.5f, "0000124"},
                      {999999.4f, "0999999"}, {1234567, "1234567"}, {12345678, "12345678"}, {1e9f, "1000000000"}};
  TerrainController* tc = Standard();
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  Handle<Object> label = engine::CreateObject("TextScore");
  Modules::textScorePlay = engine::HandleOf(label->AddComponent<engine::Text>());
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0;
  for (const Row& r : rows) {
    Modules::scorePlayer = r.score;
    Frames(1);
    EXPECT_EQ(Modules::textScorePlay->GetText(), r.shown) << "score " << r.score;
  }
}

// ---- Speed ---------------------------------------------------------------------------------

TEST_F(TerrainControllerTest, TheSpeedClimbsInStepsIsClampedOnceAndStops) {
  TerrainController* tc = Standard();
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  tc->numEditSpeed = 0;  // only the ramp matters here
  Modules::statusGame = StatusGame::play;
  // Raises of 0.001 lead from here to 1.4985, 1.4995 and 1.5005, then the clamp to 1.5. With the
  // starting value that makes five entries.
  Modules::speedGame = 1.4975f;
  std::vector<float> steps{Modules::speedGame};
  int framesAbove = 0, longestAbove = 0;
  // Twenty seconds hold the three raises and the clamp, one every three seconds, with time left
  // over to show that nothing follows.
  for (int f = 0; f < 60 * 20; ++f) {
    Frames(1);
    if (Modules::speedGame != steps.back()) steps.push_back(Modules::speedGame);
    // The counter restarts whenever the speed is back within the limit, so what is measured is the
    // longest unbroken stretch above it.
    framesAbove = Modules::speedGame > Modules::maxSpeedGame ? framesAbove + 1 : 0;
    longestAbove = std::max(longestAbove, framesAbove);
  }
  ASSERT_EQ(steps.size(), 5u) << ::testing::PrintToString(steps);
  EXPECT_NEAR(steps[1], 1.4985f, 1e-6);
  EXPECT_NEAR(steps[2], 1.4995f, 1e-6);
  // The raise itself may overshoot. The limit is applied on the next call, which also ends the
  // ramp.
  EXPECT_GT(steps[3], 1.5f);
  EXPECT_EQ(steps[4], 1.5f);
  EXPECT_LE(longestAbove, 3 * 60 + 1) << "above the top for at most one period";
  EXPECT_FALSE(tc->IsInvoking("UpdateSpeedMap")) << "the ramp is over";
}

TEST_F(TerrainControllerTest, TheRampWaitsOutsideARunAndARebuildRestartsIt) {
  TerrainController* tc = Standard();
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  Modules::statusGame = StatusGame::menu;
  // Ten seconds in the menu cover more than three periods. The call must remain scheduled without
  // raising anything, so that the ramp is ready when a run begins.
  Frames(60 * 10);
  EXPECT_EQ(Modules::speedGame, 0.78f);
  EXPECT_TRUE(tc->IsInvoking("UpdateSpeedMap"));
  Modules::statusGame = StatusGame::play;
  // Three seconds and two frames are enough for one raise, from 0.78 to 0.781.
  Frames(60 * 3 + 2);
  EXPECT_NEAR(Modules::speedGame, 0.781f, 1e-6);
  tc->ResetTerrain();
  tc->ResetTerrain();
  // The count covers every pending call in the engine, so a second ramp left over from either
  // rebuild would make it 2 or more, and the speed would climb too fast.
  EXPECT_EQ(engine::TimedCalls::Get().PendingCount(), 1u) << "a rebuild replaces the pending raise";
}

// ---- Bonus road ----------------------------------------------------------------------------

TEST_F(TerrainControllerTest, ABonusRoadStartsWithFivePiecesBehindTheHero) {
  TerrainController* tc = Standard();
  Modules::panelFakeCity = engine::CreateObject("FakeCity");
  // The run starts in scene 1 because the scene to return to is checked below, and a 0 there could
  // be mistaken for a value never written.
  SavedPosition(1, 3, 0);
  tc->ResetTerrain();
  // A copy of the list is needed, since SetBonusScene replaces it and the old pieces must still be
  // checked afterwards.
  std::vector<Handle<Object>> before = tc->listShowTerrain;
  Modules::speedGame = 0.9f;
  tc->SetBonusScene();
  // The road is laid from its last piece towards its first, because the hero flies back over it
  // before running it.
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"X6", "X5", "X4", "X3", "X2"}));
  EXPECT_EQ(Zs(*tc), (std::vector<float>{0, -10, -20, -30, -40}));
  EXPECT_EQ(tc->maxShowTerrainFront, 5);
  EXPECT_EQ(tc->maxShowTerrainBack, 5);
  EXPECT_EQ(tc->runFront, -1);
  // Counting down from 6, the five pieces used places 6 to 2, so place 1 comes next.
  EXPECT_EQ(tc->runCodeTerrain, 1);
  EXPECT_EQ(tc->oldIndexScenesNow, 1);
  // The speed is put aside before it is set to 0. The turn at the road's start gives it back, so
  // losing it would leave the hero standing still.
  EXPECT_EQ(tc->oldSpeedGame, 0.9f);
  EXPECT_EQ(Modules::speedGame, 0.0f);
  EXPECT_FALSE(Modules::panelFakeCity->ActiveSelf());
  for (Handle<Object> p : before) EXPECT_FALSE(p->ActiveSelf());
  EXPECT_TRUE(tc->IsInvoking("UpdateSpeedBack"));
}

TEST_F(TerrainControllerTest, TheBonusFlightRunsBackToTheRoadsStartThenTheRoadIsRunForward) {
  TerrainController* tc = Standard();
  Modules::panelFakeCity = engine::CreateObject("FakeCity");
  Handle<Object> label = engine::CreateObject("TextScore");
  Modules::textScorePlay = engine::HandleOf(label->AddComponent<engine::Text>());
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::useBonus = true;
  Modules::speedGame = 0.9f;
  tc->SetBonusScene();

  // Still while the chest shows, then away from the camera ever faster.
  Frames(85);
  EXPECT_EQ(tc->listShowTerrain[0]->LocalPosition().z, 0.0f);
  float lastStep = 0;
  bool accelerating = true;
  int frames = 0;
  // The newest piece is followed and not the first, since the first can be recycled at any moment
  // of the flight.
  float z = tc->listShowTerrain.back()->LocalPosition().z;
  // Thirty seconds is only a safeguard; the assertion after the loop reports a flight that never
  // arrived.
  while (!Modules::startBonusRoad && frames < 60 * 30) {
    Frames(1);
    ++frames;
    // On the turning frame the list changes its order, and its last piece is a different one, so
    // that step would say nothing about speed.
    if (Modules::startBonusRoad) break;
    const float now = tc->listShowTerrain.back()->LocalPosition().z;
    // When a piece is added behind, the end of the list jumps to a lower z and the step turns
    // negative. Both checks below skip such frames.
    const float stepNow = now - z;
    // The small allowance absorbs rounding in the positions, so only a real slowing down counts.
    if (stepNow + 1e-5f < lastStep && stepNow > 0) accelerating = false;
    if (stepNow > 0) lastStep = stepNow;
    z = now;
  }
  ASSERT_TRUE(Modules::startBonusRoad);
  EXPECT_TRUE(accelerating);
  EXPECT_EQ(Modules::scorePlayer, 0.0f) << "no points while flying backward";
  EXPECT_EQ(Modules::textScorePlay->GetText(), "");

  // Turned round: the road's first pieces, nearest first, and the next one laid ahead.
  EXPECT_EQ(tc->runFront, 1);
  // The flight had X0 furthest behind; running forward it must lead the list, and the next place
  // counts up from 5 again.
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"X0", "X1", "X2", "X3", "X4"}));
  ExpectTouching(*tc);
  EXPECT_EQ(tc->runCodeTerrain, 5);
  EXPECT_EQ(Modules::speedGame, 0.9f);
  EXPECT_FALSE(tc->IsInvoking("UpdateSpeedBack"));
  EXPECT_TRUE(Logged("ShowMessageBonusRoad(2)"));

  // The road ends after its last piece while the bonus lasts.
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0;
  // Five of the seven pieces are on show, so two recycles lay X5 and X6 and use up the road.
  RecycleOnce(*tc);
  RecycleOnce(*tc);
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"X2", "X3", "X4", "X5", "X6"}));
  RecycleOnce(*tc);
  // Nothing is left to lay, and unlike a normal scene the road does not wrap to X0: each further
  // recycle shortens the row, to four and then to three.
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"X3", "X4", "X5", "X6"}));
  RecycleOnce(*tc);
  EXPECT_EQ(tc->listShowTerrain.size(), 3u);

  // Back to the scene that was left, whatever the caller asks; the index carries on and wraps.
  Modules::useBonus = false;
  // Scene 3 is asked for, but the scene remembered when the bonus began wins. The memory is then
  // cleared to -1, so that the next change is free again.
  tc->SetNewScene(3);
  EXPECT_EQ(tc->indexScenesNow, 0);
  EXPECT_EQ(tc->oldIndexScenesNow, -1);
  // The road used places 0 to 6, which leaves the index at 7. Scene 0 has eight pieces, so A7 is
  // laid first and the rest wrap to A0.
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"A7", "A0", "A1", "A2"}));
  EXPECT_EQ(tc->maxShowTerrainFront, 4);
  EXPECT_TRUE(Modules::panelFakeCity->ActiveSelf());
}

// ---- Scene changes -------------------------------------------------------------------------

TEST_F(TerrainControllerTest, AnyNormalSceneButTheCurrentOneIsDrawn) {
  // Counts how often each scene comes up over thirty fixed seeds, which makes the draw repeatable
  // from run to run.
  std::map<int, int> drawn;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Fresh();
    engine::RandomSeed(seed);
    TerrainController* tc = Standard();
    SavedPosition(1, 2, 0);
    tc->ResetTerrain();
    // -1 asks for a draw. From scene 1 the candidates are the normal scenes 0 and 3, and both must
    // turn up.
    tc->SetNewScene(-1);
    ++drawn[tc->indexScenesNow];
    EXPECT_EQ(tc->listShowTerrain.size(), 4u);
    // Starting at place 2, the first track uses 2 to 5 and the new scene 6, 7, 0 and 1. The next
    // place is thus 2, which is 10 wrapped by 8.
    EXPECT_EQ(tc->runCodeTerrain, 10 % 8) << "the place carries on into the new scene";
    EXPECT_EQ(tc->listShowTerrain[0]->LocalPosition().z, 0.0f);
  }
  EXPECT_EQ(drawn.count(1), 0u);
  EXPECT_GT(drawn[0], 0);
  EXPECT_GT(drawn[3], 0);
  EXPECT_EQ(drawn.count(2), 0u) << "never a bonus road";
}

TEST_F(TerrainControllerTest, AGivenSceneIsTaken) {
  TerrainController* tc = Standard();
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  // The new scene carries on at place 4, after the four pieces already laid, so it opens with C4
  // and not C0.
  tc->SetNewScene(3);
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"C4", "C5", "C6", "C7"}));
}

TEST_F(TerrainControllerTest, WithNoOtherNormalSceneTheTrackStaysOnItsScene) {
  // Scene 0 is both the current scene and the only normal one, so a draw that excludes the current
  // scene has no possible result.
  TerrainController* tc = MakeTrack({SceneCodes("A", 8)}, {0}, {});
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  tc->SetNewScene(-1);  // would draw for ever
  EXPECT_EQ(tc->indexScenesNow, 0);
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"A4", "A5", "A6", "A7"}));
  EXPECT_TRUE(Logged("TRACK: "));
}

// A code the pool found no template for is stepped over, so the track has no hole.
TEST_F(TerrainControllerTest, AnEmptyPlaceInTheSceneIsSteppedOver) {
  std::vector<Handle<Object>> templates;
  // Every code of the scene gets a template except Q, which leaves place 1 of the built pool
  // empty.
  for (const char* c : {"A0", "A2", "A3", "A4", "A5", "A6", "A7"}) templates.push_back(PieceTemplate({c}));
  BuildAll(*MakePool(templates, {{"A0", "Q", "A2", "A3", "A4", "A5", "A6", "A7"}}));
  ASSERT_TRUE(Instance(0, 1).IsNull());
  camera = engine::CreateObject("MainCamera");
  auto* tc = camera->AddComponent<TerrainController>();
  tc->listIndexScenesNormal = {0};
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  // Four real pieces are still laid, from places 0, 2, 3 and 4. The skipped place counts in the
  // index, which ends at 5 and not 4.
  EXPECT_EQ(Codes(*tc), (std::vector<std::string>{"A0", "A2", "A3", "A4"}));
  ExpectTouching(*tc);
  EXPECT_EQ(tc->runCodeTerrain, 5);
}

// ---- Saved track state ---------------------------------------------------------------------

float GroundOneAndAQuarter() { return 1.25f; }

TEST_F(TerrainControllerTest, TheTrackStateNamesTheFirstPieceOnShow) {
  struct Row {
    const char* name;
    std::vector<PieceDef> defs;
    int savedIndex;
    float secondZ;  // NAN: where it was laid
    bool tutorial;
    // The parts are the scene, the place of the first piece, its z and the ground height near the
    // hero, the four values the saver stores.
    engine::Vector4 state;
    std::string codes;
  };
  const float laid = std::nanf("");
  // clang-format off
  const Row rows[] = {
      {"all may lie under the hero", {}, 2, laid, false, {0, 2, -3.5f, 1.25f}, "A2;A3;A4;A5"},
      {"wrapped", {}, 6, laid, false, {0, 6, -3.5f, 1.25f}, "A6;A7;A0;A1"},
      {"tutorial", {}, 0, laid, true, {0, 0, -3.5f, 1.25f}, "A0;A1;A2;A3"},
      {"second may not, but is far", {{"A3", 10, {}, 0, false}}, 2, 20.0f, false, {0, 2, -3.5f, 1.25f}, "A2;A3;A4;A5"},
      {"second may not and is near", {{"A3", 10, {}, 0, false}}, 2, 19.9f, false, {0, 2, 0, 0}, "A2;A3;A4;A5"},
      {"first may not: back to one that may",
       {{"A2", 10, {}, 0, false}, {"A1", 10, {}, 0, false}}, 2, laid, false, {0, 0, 0, 0}, ""},
      {"first may not, none before it may",
       {{"A0", 10, {}, 0, false}, {"A1", 10, {}, 0, false}}, 1, laid, false, {0, -1, 0, 0}, ""},
  };
  // clang-format on
  for (const Row& r : rows) {
    Fresh();
    SCOPED_TRACE(r.name);
    // A fixed height takes the place of the real ground, so the fourth part of the state is known
    // to be 1.25 wherever it is kept.
    TerrainController::groundNearHero = &GroundOneAndAQuarter;
    Modules::gameGuide = r.tutorial ? "YES" : "NO";
    TerrainController* tc = Standard(r.defs);
    SavedPosition(0, r.savedIndex, -3.5f, "stale");
    tc->ResetTerrain();
    ASSERT_EQ(tc->listCodeTerrain, "") << "the stale list was no code of these places";
    // The default is not a number and is never equal to itself, so it has to be recognised with
    // isnan and not by comparison.
    if (!std::isnan(r.secondZ)) tc->listShowTerrain[1]->SetLocalPosition({0, 0, r.secondZ});
    // The call must replace this in every row, also where the result is an empty list; text that
    // survived would later rebuild the wrong variants.
    tc->listCodeTerrain = "left over";
    const engine::Vector4 state = tc->GetPointRunTerrain();
    EXPECT_EQ(state, r.state) << ::testing::PrintToString(std::vector<float>{state.x, state.y, state.z, state.w});
    EXPECT_EQ(tc->listCodeTerrain, r.codes);
  }
}

TEST_F(TerrainControllerTest, TheTutorialsFirstPieceIndexWrapsWithinItsLoop) {
  Modules::gameGuide = "YES";
  TerrainController* tc = Standard();
  SavedPosition(0, 0, 0);
  tc->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0;
  // One recycle puts A0 behind A3, so the row is A1, A2, A3, A0 and the place to save is 1.
  RecycleOnce(*tc);
  EXPECT_EQ(tc->GetPointRunTerrain().y, 1.0f) << "first on show is A1";
}

TEST_F(TerrainControllerTest, OneOrNoPieceOnShow) {
  TerrainController* tc = Standard();
  // The number of pieces is cut before the track is laid, since ResetTerrain fills the row up to
  // it.
  tc->maxShowTerrainFront = 1;
  SavedPosition(0, 5, 2.0f);
  tc->ResetTerrain();
  ASSERT_EQ(tc->listShowTerrain.size(), 1u);
  // With no second piece to look at, the place and z of the first are still reported, and the code
  // list is a single code without a separator.
  EXPECT_EQ(tc->GetPointRunTerrain(), engine::Vector4(0, 5, 2.0f, 0));
  EXPECT_EQ(tc->listCodeTerrain, "A5");
}

TEST_F(TerrainControllerTest, TheSaverStoresTheGeneratorsStateAndItsCodes) {
  TerrainController* tc = Standard();
  SavedPosition(3, 2, -1.0f);
  tc->ResetTerrain();
  // The piece is moved after laying, so the saved z must come from the track as it stands now and
  // not from the -1 it was loaded with.
  tc->listShowTerrain[0]->SetLocalPosition({0, 0, -4.0f});
  // The saver has to overwrite this with the generator's own codes.
  Modules::listCodeTerrain = "not this";
  Modules::UpdateIndexRunTerrain();
  EXPECT_EQ(Modules::indexTypeTerrain, 3);
  EXPECT_EQ(Modules::indexRunTerrain, 2);
  EXPECT_EQ(Modules::pointRunTerrain, -4.0f);
  EXPECT_EQ(Modules::pointHeroTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "C2;C3;C4;C5");
}

// On a bonus road the state is all zeros, so the menu afterwards shows the start of scene 0.
TEST_F(TerrainControllerTest, OnABonusRoadTheSaverStoresTheStartOfSceneZero) {
  // Scene, index, z and codes are all set to something else first, so the zeros stored at the end
  // cannot be values that were there before.
  TerrainController* tc = Standard();
  SavedPosition(3, 2, -1.0f, "C2;C3");
  tc->ResetTerrain();
  tc->SetBonusScene();
  EXPECT_EQ(tc->GetPointRunTerrain(), engine::Vector4(0, 0, 0, 0));
  Modules::UpdateIndexRunTerrain();
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
  EXPECT_EQ(Modules::pointHeroTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "") << "the generator's list, emptied when the road began";
}

TEST_F(TerrainControllerTest, ANegativeIndexSavesNothing) {
  // Neither A0 nor A1 may lie under the hero, and the track starts at A1, so the search for an
  // earlier place ends at -1.
  TerrainController* tc = Standard({{"A0", 10, {}, 0, false}, {"A1", 10, {}, 0, false}});
  SavedPosition(0, 1, 0, "");
  tc->ResetTerrain();
  // These differ from everything the generator could report here. If they survive, the saver wrote
  // nothing, and the last good position is kept for the menu.
  Modules::indexTypeTerrain = 3;
  Modules::indexRunTerrain = 6;
  Modules::UpdateIndexRunTerrain();
  EXPECT_EQ(Modules::indexTypeTerrain, 3);
  EXPECT_EQ(Modules::indexRunTerrain, 6);
}

// ---- The score-to-beat panel -------------------------------------------------------------------

// A stand-in picture host: every request answers with the same status and body.
class FakeHost : public engine::Web::Backend {
 public:
  // The list of addresses belongs to the test and is only written through, so the test can read
  // what was asked for after handing the host over to the engine.
  FakeHost(int status, std::vector<uint8_t> body, std::vector<std::string>* urls)
      : status_(status), body_(std::move(body)), urls_(urls) {}
  uint64_t Begin(const engine::Web::Outgoing& request) override {
    // A request is noted and queued but not answered yet, which gives the test time to see the
    // placeholder. Numbers are raised before use, so the first is 1.
    urls_->push_back(request.url);
    pending_.push_back(++next_);
    return next_;
  }
  // A request that was given up leaves the queue and is never answered.
  void Abort(uint64_t id) override { std::erase(pending_, id); }
  void Poll(std::vector<engine::Web::Finished>& out) override {
    // All waiting requests are answered at once and then forgotten, so each gets exactly one
    // answer.
    for (uint64_t id : pending_) out.push_back({id, status_, "", body_});
    pending_.clear();
  }

 private:
  int status_;
  std::vector<uint8_t> body_;
  std::vector<std::string>* urls_;
  std::vector<uint64_t> pending_;
  uint64_t next_ = 0;
};

class HighScorePanelTest : public TerrainControllerTest {
 protected:
  void SetUp() override {
    TerrainControllerTest::SetUp();
    tc = Standard();
    SavedPosition(0, 0, 0);
    tc->ResetTerrain();
    // The badge template and its layer, as the scene has them.
    Handle<Object> badge = engine::World::Get().CreateTemplate("EffectAvatar");
    engine::CreateObject("Avatar", badge)->AddComponent<engine::Image>();
    engine::CreateObject("TextHighScore", badge)->AddComponent<engine::Text>();
    tc->effectAvatar = badge;
    tc->containEffectAvatar = engine::CreateObject("ContainEffectAvatar");
    // The panel: the rival's avatar and name, and the points still to go.
    Modules::panelHighScoreNow = engine::CreateObject("PanelHighScoreNow");
    avatar = engine::CreateObject("Avatar", Modules::panelHighScoreNow)->AddComponent<engine::Image>();
    name = engine::CreateObject("TextHighScore", Modules::panelHighScoreNow)->AddComponent<engine::Text>();
    Handle<Object> toGo = engine::CreateObject("TextToGo", Modules::panelHighScoreNow);
    Modules::textHighScore = engine::HandleOf(toGo->AddComponent<engine::Text>());
    rivalPicture = std::make_shared<engine::Sprite>();
    avatar->SetSprite(rivalPicture);
    Modules::iconAvatarNull = std::make_shared<engine::Sprite>();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0;
    Modules::totalScoreNow = 1e9f;
    Frames(30);  // the run has been going for a while
  }
  std::vector<Object*> Badges() const {
    const auto& badges = tc->containEffectAvatar->ChildrenView();
    std::vector<Object*> out(badges.begin(), badges.end());
    return out;
  }
  static std::string BadgeName(Object* badge) {
    return badge->FindChild("TextHighScore")->GetComponentPtr<engine::Text>()->GetText();
  }
  static void Rivals(std::vector<std::tuple<std::string, std::string, float>> rivals) {
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    for (auto& [link, who, score] : rivals) {
      Modules::fbAvatarEnemy.push_back(link);
      Modules::fbNameEnemy.push_back(who);
      Modules::fbHighScore.push_back(score);
    }
  }
  static std::vector<uint8_t> Png(int w, int h) { return engine::Picture(w, h).EncodePng(); }

  TerrainController* tc = nullptr;
  engine::Image* avatar = nullptr;
  engine::Text* name = nullptr;
  engine::SpriteRef rivalPicture;
};

TEST_F(HighScorePanelTest, ShowsThePointsStillToGo) {
  Modules::totalScoreNow = 100;
  // 100 - 40.4 is 59.6, shown as 60: the points are rounded, not cut off.
  Modules::scorePlayer = 40.4f;
  Frames(1);
  EXPECT_EQ(Modules::textHighScore->GetText(), "60");
  EXPECT_TRUE(Modules::panelHighScoreNow->ActiveSelf());
  EXPECT_TRUE(Badges().empty());
}

TEST_F(HighScorePanelTest, PassingTheOwnBestShowsTheLocalisedBadgeAndHidesThePanel) {
  Modules::totalScoreNow = 100;
  // Reaching the total exactly already counts as passing it. No rivals are listed, so the record
  // is the player's own.
  Modules::scorePlayer = 100;
  Frames(1);
  ASSERT_EQ(Badges().size(), 1u);
  EXPECT_EQ(BadgeName(Badges()[0]), AllLanguages::playHighScore[static_cast<size_t>(Modules::indexLanguage)]);
  EXPECT_EQ(Badges()[0]->FindChild("Avatar")->GetComponentPtr<engine::Image>()->GetSprite(), rivalPicture);
  EXPECT_FALSE(Modules::panelHighScoreNow->ActiveSelf());
  // At 60 frames a second this is one frame more than the badge's second of life.
  Frames(61);
  EXPECT_TRUE(Badges().empty()) << "gone after a second";
}

TEST_F(HighScorePanelTest, PassingTheLastRivalHidesThePanel) {
  Rivals({{"http://pics/amy.png", "amy", 100}});
  // The panel shows names in capitals while the lists keep them as received, hence amy above and
  // AMY here.
  name->SetText("AMY");
  Modules::totalScoreNow = 100;
  Modules::scorePlayer = 150;
  Frames(1);
  ASSERT_EQ(Badges().size(), 1u);
  EXPECT_EQ(BadgeName(Badges()[0]), "AMY");
  EXPECT_FALSE(Modules::panelHighScoreNow->ActiveSelf());
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
  EXPECT_TRUE(Modules::fbHighScore.empty());
  EXPECT_TRUE(Modules::fbAvatarEnemy.empty());
}

TEST_F(HighScorePanelTest, PassingARivalShowsTheNextOneAndFetchesTheirPicture) {
  std::vector<std::string> urls;
  engine::Web::SetBackendForTest(std::make_unique<FakeHost>(200, Png(200, 90), &urls));
  Rivals({{"http://pics/zed.png", "zed ÿ", 500}, {"http://pics/amy.png", "amy", 100}});
  name->SetText("AMY");
  Modules::totalScoreNow = 100;
  Modules::scorePlayer = 150;
  Frames(1);
  ASSERT_EQ(Badges().size(), 1u);
  EXPECT_EQ(BadgeName(Badges()[0]), "AMY");
  EXPECT_TRUE(Modules::panelHighScoreNow->ActiveSelf());
  EXPECT_EQ(name->GetText(), "ZED ÿ");
  EXPECT_FALSE(name->richText) << "another player's name is drawn as typed";
  EXPECT_FALSE(Badges()[0]->FindChild("TextHighScore")->GetComponentPtr<engine::Text>()->richText);
  EXPECT_EQ(Modules::totalScoreNow, 500.0f);
  EXPECT_EQ(avatar->GetSprite(), Modules::iconAvatarNull) << "the placeholder until the picture comes";
  EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"zed ÿ"});
  EXPECT_EQ(urls, std::vector<std::string>{"http://pics/zed.png"});

  engine::Web::Poll();
  Frames(1);
  const engine::SpriteRef shown = avatar->GetSprite();
  ASSERT_TRUE(shown);
  ASSERT_NE(shown, Modules::iconAvatarNull);
  EXPECT_EQ(shown->Rect(), (engine::PixelRect{0, 0, 128, 90})) << "the lower-left corner, at most 128 a side";
  EXPECT_EQ(shown->Pivot(), engine::Vector2(0, 0));
  Frames(1);
  EXPECT_EQ(Modules::textHighScore->GetText(), "350");
}

TEST_F(HighScorePanelTest, AFailedDownloadOrAPictureTooLargeLeavesThePlaceholder) {
  struct Case {
    const char* name;
    int status;
    std::vector<uint8_t> body;
  };
  const Case cases[] = {{"an error", 404, Png(64, 64)},
                        {"over 1024 px a side", 200, Png(1500, 4)},
                        {"not a picture", 200, {'G', 'I', 'F', '8', '9', 'a'}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> urls;
    engine::Web::SetBackendForTest(std::make_unique<FakeHost>(c.status, c.body, &urls));
    Rivals({{"http://pics/zed.png", "zed", 500}, {"http://pics/amy.png", "amy", 100}});
    Modules::totalScoreNow = 100;
    Modules::scorePlayer = 150;
    Frames(1);
    engine::Web::Poll();
    Frames(2);
    EXPECT_EQ(avatar->GetSprite(), Modules::iconAvatarNull);
    EXPECT_EQ(urls.size(), 1u);
    Frames(15);  // past the download throttle
  }
}

TEST_F(HighScorePanelTest, NoPictureIsNoRequest) {
  std::vector<std::string> urls;
  engine::Web::SetBackendForTest(std::make_unique<FakeHost>(200, Png(64, 64), &urls));
  Rivals({{"Null", "zed", 500}, {"http://pics/amy.png", "amy", 100}});
  Modules::totalScoreNow = 100;
  Modules::scorePlayer = 150;
  Frames(3);
  EXPECT_EQ(Modules::totalScoreNow, 500.0f);
  EXPECT_TRUE(urls.empty());
  EXPECT_EQ(avatar->GetSprite(), Modules::iconAvatarNull);
}

TEST_F(HighScorePanelTest, BadgesAndDownloadsAreThrottledToOneInAFifthOfASecond) {
  std::vector<std::string> urls;
  engine::Web::SetBackendForTest(std::make_unique<FakeHost>(404, std::vector<uint8_t>{}, &urls));
  Rivals({{"http://pics/c.png", "cy", 300}, {"http://pics/b.png", "bo", 200}, {"http://pics/a.png", "al", 100}});
  Modules::totalScoreNow = 100;
  Modules::scorePlayer = 1000;  // passes all three in consecutive frames
  Frames(3);
  EXPECT_EQ(Badges().size(), 1u);
  EXPECT_EQ(urls, std::vector<std::string>{"http://pics/b.png"});
  EXPECT_FALSE(Modules::panelHighScoreNow->ActiveSelf());
  tc->CreateEffectAvatar(nullptr, "later");
  EXPECT_EQ(Badges().size(), 1u);
  Frames(12);
  tc->CreateEffectAvatar(nullptr, "later");
  EXPECT_EQ(Badges().size(), 2u);
}

}  // namespace
}  // namespace tracktest
