// The police chaser: the delayed replay of the hero, the clip of the replayed state, the near and
// far runs with their sirens, the end-of-run reactions, and the template the content builds.
#include "game/runner/enemy_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/chaser_setup.h"
#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
// The hero stands at z 0 in these tests, so negative values are behind him. The two points lie
// 10.5 units apart, the distance used in the level-move test.
constexpr float kNear = -3.5f;
constexpr float kFar = -14.0f;

// Only the name and the length matter to these tests: Playing looks clips up by name, and the
// length decides when a clip ends.
engine::ClipRef Clip(std::string name, float length) {
  return std::make_shared<const engine::AnimationClip>(std::move(name), length);
}

engine::AudioClipRef Sound(const std::string& name) {
  return engine::AudioClip::Create(name, 1, std::vector<float>(4800, 0.1f));
}

class ChaserTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Animation::Install();
    Modules::statusGame = StatusGame::play;
    Modules::distanceEnemy = 1;

    // One free player: the siren that played is the clip it holds.
    Handle<Object> pool = engine::CreateObject("Sounds");
    siren = pool->AddComponent<engine::AudioSource>();
    Modules::audioSource.push_back(engine::HandleOf(siren));
    Modules::audioPoNear = Sound("PoNear");
    Modules::audioPoFar = Sound("PoFar");
    Modules::audioPoStart = Sound("PoStart");

    // The hero stand-in: a display copy never moves by itself, so the test places it.
    Handle<Object> heroObject = engine::CreateObject("Hero");
    heroObject->SetPosition({0, 0.3f, 0});
    hero = heroObject->AddComponent<HeroController>();
    hero->onlyShowMenu = 1;
    Modules::mainCharacter = heroObject;

    Handle<Object> root = engine::CreateObject("PoliceChaser");
    root->SetPosition({-4, 0.3f, -6});
    player = root->AddComponent<engine::ClipPlayer>();
    body = engine::CreateObject("Hips", root);
    shadow = engine::CreateObject("Shadow", root);
    // Set before the component wakes, as a template copy would carry them.
    EnemyController proto;
    proto.aniEnemy = engine::HandleOf(player);
    proto.aniRun = Clip("policeRun", 10.0f);
    proto.aniJump = Clip("policeJump", 0.5f);
    proto.aniFall = Clip("policeFall", 0.5f);
    proto.aniStan = Clip("policeStan", 0.5f);
    proto.aniAttack = Clip("policeAttack", 0.5f);
    proto.aniIdleStart = Clip("policeIdleStart", 2.0f);
    proto.pointZNear = kNear;
    proto.pointZFar = kFar;
    proto.pointX = 0.0f;
    for (const engine::ClipRef& c :
         {proto.aniRun, proto.aniJump, proto.aniFall, proto.aniStan, proto.aniAttack, proto.aniIdleStart}) {
      player->AddClip(c);
    }
    chaser = root->AddComponent<EnemyController>(proto);
  }

  void StartRun() {
    chaser->ReStart(false);
    siren->Stop();
  }
  Vector3 HeroAt(const Vector3& p) {
    hero->GetObject().SetPosition(p);
    return p;
  }
  Vector3 Pos() const { return chaser->GetObject().Position(); }
  bool Shown() const { return body->ActiveSelf() && shadow->ActiveSelf(); }
  bool Hidden() const { return !body->ActiveSelf() && !shadow->ActiveSelf(); }
  std::string SirenPlayed() const {
    return siren->IsPlaying() && siren->Clip() ? siren->Clip()->Name() : std::string();
  }
  std::string Playing() const {
    for (const char* name :
         {"policeRun", "policeJump", "policeFall", "policeStan", "policeAttack", "policeIdleStart"}) {
      if (player->IsPlaying(name)) return name;
    }
    return "";
  }

  engine::AudioSource* siren = nullptr;
  HeroController* hero = nullptr;
  engine::ClipPlayer* player = nullptr;
  EnemyController* chaser = nullptr;
  Handle<Object> body, shadow;
};

// ---- Replay ---------------------------------------------------------------------------------

struct DelayCase {
  // The newest record counts as one of them, so a delay of 10 gives a lag of 9 steps and a delay
  // of 1 replays the record just taken.
  int timeDelayFollow;
  int lagSteps;  // the oldest of timeDelayFollow records is that many steps before the newest
};

