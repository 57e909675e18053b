// The run camera: the hand-over from the intro animator, the smoothed follow (convergence, no
// overshoot, the short way round), extreme smoothing times, the cover lowering, the pinned views,
// the reset to the intro and the states in which the camera keeps still.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/anim/camera_clips.h"
#include "content/tuning.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/runner/camera_controller.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;
namespace tuning = content::tuning;

// The step handed to Frame::Run unless a test passes its own dt. RunSeconds turns durations into
// frames with it, so 1.5 s is 90 frames.
constexpr float kFrame = 1.0f / 60.0f;

// The main page shares the camera's object and its animator: the intro tells it to start the
// hero's walk.
class PageStandIn : public engine::ComponentT<PageStandIn> {
 public:
  const char* TypeName() const override { return "PageStandIn"; }
  static void RegisterMethods(engine::MethodTable<PageStandIn>& t) {
    // The method is registered under a string because callers reach it by name. No test here calls
    // StartMainGame itself, so a count above zero shows that the intro did.
    t.Add("StartMainGame", &PageStandIn::StartMainGame);
  }
  void StartMainGame() {
    ++calls;
    // Keeps the engine's frame number of the latest call, so the hand-over test can subtract the
    // frame of the tap and see how soon the call came.
    frame = engine::Time::FrameCount();
  }
  int calls = 0;
  // Stays -1 until the first call, a value no real frame number takes.
  int64_t frame = -1;
};

class CameraTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Stage();
    Modules::statusGame = StatusGame::play;
    hero_ = engine::CreateObject("Hero");
    Modules::mainCharacter = hero_;
  }
  // A fresh process for the next case of a table, with none of SetUp's hero and record values.
  void Restart() {
    vxtest::ResetProcess();
    Stage();
  }
  // The animation phase, and the RUNNER: lines caught.
  void Stage() {
    engine::Animation::Install();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      if (line.rfind("RUNNER:", 0) == 0) runnerLines_.emplace_back(line);
    });
  }

  // The main camera as the scene builds it: the intro animator (unless `withAnimator` is false)
  // and the controller with the tuned run pose.
  CameraController* MakeCamera(bool withAnimator = true) {
    // Starts on the menu pose, so reaching the run pose later proves that something moved the
    // camera. Each call replaces camera_, and with an animator also animator_ and page_.
    camera_ = engine::CreateObject("MainCamera");
    camera_->SetPosition(tuning::kMenuCameraPosition);
    camera_->SetEulerAngles(tuning::kMenuCameraAngles);
    if (withAnimator) {
      animator_ = camera_->AddComponent<engine::Animator>();
      animator_->SetController(content::MakeCameraIntroController());
      page_ = camera_->AddComponent<PageStandIn>();
    }
    auto* c = camera_->AddComponent<CameraController>();
    // The origin fields are the run pose that the hand-over and CallStart work from. They are
    // filled in after AddComponent but before any frame has run, so the first update already sees
    // them.
    c->originPoint = tuning::kRunCameraPosition;
    c->originAngle = tuning::kRunCameraAngles;
    return c;
  }

  // A camera already following `hero_` at the run offset, without an intro.
  CameraController* MakeFollowingCamera() {
    // Writes by hand the state a finished hand-over leaves behind, the same fields that the first
    // intro test checks one by one. With the hero at the origin the camera starts exactly on its
    // target, so any later movement comes from what the test changes.
    CameraController* c = MakeCamera(false);
    c->objectFollow = hero_;
    // Both offsets are set together: deltaPoint is the one in use and originDeltaPoint the one to
    // return to. With only the first set, the camera would have no valid offset to go back to.
    c->deltaPoint = c->originDeltaPoint = tuning::kRunCameraPosition;
    c->deltaAngle = tuning::kRunCameraAngles;
    c->mesStartFollow = true;
    camera_->SetPosition(tuning::kRunCameraPosition);
    camera_->SetEulerAngles(tuning::kRunCameraAngles);
    c->CancelInvoke();  // as after a hand-over: nothing left to wait for
    return c;
  }

  // Compares axis by axis. A tolerance of 0 asks for exact equality, which the tests use for
  // values that are copied or must not move at all. The EXPECT form reports all three axes before
  // the test goes on.
  static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
  }
  // Angles compared the short way round (359.99 and 0 are the same view).
  static void ExpectSameAngles(const Vector3& actual, const Vector3& expected, float tolerance,
                               const std::string& what) {
    EXPECT_NEAR(engine::DeltaAngle(actual.x, expected.x), 0.0f, tolerance) << what;
    EXPECT_NEAR(engine::DeltaAngle(actual.y, expected.y), 0.0f, tolerance) << what;
    EXPECT_NEAR(engine::DeltaAngle(actual.z, expected.z), 0.0f, tolerance) << what;
  }

  Handle<Object> hero_;
  Handle<Object> camera_;
  // Not owned: the component belongs to the object behind camera_ and stays null in tests that
  // build the camera without an animator.
  engine::Animator* animator_ = nullptr;
  PageStandIn* page_ = nullptr;
  // Collects the tagged lines for the whole test. Clean does not empty it, so a count is
  // meaningful only in a test that runs a single case.
  std::vector<std::string> runnerLines_;
};

// ---- Intro and hand-over -------------------------------------------------------------------

TEST_F(CameraTest, TheIntroHandsOverOnlyOnceTheAnimatorIsInTheRunState) {
  CameraController* cam = MakeCamera();
  Seconds(2.0f);
  EXPECT_FALSE(cam->mesStartFollow) << "the menu never hands over";
  EXPECT_TRUE(cam->IsInvoking("CheckDoneAnimation")) << "still asking every 0.1 s";
  ExpectNear(camera_->Position(), tuning::kMenuCameraPosition, 1e-4f, "the menu holds the menu view");

  animator_->SetTrigger(content::kTriggerPlay);
  const int64_t tappedAt = engine::Time::FrameCount();
  int runFrame = -1, handOverFrame = -1;  // frames after the tap
  for (int frame = 1; frame <= 180 && handOverFrame < 0; ++frame) {
    Frames(1);
    const bool inRun = animator_->IsInState(CameraController::kRunStateName);
    if (inRun && runFrame < 0) runFrame = frame;
    if (!inRun) {
      EXPECT_FALSE(cam->mesStartFollow) << "following began before the run state, frame " << frame;
    }
    if (cam->mesStartFollow) handOverFrame = frame;
  }
  ASSERT_GE(runFrame, 0) << "the intro never reached the run state";
  EXPECT_EQ(page_->calls, 1) << "the page starts the hero's walk once";
  EXPECT_LE(page_->frame - tappedAt, 2) << "as the swing begins";
  ASSERT_GE(handOverFrame, 0) << "the camera never took over";
  const float introSeconds = static_cast<float>(runFrame) * kFrame;
  EXPECT_NEAR(introSeconds, 1.0f, 0.06f) << "the swing lasts about a second";
  const float waited = static_cast<float>(handOverFrame - runFrame) * kFrame;
  EXPECT_GE(waited, 0.0f);
  EXPECT_LE(waited, CameraController::kCheckAnimationSeconds + kFrame + 1e-4f) << "checked every 0.1 s";

  EXPECT_FALSE(animator_->Enabled()) << "the animator lets go of the camera";
  EXPECT_EQ(cam->objectFollow, hero_);
  ExpectNear(cam->deltaPoint, tuning::kRunCameraPosition, 0, "run offset");
  ExpectNear(cam->originDeltaPoint, tuning::kRunCameraPosition, 0, "offset to return to");
  ExpectNear(cam->deltaAngle, tuning::kRunCameraAngles, 0, "run angle");
  ExpectNear(camera_->Position(), tuning::kRunCameraPosition, 1e-3f, "the swing ends on the run view");
  ExpectSameAngles(camera_->EulerAngles(), tuning::kRunCameraAngles, 1e-2f, "the swing ends on the run view");
  EXPECT_FALSE(cam->IsInvoking("CheckDoneAnimation")) << "no more asking once following";
}