class ChaserReplayDelay : public ChaserTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(ChaserReplayDelay, EachStepReplaysTheRecordTakenTheLagBefore) {
  const DelayCase c = GetParam();
  chaser->timeDelayFollow = c.timeDelayFollow;
  StartRun();
  // The hero's position minus the chaser's, taken at the restart. It is subtracted from each
  // replayed point, so he keeps the distance he started with.
  const Vector3 offset = chaser->detalPoint;
  const Vector3 untouched = chaser->pointNewEnemy;
  std::vector<Vector3> heroPath;
  for (int step = 0; step < 40; ++step) {
    // The hero's x differs at each step, so the replayed value tells exactly which record was
    // used. Step 12 with a lag of 9 has to give the x of step 3, 0.75, less the offset.
    heroPath.push_back(HeroAt({0.25f * static_cast<float>(step), 0.1f * static_cast<float>(step), 0}));
    hero->statusHero = step % 3 == 0 ? StatusHero::jump : StatusHero::run;
    // Called directly and not through a frame, so that one loop turn is exactly one record and one
    // replay, whatever the frame rate.
    chaser->FixedUpdate();
    if (step < c.lagSteps) {
      EXPECT_EQ(chaser->pointNewEnemy, untouched) << "nothing to replay yet at step " << step;
      continue;
    }
    const Vector3 replayed = heroPath[static_cast<size_t>(step - c.lagSteps)];
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, replayed.x - offset.x) << "step " << step;
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.y, replayed.y - offset.y) << "step " << step;
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.z, Pos().z) << "z is the chaser's own";
    // The state has to come from the same record as the position. At step 12 with a lag of 9 that
    // is step 3, a jump, and one step later it is a run.
    const StatusHero expected = (step - c.lagSteps) % 3 == 0 ? StatusHero::jump : StatusHero::run;
    EXPECT_EQ(chaser->mesRunAniNow, expected) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, ChaserReplayDelay,
                         ::testing::Values(DelayCase{10, 9}, DelayCase{4, 3}, DelayCase{1, 0}));

TEST_F(ChaserTest, TheBufferHoldsOneRunOfRecordsAndNeverGrows) {
  StartRun();
  // Read after the restart, so it is the room the run starts with. Growing past it would mean an
  // allocation during play.
  const size_t capacity = chaser->stepHero.capacity();
  for (int step = 0; step < 200; ++step) {
    HeroAt({static_cast<float>(step % 5) - 2.0f, 0.3f, 0});
    chaser->FixedUpdate();
  }
  // Between steps nine records remain: the tenth is added, the oldest is replayed and dropped, and
  // the buffer is back at nine. The states are kept in a second list that must stay the same
  // length, or positions and clips would drift apart.
  EXPECT_EQ(chaser->stepHero.size(), 9u);
  EXPECT_EQ(chaser->aniHero.size(), chaser->stepHero.size());
  EXPECT_EQ(chaser->stepHero.capacity(), capacity) << "the replay buffer reallocated in a run";
}

TEST_F(ChaserTest, XAndYFollowTheHeroWithTheStartOffsetWhileZStaysHis) {
  // He starts at pointX = 0, level 1: 3.5 behind the hero, in its lane.
  StartRun();
  EXPECT_EQ(Pos(), (Vector3{0, 0.3f, kNear}));
  HeroAt({2.0f, 3.0f, 0.0f});
  Frames(60);
  EXPECT_NEAR(Pos().x, 2.0f, 1e-3f);
  // Hero and chaser start at the same height, so the y offset is 0 and he reaches the hero's own
  // height.
  EXPECT_NEAR(Pos().y, 3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Pos().z, kNear);
}

TEST_F(ChaserTest, AfterACrashHeLinesUpWithTheLaneTheHeroCameFrom) {
  StartRun();
  HeroAt({2.0f, 0.3f, 0});
  Frames(30);
  // The hero still stands at x 2 while the lane he came from is -2. The two values differ on
  // purpose, so the result shows which one the chaser used.
  hero->oldPointBefore = {-2.0f, 0.3f, 0};
  hero->statusHero = StatusHero::fallA;
  Modules::statusGame = StatusGame::over;
  Frames(30);
  EXPECT_NEAR(Pos().x, -2.0f, 1e-3f);
}