TEST_F(CameraTest, AnAnimatorThatNeverReachesTheRunStateKeepsTheCameraWaiting) {
  CameraController* cam = MakeCamera();
  auto other = std::make_shared<engine::AnimatorController>();
  other->AddState("Idle");
  animator_->SetController(other);
  Seconds(5.0f);
  EXPECT_FALSE(cam->mesStartFollow);
  EXPECT_TRUE(cam->IsInvoking("CheckDoneAnimation"));
  EXPECT_TRUE(animator_->Enabled());
}

TEST_F(CameraTest, WithoutAnAnimatorTheCameraFollowsAtOnceAndSaysSo) {
  CameraController* cam = MakeCamera(false);
  Seconds(0.2f);
  EXPECT_TRUE(cam->mesStartFollow) << "waiting for an intro that cannot play would strand the camera";
  EXPECT_EQ(cam->objectFollow, hero_);
  ASSERT_EQ(runnerLines_.size(), 1u);
}

TEST_F(CameraTest, SwitchingTheControllerOffDropsItsCallsAndOnRestartsTheWait) {
  CameraController* cam = MakeCamera();
  Seconds(0.5f);
  cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.0f, 1.0f);
  cam->SetEnabled(false);
  EXPECT_FALSE(cam->IsInvoking());
  animator_->SetTrigger(content::kTriggerPlay);
  Seconds(1.5f);
  EXPECT_FALSE(cam->mesStartFollow) << "nothing asks the animator while the controller is off";
  cam->SetEnabled(true);
  EXPECT_TRUE(cam->IsInvoking("CheckDoneAnimation"));
  Seconds(0.15f);
  EXPECT_TRUE(cam->mesStartFollow);
}

TEST_F(CameraTest, TheIntroControllerTakesResetBeforePlay) {
  struct Case {
    const char* name;
    bool startInRun;  // after a run (animator switched back on by the page) or fresh in the menu
    std::vector<const char*> triggers;
    const char* stateAfterOneFrame;
    const char* stateAfterTwoFrames;
  };
  // clang-format off
  const Case cases[] = {
      {"menu: play starts the swing", false, {content::kTriggerPlay}, content::kCameraStateIntro,
       content::kCameraStateIntro},
      {"menu: a reset is swallowed, then play", false, {content::kTriggerReset, content::kTriggerPlay},
       content::kCameraStateMenu, content::kCameraStateIntro},
      {"after a run: reset back to the menu", true, {content::kTriggerReset}, content::kCameraStateMenu,
       content::kCameraStateMenu},
      {"after a run: play again runs reset then the swing", true,
       {content::kTriggerReset, content::kTriggerPlay}, content::kCameraStateMenu, content::kCameraStateIntro},
  };
  // clang-format on
  for (const Case& c : cases) {
    Restart();
    MakeCamera();
    Frames(1);
    if (c.startInRun) animator_->Play(CameraController::kRunStateName);
    for (const char* t : c.triggers) animator_->SetTrigger(t);
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), c.stateAfterOneFrame) << c.name;
    Frames(1);
    EXPECT_EQ(animator_->CurrentStateName(), c.stateAfterTwoFrames) << c.name;
    Seconds(0.5f);  // half the swing: a stale trigger would have pulled it out by now
    EXPECT_EQ(animator_->CurrentStateName(), c.stateAfterTwoFrames) << c.name << ": nothing left pending";
  }
}

TEST_F(CameraTest, TheMenuStateHoldsTheMenuViewOverAResetToTheRunPose) {
  CameraController* cam = MakeCamera();
  Frames(1);
  cam->CallStart();  // puts the camera on the run pose
  ExpectNear(camera_->LocalPosition(), tuning::kRunCameraPosition, 1e-5f, "reset pose");
  Frames(1);
  ExpectNear(camera_->LocalPosition(), tuning::kMenuCameraPosition, 1e-4f, "the animator's menu hold wins");
  ExpectSameAngles(camera_->LocalEulerAngles(), tuning::kMenuCameraAngles, 1e-2f, "menu angles");
}

// ---- Following -----------------------------------------------------------------------------

TEST_F(CameraTest, FollowingConvergesWithoutOvershootAndTakesTheShortWayRound) {
  struct Case {
    const char* name;
    Vector3 heroPosition;
    Vector3 heroAngles;
    Vector3 cameraAngles;  // where the camera starts turned
    Vector3 deltaAngle;
    float timeFollow;
    float seconds;
  };
  // clang-format off
  const Case cases[] = {
      {"a lane change to the right", {2.5f, 0, 0}, {0, 0, 0}, tuning::kRunCameraAngles, tuning::kRunCameraAngles,
       0.25f, 3},
      {"a jump", {0, 4, 0}, {0, 0, 0}, tuning::kRunCameraAngles, tuning::kRunCameraAngles, 0.25f, 3},
      {"a take-off with slow smoothing", {-2.5f, 9, 0}, {0, 0, 0}, tuning::kRunCameraAngles,
       tuning::kRunCameraAngles, 1.0f, 10},
      {"yaw 359 to 1 goes through 0", {0, 0, 0}, {0, 1, 0}, {13, 359, 0}, {13, 0, 0}, 0.25f, 3},
      {"yaw 1 to 359 goes through 0", {0, 0, 0}, {0, 359, 0}, {13, 1, 0}, {13, 0, 0}, 0.25f, 3},
      {"roll 358 to 3 through 0", {0, 0, 0}, {0, 0, 3}, {13, 0, 358}, {13, 0, 0}, 0.25f, 3},
      {"pitch from looking up to 13", {0, 0, 0}, {0, 0, 0}, {350, 0, 0}, {13, 0, 0}, 0.25f, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    Restart();
    hero_ = engine::CreateObject("Hero");
    Modules::mainCharacter = hero_;
    Modules::statusGame = StatusGame::play;
    CameraController* cam = MakeFollowingCamera();
    cam->timeFollow = c.timeFollow;
    cam->deltaAngle = c.deltaAngle;
    camera_->SetEulerAngles(c.cameraAngles);
    hero_->SetPosition(c.heroPosition);
    hero_->SetEulerAngles(c.heroAngles);
    const Vector3 target = c.heroPosition + tuning::kRunCameraPosition;
    const Vector3 targetAngles = c.heroAngles + c.deltaAngle;

    const Vector3 start = camera_->Position();
    Vector3 arc0;
    for (int a = 0; a < 3; ++a) arc0[a] = std::fabs(engine::DeltaAngle(camera_->EulerAngles()[a], targetAngles[a]));
    Vector3 lastArc = arc0;
    const int frames = static_cast<int>(c.seconds / kFrame);
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      const Vector3 p = camera_->Position();
      const Vector3 e = camera_->EulerAngles();
      for (int a = 0; a < 3; ++a) {
        // Between where it started and the target on every axis: no overshoot.
        const float lo = std::min(start[a], target[a]) - 1e-4f, hi = std::max(start[a], target[a]) + 1e-4f;
        ASSERT_TRUE(p[a] >= lo && p[a] <= hi) << c.name << ": axis " << a << " left [start, target] at frame " << f;
        // The remaining turn never grows: a spin the long way round would first open it up.
        const float arc = std::fabs(engine::DeltaAngle(e[a], targetAngles[a]));
        ASSERT_LE(arc, lastArc[a] + 1e-3f) << c.name << ": angle axis " << a << " turned away at frame " << f;
        lastArc[a] = arc;
      }
    }
    ExpectNear(camera_->Position(), target, 2e-3f, std::string(c.name) + ": position reached");
    ExpectSameAngles(camera_->EulerAngles(), targetAngles, 2e-2f, std::string(c.name) + ": angles reached");
  }
}