struct FrozenCase {
  const char* name;
  StatusGame status;
  float timeScale;
};

class ChaserFrozen : public ChaserTest, public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(ChaserFrozen, NeitherRecordsNorMoves) {
  StartRun();
  // Frozen only after the restart, so the chaser is placed and running and only the game state or
  // the time scale holds him.
  Modules::statusGame = GetParam().status;
  engine::Time::SetTimeScale(GetParam().timeScale);
  // A level change is waiting during the freeze. It must cause neither a move nor a siren until
  // the game goes on.
  Modules::distanceEnemy = 2;
  HeroAt({2.0f, 1.0f, 0});
  const Vector3 before = Pos();
  Frames(30);
  EXPECT_TRUE(chaser->stepHero.empty());
  EXPECT_EQ(Pos(), before);
  EXPECT_FALSE(chaser->mesMoveNearFar) << "a level change waits for the game to go on";
  EXPECT_EQ(SirenPlayed(), "");
}

INSTANTIATE_TEST_SUITE_P(States, ChaserFrozen,
                         ::testing::Values(FrozenCase{"paused", StatusGame::play, 0.0f},
                                           FrozenCase{"menu", StatusGame::menu, 1.0f},
                                           FrozenCase{"intro", StatusGame::start, 1.0f},
                                           FrozenCase{"pauseState", StatusGame::pause, 1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Clips --------------------------------------------------------------------------------------

TEST_F(ChaserTest, HeIdlesWhenCreatedAndRunsFromTheStartOfTheRun) {
  // No restart has happened yet, so this clip was started by the component itself when it was
  // added.
  EXPECT_EQ(Playing(), "policeIdleStart");
  EXPECT_EQ(chaser->mesRunAniNow, StatusHero::idle);
  StartRun();
  EXPECT_EQ(Playing(), "policeRun");
  EXPECT_EQ(chaser->mesRunAniNow, StatusHero::run);
}

struct ClipCase {
  StatusHero replayed;
  const char* clip;  // playing just after the replayed state reaches him; "" nothing new
};

class ChaserReplayedClip : public ChaserTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ChaserReplayedClip, TheClipFollowsTheReplayedState) {
  StartRun();
  // Fills the replay buffer with running records first, so the new state has to pass through the
  // whole delay before it shows.
  Frames(20);
  ASSERT_EQ(Playing(), "policeRun");
  hero->statusHero = GetParam().replayed;
  // Nine steps later the chaser plays what the hero did.
  const int steps = FramesUntil([&] { return chaser->mesRunAniNow == GetParam().replayed; });
  ASSERT_GT(steps, 0);
  // An empty name in the table means the state has no clip of its own: the replayed state changes
  // but the run clip plays on.
  EXPECT_EQ(Playing(), GetParam().clip[0] ? GetParam().clip : "policeRun");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(States, ChaserReplayedClip,
                         ::testing::Values(ClipCase{StatusHero::jump, "policeJump"},
                                           ClipCase{StatusHero::fall, "policeFall"},
                                           ClipCase{StatusHero::left, ""},
                                           ClipCase{StatusHero::down, ""}));
// clang-format on

TEST_F(ChaserTest, AJumpShowsNineStepsAfterTheHerosAndRunningComesBackAfterIt) {
  StartRun();
  // Frames as long as one fixed step keep the two clocks close together, which makes the count
  // below exact.
  Frames(20, engine::Time::FixedDeltaTime());
  hero->statusHero = StatusHero::jump;
  int steps = 0;
  while (Playing() != "policeJump" && steps < 30) {
    engine::Frame::Run(engine::Time::FixedDeltaTime());
    // Adds the steps that really ran, since rounding can give a frame none or two; counting frames
    // could be off by one.
    steps += engine::Frame::FixedStepsLastFrame();
  }
  EXPECT_EQ(steps, 10) << "recorded at the first step, replayed nine steps after it";
  hero->statusHero = StatusHero::run;
  EXPECT_GT(FramesUntil([&] { return Playing() == "policeRun"; }), 0);
}

TEST_F(ChaserTest, AFallIsPlayedOnceAndNotRestartedWhenItEnds) {
  StartRun();
  // The hero stays in this state, so every later record says fall as well. Only a change of state
  // may start the clip, otherwise it would begin again each time it ended.
  hero->statusHero = StatusHero::fall;
  ASSERT_GT(FramesUntil([&] { return Playing() == "policeFall"; }), 0);
  // The fall clip is 0.5 s at 0.75: it ends after 0.67 s and stays ended while he falls.
  Frames(90);
  EXPECT_EQ(Playing(), "");
}

TEST_F(ChaserTest, TheRunClipSpeedsUpWithTheGameUpToItsCap) {
  struct Case {
    float moreSpeedAni;
    float expectedSpeed;
  };
  // The clip speed is 0.75 plus moreSpeedAni, capped at 1.75: 0.5 gives 1.25, while 2.0 would give
  // 2.75 and is held at the cap.
  for (const Case c : {Case{0.0f, 0.75f}, Case{0.5f, 1.25f}, Case{2.0f, 1.75f}}) {
    Modules::moreSpeedAni = c.moreSpeedAni;
    StartRun();
    const float before = player->ClipTime("policeRun");
    Frames(6);
    // Measures clip time against game time: six frames at speed 1.25 move the clip by 0.125 s. The
    // run clip is 10 s long, so it does not wrap in between.
    EXPECT_NEAR(player->ClipTime("policeRun") - before, c.expectedSpeed * 6 * kFrame, 1e-3f) << c.moreSpeedAni;
  }
}

TEST_F(ChaserTest, TheMenuClipReportsItsDurationAtThatSpeed) {
  // The duration is length over speed, 10 s / 2 = 5 s. The calls below cover the inputs without a
  // usable duration, a null clip, speed 0 and an empty player handle, and each has to return 0.
  EXPECT_FLOAT_EQ(chaser->CallAniMenu(chaser->aniRun, 2.0f), 5.0f);
  EXPECT_EQ(Playing(), "policeRun");
  EXPECT_EQ(chaser->CallAniMenu(nullptr, 1.0f), 0.0f);
  EXPECT_EQ(chaser->CallAniMenu(chaser->aniJump, 0.0f), 0.0f) << "a stopped clip has no duration";
  chaser->aniEnemy = {};
  EXPECT_EQ(chaser->CallAniMenu(chaser->aniJump, 1.0f), 0.0f);
}

TEST_F(ChaserTest, AMissingClipPlaysNothingAndKeepsTheState) {
  StartRun();
  chaser->aniJump = nullptr;
  chaser->CallAniNew(chaser->aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f);
  // The state changes only together with a clip. If it said jump while the run clip played on,
  // later comparisons with the replayed state would go wrong.
  EXPECT_EQ(chaser->mesRunAniNow, StatusHero::run);
  EXPECT_EQ(Playing(), "policeRun");
}

// ---- Near and far -----------------------------------------------------------------------------

struct LevelCase {
  const char* name;
  int from, to;
  float startZ, targetZ;
  const char* sound;
  bool shownDuringMove, shownAtEnd;
};

class ChaserLevelMove : public ChaserTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ChaserLevelMove, HeRunsToThePointOfTheNewLevelWithItsSiren) {
  const LevelCase c = GetParam();
  Modules::distanceEnemy = c.from;
  // Setting the old and the current level alike makes the restart a plain placement, so the change
  // made further down is the only one.
  chaser->oldDistanceEnemy = c.from;
  StartRun();
  ASSERT_FLOAT_EQ(Pos().z, c.startZ);
  Modules::distanceEnemy = c.to;
  Frames(1);
  EXPECT_EQ(SirenPlayed(), c.sound);
  EXPECT_TRUE(chaser->mesMoveNearFar);
  // Dropping back he stays visible until he has arrived, and coming near he is shown before he
  // starts, so both rows expect him in view during the move.
  EXPECT_EQ(Shown(), c.shownDuringMove);
  // 15 × the game speed 0.78: 11.7 units a second.
  EXPECT_NEAR(std::abs(Pos().z - c.startZ), 11.7f * kFrame, 1e-4f);
  const int frames = FramesUntil([&] { return !chaser->mesMoveNearFar; });
  ASSERT_GT(frames, 0);
  // 10.5 units at 0.195 a frame are 53.8 frames, so 54. The +1 is the single frame already run
  // above, and the tolerance allows for the frame on which the arrival is noticed.
  EXPECT_NEAR(frames + 1, std::ceil(std::abs(c.targetZ - c.startZ) / (11.7f * kFrame)), 1.0f);
  // The distance is not a whole number of steps, so the last one has to be cut to end exactly on
  // the point.
  EXPECT_FLOAT_EQ(Pos().z, c.targetZ);
  EXPECT_EQ(Shown(), c.shownAtEnd);
  EXPECT_EQ(Hidden(), !c.shownAtEnd);
  EXPECT_EQ(chaser->oldDistanceEnemy, c.to);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaserLevelMove,
                         ::testing::Values(LevelCase{"dropsBack", 1, 2, kNear, kFar, "PoFar", true, false},
                                           LevelCase{"comesNear", 2, 1, kFar, kNear, "PoNear", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ChaserTest, TheLevelReactionHappensOnlyWhenTheLevelChanges) {
  StartRun();
  Frames(30);
  EXPECT_EQ(SirenPlayed(), "") << "the start level is not a change";
  EXPECT_FALSE(chaser->mesMoveNearFar);
  Modules::distanceEnemy = 2;
  Frames(1);
  EXPECT_EQ(SirenPlayed(), "PoFar");
  ASSERT_GT(FramesUntil([&] { return !chaser->mesMoveNearFar; }), 0);
  // Silences the siren of the real change, so that any sound in the next two seconds must come
  // from a second reaction at the same level.
  siren->Stop();
  Frames(120);
  EXPECT_EQ(SirenPlayed(), "") << "the far siren played again at the same level";
  EXPECT_FALSE(chaser->mesMoveNearFar);
  EXPECT_TRUE(Hidden());
}

TEST_F(ChaserTest, ACatchIsNoMoveTheCrashPlacesHimInHisLane) {
  StartRun();
  HeroAt({2.0f, 0.3f, 0});
  Frames(60);
  Modules::distanceEnemy = 0;
  Frames(5);
  EXPECT_EQ(SirenPlayed(), "");
  EXPECT_FALSE(chaser->mesMoveNearFar);
  // The catch is not stored as a level, so the last running level stays known.
  EXPECT_EQ(chaser->oldDistanceEnemy, 1);
  const float x = Pos().x;
  chaser->SetNearFarPoint(false);
  // He has followed the hero to x 2 while pointX is 0. The call may change only z and the
  // visibility; moving him back to pointX would put him in the wrong lane at the crash.
  EXPECT_FLOAT_EQ(Pos().x, x);
  EXPECT_FLOAT_EQ(Pos().z, kNear);
  EXPECT_TRUE(Shown());
}

TEST_F(ChaserTest, NoSirenWhenHisSoundIsOffButHeStillMoves) {
  chaser->playAudio = false;
  StartRun();
  Modules::distanceEnemy = 2;
  Frames(1);
  EXPECT_EQ(SirenPlayed(), "");
  EXPECT_TRUE(chaser->mesMoveNearFar);
  ASSERT_GT(FramesUntil([&] { return !chaser->mesMoveNearFar; }), 0);
  EXPECT_FLOAT_EQ(Pos().z, kFar);
  Modules::distanceEnemy = 1;
  Frames(1);
  EXPECT_EQ(SirenPlayed(), "");
  EXPECT_TRUE(chaser->mesMoveNearFar);
  // Shows the direction as well: he has left the far point towards the hero, so a silent chaser
  // still answers changes both ways.
  EXPECT_GT(Pos().z, kFar);
}

TEST_F(ChaserTest, ARestartAtTheFarLevelPutsHimOutOfSightAtHisLane) {
  chaser->pointX = 1.5f;
  Modules::distanceEnemy = 2;
  StartRun();
  EXPECT_EQ(Pos(), (Vector3{1.5f, 0.3f, kFar}));
  EXPECT_TRUE(Hidden());
  // Hero (0, 0.3, 0) minus chaser (1.5, 0.3, -14) gives (-1.5, 0, 14). The offset has to be taken
  // after the placement, or the replay would pull him away from the far point's lane.
  EXPECT_EQ(chaser->detalPoint, (Vector3{-1.5f, 0, -kFar}));
}

TEST_F(ChaserTest, TheBonusRoadKeepsHimHidden) {
  StartRun();
  chaser->HideMesh();
  // ShowMesh has no effect while this is set, so callers need not check for the bonus road, but
  // somebody has to call it again once the road ends.
  Modules::useBonus = true;
  chaser->ShowMesh();
  EXPECT_TRUE(Hidden());
  Modules::useBonus = false;
  chaser->ShowMesh();
  EXPECT_TRUE(Shown());
}

// ---- End of the run -------------------------------------------------------------------------

struct OverCase {
  const char* name;
  StatusGame status;
  StatusHero heroState;
  const char* clip;
};

class ChaserEndOfRun : public ChaserTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(ChaserEndOfRun, TheReactionPlaysOnce) {
  const OverCase c = GetParam();
  StartRun();
  // Lets the run clip play first, so the clip seen after the crash is a change.
  Frames(20);
  hero->statusHero = c.heroState;
  Modules::statusGame = c.status;
  // One frame is enough: the reaction reads the hero's present state and does not wait for the
  // nine-step replay.
  Frames(1);
  EXPECT_EQ(Playing(), c.clip);
  EXPECT_TRUE(chaser->overGame);
  // 0.5 s at 0.75 ends after 0.67 s; a second reaction would have started it again.
  Frames(60);
  EXPECT_EQ(Playing(), "");
  EXPECT_TRUE(chaser->overGame);
}

INSTANTIATE_TEST_SUITE_P(Crashes, ChaserEndOfRun,
                         ::testing::Values(OverCase{"caught", StatusGame::over, StatusHero::fallC, "policeAttack"},
                                           OverCase{"frontCrash", StatusGame::over, StatusHero::fallA, "policeStan"},
                                           OverCase{"backCrash", StatusGame::over, StatusHero::fallB, "policeStan"},
                                           OverCase{"raceEnd", StatusGame::stop, StatusHero::fallB, "policeStan"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ChaserTest, TheReactionWaitsForTheCrashStateAndARestartAllowsTheNext) {
  StartRun();
  Modules::statusGame = StatusGame::over;
  // The game can be over before the hero has entered a crash state. Reacting now would use up the
  // single reaction with no crash to choose the clip by.
  hero->statusHero = StatusHero::run;
  Frames(5);
  EXPECT_FALSE(chaser->overGame);
  EXPECT_EQ(Playing(), "policeRun");
  hero->statusHero = StatusHero::fallC;
  Frames(1);
  EXPECT_EQ(Playing(), "policeAttack");
  // Revive: running again, and the next crash has its reaction too.
  Modules::statusGame = StatusGame::play;
  hero->statusHero = StatusHero::run;
  // The restart clears overGame; without that the flag set by the first crash would block the
  // reaction to the second.
  StartRun();
  EXPECT_FALSE(chaser->overGame);
  EXPECT_EQ(Playing(), "policeRun");
  hero->statusHero = StatusHero::fallA;
  Modules::statusGame = StatusGame::over;
  Frames(1);
  EXPECT_EQ(Playing(), "policeStan");
}

// ---- The template -------------------------------------------------------------------------------

TEST(ChaserTemplate, ACopyChasesWithItsOwnPlayerAndEveryClip) {
  vxtest::ResetProcess();
  engine::Animation::Install();
  Handle<Object> prefab = content::ChaserUseTemplate();
  ASSERT_TRUE(prefab);
  EXPECT_EQ(content::ChaserUseTemplate(), prefab) << "built once";
  Handle<Object> copy = engine::Instantiate(prefab);
  auto* chaser = copy->GetComponentPtr<EnemyController>();
  ASSERT_NE(chaser, nullptr);
  EXPECT_EQ(prefab->GetComponents<EnemyController>().size(), 1u);
  auto* player = copy->GetComponentPtr<engine::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(chaser->aniEnemy.Get(), player);
  for (const engine::ClipRef* clip : {&chaser->aniRun, &chaser->aniJump, &chaser->aniFall, &chaser->aniStan,
                                      &chaser->aniAttack, &chaser->aniIdleStart}) {
    ASSERT_TRUE(*clip);
    EXPECT_TRUE(player->HasClip((*clip)->Name()));
  }
  EXPECT_TRUE(player->IsPlaying(chaser->aniIdleStart->Name())) << "he idles from the moment he is made";
  EXPECT_LT(chaser->pointZFar, chaser->pointZNear);
  EXPECT_LT(chaser->pointZNear, 0.0f);
  EXPECT_GT(copy->ChildCount(), 0);
  vxtest::ResetProcess();
}

}  // namespace