TEST_F(CameraTest, ExtremeSmoothingTimesCloseAtMostTheWholeGapInAFrame) {
  struct Case {
    const char* name;
    float timeFollow;
    float dt;
  };
  // 0.01 is the crash-while-moving-back value; a flight's climb writes timeLerpJump x height,
  // which is 0 on the ground and negative below it.
  const Case cases[] = {
      {"crash moving back, 60 fps", 0.01f, kFrame},
      {"crash moving back, a 0.1 s hitch", 0.01f, 0.1f},
      {"zero", 0.0f, kFrame},
      {"negative", -0.3f, 0.1f},
      {"normal, a 0.1 s hitch", 0.25f, 0.1f},
      {"very slow", 1000.0f, kFrame},
  };
  for (const Case& c : cases) {
    Restart();
    hero_ = engine::CreateObject("Hero");
    Modules::mainCharacter = hero_;
    Modules::statusGame = StatusGame::play;
    CameraController* cam = MakeFollowingCamera();
    cam->timeFollow = c.timeFollow;
    hero_->SetPosition({3, 2, 0});
    hero_->SetEulerAngles({0, 20, 0});
    const Vector3 target = hero_->Position() + tuning::kRunCameraPosition;
    const float targetYaw = 20.0f;
    for (int f = 0; f < 20; ++f) {
      const Vector3 before = camera_->Position();
      const float yawBefore = camera_->EulerAngles().y;
      Frames(1, c.dt);
      const Vector3 after = camera_->Position();
      for (int a = 0; a < 3; ++a) {
        const float gap = target[a] - before[a];
        if (std::fabs(gap) < 1e-3f) {
          EXPECT_NEAR(after[a], target[a], 1e-3f) << c.name << ": settled, stays";
          continue;
        }
        const float share = (after[a] - before[a]) / gap;
        EXPECT_GE(share, -2e-3f) << c.name << ": axis " << a << " moved away, frame " << f;
        EXPECT_LE(share, 1.0f + 2e-3f) << c.name << ": axis " << a << " overshot, frame " << f;
      }
      // Angles read back through a rotation, so only gaps well above that noise are compared.
      const float yawGap = engine::DeltaAngle(yawBefore, targetYaw);
      if (std::fabs(yawGap) > 0.05f) {
        const float share = engine::DeltaAngle(yawBefore, camera_->EulerAngles().y) / yawGap;
        EXPECT_GE(share, -1e-2f) << c.name << ": yaw turned away, frame " << f;
        EXPECT_LE(share, 1.0f + 1e-2f) << c.name << ": yaw overshot, frame " << f;
      } else {
        EXPECT_LT(std::fabs(engine::DeltaAngle(camera_->EulerAngles().y, targetYaw)), 0.06f) << c.name;
      }
      ASSERT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z)) << c.name;
    }
  }
}

TEST_F(CameraTest, UnderCoverTheCameraClimbsLessThanTheHero) {
  struct Case {
    const char* name;
    float heroY;
    float lowered;  // how far below hero y + the run offset's height the camera settles
    bool jumper = false, rocket = false, cable = false;
    StatusGame status = StatusGame::play;
    bool openSky = false;  // allowUseHoverbike
    bool followGate = false;
    bool heroHidden = false;
  };
  const Case cases[] = {
      {"roof at hero height 5 over the reference -1", 5, 2.4f},
      {"hero height 14: past the allowed height", 14, 0},
      {"hero height 13.5: just inside", 13.5f, 5.8f},
      {"on the reference ground", -1, 0},
      {"down on the lower ground at -10", -10, 4.28f},
      {"between the grounds at -5", -5, 0},
      {"trampoline", 5, 0, true},
      {"jetpack", 5, 0, false, true},
      {"hoverbike", 5, 0, false, false, true},
      {"balloon flight", 5, 0, false, false, false, StatusGame::flyScene},
      {"open sky above", 5, 0, false, false, false, StatusGame::play, true},
      {"a gate's point at 5", 5, 0, false, false, false, StatusGame::play, false, true},
      {"hero hidden for the bonus road", 5, 0, false, false, false, StatusGame::play, false, false, true},
      {"game over under a roof", 5, 2.4f, false, false, false, StatusGame::over},
  };
  for (const Case& c : cases) {
    Restart();
    hero_ = engine::CreateObject("Hero");
    Modules::mainCharacter = hero_;
    Modules::statusGame = c.status;
    Modules::useJumper = c.jumper;
    Modules::useRocket = c.rocket;
    Modules::useCable = c.cable;
    Modules::allowUseHoverbike = c.openSky;
    static bool hidden = false;
    hidden = c.heroHidden;
    CameraController::hideMeshBonusOf = [](const Object&) { return hidden; };
    CameraController* cam = MakeFollowingCamera();
    hero_->SetPosition({0, c.heroY, 0});
    if (c.followGate) {
      Handle<Object> gate = engine::CreateObject("PointFllow");
      gate->SetPosition({0, c.heroY, 0});
      cam->SetObjectFollow(gate);
    }
    Seconds(5.0f);
    EXPECT_NEAR(camera_->Position().y, c.heroY + tuning::kRunCameraPosition.y - c.lowered, 2e-3f) << c.name;
    EXPECT_NEAR(cam->deltaPoint.y, tuning::kRunCameraPosition.y, 0) << c.name << ": the offset itself is kept";
  }
}

TEST_F(CameraTest, AGatesPointIsFollowedAndAVanishedTargetLeavesTheCameraStill) {
  CameraController* cam = MakeFollowingCamera();
  Handle<Object> gate = engine::CreateObject("PointFllow");
  gate->SetPosition({4, 1, 30});
  cam->SetObjectFollow(gate);
  Seconds(5.0f);
  ExpectNear(camera_->Position(), Vector3(4, 1, 30) + tuning::kRunCameraPosition, 2e-3f, "at the gate");

  gate->SetPosition({-4, 0, 10});
  Frames(6);
  engine::Destroy(gate);
  const Vector3 where = camera_->Position();
  Seconds(1.0f);
  ExpectNear(camera_->Position(), where, 0, "no target: the camera stands still");

  cam->SetObjectFollow(Modules::mainCharacter);
  Seconds(5.0f);
  ExpectNear(camera_->Position(), tuning::kRunCameraPosition, 2e-3f, "back on the hero");
}

// ---- Pinned views ----------------------------------------------------------------------------

TEST_F(CameraTest, APinnedViewHoldsForItsTimeThenGlidesBackWithItsSmoothing) {
  CameraController* cam = MakeFollowingCamera();
  const Vector3 pin{0, 19.5f, -5.5f}, pinAngles{25, 0, 0};
  cam->SetPointAngle(pin, pinAngles, 1.5f, 1.0f);
  EXPECT_FLOAT_EQ(cam->timeFollow, 1.0f);
  for (int f = 0; f < 88; ++f) {  // just short of 1.5 s
    Frames(1);
    ExpectNear(camera_->Position(), pin, 1e-5f, "pinned, frame " + std::to_string(f));
    ExpectSameAngles(camera_->EulerAngles(), pinAngles, 1e-3f, "pinned, frame " + std::to_string(f));
  }
  Frames(3);
  EXPECT_TRUE(cam->allowFollow) << "released after 1.5 s";
  Frames(1);
  const float yAfterRelease = camera_->Position().y;
  EXPECT_LT(yAfterRelease, pin.y) << "moving back to the hero";
  // With smoothing 1.0 the glide is slow: after 0.5 s well over half the gap is still left.
  Seconds(0.5f);
  EXPECT_GT(camera_->Position().y - tuning::kRunCameraPosition.y, 0.5f * (pin.y - tuning::kRunCameraPosition.y));
  Seconds(12.0f);
  ExpectNear(camera_->Position(), tuning::kRunCameraPosition, 2e-3f, "back on the hero");
  ExpectSameAngles(camera_->EulerAngles(), tuning::kRunCameraAngles, 2e-2f, "back on the hero");
}

TEST_F(CameraTest, ASecondPinRunsItsFullTime) {
  CameraController* cam = MakeFollowingCamera();
  cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);
  Seconds(1.0f);
  const Vector3 second{1, 12, -3};
  cam->SetPointAngle(second, {30, 0, 0}, 1.0f, 0.5f);
  Seconds(0.9f);  // 1.9 s in: the first pin's release time has passed
  EXPECT_FALSE(cam->allowFollow);
  ExpectNear(camera_->Position(), second, 1e-5f, "still on the second view");
  Seconds(0.2f);
  EXPECT_TRUE(cam->allowFollow);
  EXPECT_FLOAT_EQ(cam->timeFollow, 0.5f);
}

// ---- Reset and the next run --------------------------------------------------------------------

TEST_F(CameraTest, CallStartGoesBackToTheIntro) {
  CameraController* cam = MakeCamera();
  animator_->SetTrigger(content::kTriggerPlay);
  Seconds(1.5f);
  ASSERT_TRUE(cam->mesStartFollow);
  // A run in full swing: a crash's smoothing, a raised offset, a pin pending.
  hero_->SetPosition({2.5f, 3, 0});
  Frames(5);
  cam->timeFollow = 0.01f;
  cam->UpdateDeltaPoint({0, 3, 0});
  cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);

  cam->CallStart();
  ExpectNear(cam->deltaPoint, {0, 0, 0}, 0, "offset cleared");
  ExpectNear(cam->deltaAngle, {0, 0, 0}, 0, "angle cleared");
  ExpectNear(cam->velocityPoint, {0, 0, 0}, 0, "spring at rest");
  ExpectNear(cam->velocityRotate, {0, 0, 0}, 0, "spring at rest");
  EXPECT_TRUE(cam->allowFollow);
  EXPECT_FALSE(cam->mesStartFollow) << "following waits for the next intro";
  EXPECT_FLOAT_EQ(cam->timeFollow, 0.25f);
  ExpectNear(camera_->LocalPosition(), tuning::kRunCameraPosition, 1e-5f, "run pose");
  ExpectSameAngles(camera_->LocalEulerAngles(), tuning::kRunCameraAngles, 1e-3f, "run pose");
  EXPECT_FALSE(cam->IsInvoking("StartAllowFollow")) << "the old pin's release is cancelled";
  EXPECT_TRUE(cam->IsInvoking("CheckDoneAnimation"));

  // The page replaces the hero, switches the animator back on and resets it to the menu.
  engine::Destroy(hero_);
  Handle<Object> newHero = engine::CreateObject("Hero");
  newHero->SetPosition({0, 0, 0});
  Modules::mainCharacter = newHero;
  Modules::statusGame = StatusGame::menu;
  animator_->SetEnabled(true);
  animator_->SetTrigger(content::kTriggerReset);
  Seconds(2.0f);
  EXPECT_FALSE(cam->mesStartFollow);
  ExpectNear(camera_->Position(), tuning::kMenuCameraPosition, 1e-4f, "menu view");

  animator_->SetTrigger(content::kTriggerPlay);
  Seconds(1.3f);
  EXPECT_TRUE(cam->mesStartFollow);
  EXPECT_EQ(cam->objectFollow, newHero) << "the next run follows the new hero";
  ExpectNear(cam->deltaPoint, tuning::kRunCameraPosition, 0, "run offset again");
}

// ---- When the camera keeps still -----------------------------------------------------------

TEST_F(CameraTest, TheCameraKeepsStillInTheMenuTheIntroAPauseAndAtTimeScaleZero) {
  struct Case {
    StatusGame status;
    float timeScale;
    bool moves;
  };
  const Case cases[] = {
      {StatusGame::menu, 1, false}, {StatusGame::start, 1, false},   {StatusGame::pause, 1, false},
      {StatusGame::play, 0, false}, {StatusGame::play, 1, true},     {StatusGame::over, 1, true},
      {StatusGame::stop, 1, true},  {StatusGame::flyScene, 1, true}, {StatusGame::bonusEffect, 1, true},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(StatusGameName(c.status)) + " at time scale " + std::to_string(c.timeScale);
    Restart();
    hero_ = engine::CreateObject("Hero");
    Modules::mainCharacter = hero_;
    Modules::statusGame = c.status;
    MakeFollowingCamera();
    engine::Time::SetTimeScale(c.timeScale);
    hero_->SetPosition({2.5f, 1, 0});
    hero_->SetEulerAngles({0, 10, 0});
    const Vector3 where = camera_->Position(), angles = camera_->EulerAngles();
    Seconds(1.0f);
    const bool moved = engine::Distance(camera_->Position(), where) > 1e-3f;
    const bool turned = std::fabs(engine::DeltaAngle(camera_->EulerAngles().y, angles.y)) > 1e-2f;
    EXPECT_EQ(moved, c.moves) << name;
    EXPECT_EQ(turned, c.moves) << name;
  }
}

}  // namespace
