// ClipPlayer: playing by name, wrap modes, the end of a once clip, events as the playhead passes
// them, game time.
#include "anim_fixture.h"

namespace vxanim {
namespace {

using engine::ClipPlayer;
using engine::Handle;
using engine::Object;
using engine::WrapMode;

// Result of MakePlayer. The handle names the object, while player is a bare pointer to the
// component on it, so don't use it once that object has been destroyed.
struct Played {
  Handle<Object> object;
  ClipPlayer* player;
};

// Puts a Receiver on the object so that clip events are recorded as "Hero.Hit" and the like; the
// name argument becomes the prefix. The clip is held by shared_ptr, so one clip can be given to
// several players.
Played MakePlayer(std::shared_ptr<engine::AnimationClip> clip, const char* name = "Hero") {
  Handle<Object> o = engine::CreateObject(name);
  o->AddComponent<Receiver>();
  auto* p = o->AddComponent<ClipPlayer>();
  p->AddClip(std::move(clip));
  return {o, p};
}

// Records what IsPlaying said before (Update) and after (LateUpdate) the animation phase.
class PlayingProbe : public engine::ComponentT<PlayingProbe> {
 public:
  const char* TypeName() const override { return "PlayingProbe"; }
  // Both overrides add one entry per frame, so index i in before and after is the reading taken in
  // frame i.
  void Update() override { before.push_back(Player()->IsPlaying("Jump")); }
  void LateUpdate() override { after.push_back(Player()->IsPlaying("Jump")); }
  std::vector<bool> before, after;

 private:
  // Looked up on each call, so the probe only needs a ClipPlayer on its own object.
  ClipPlayer* Player() { return GetObject().GetComponentPtr<ClipPlayer>(); }
};

TEST_F(AnimTest, EventsFireOncePerPassOfALoop) {
  struct Row {
    float eventTime;
    int frames;
    int fired;
    const char* why;
  };
  // 100 frames of 1/60 s cover 1.67 s of a 0.5 s loop: starts at 0, 0.5, 1.0, 1.5.
  const Row rows[] = {
      {0.5f, 100, 3, "at the end: once per loop, never twice at a wrap"},
      {0.0f, 100, 4, "at the start: the first advance and every wrap"},
      {0.25f, 100, 3, "inside"},
  };
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    auto clip = Ramp("Run", 0.5f);
    clip->AddEvent(r.eventTime, "Hit");
    MakePlayer(clip).player->Play("Run");
    Frames(r.frames);
    EXPECT_EQ(Count("Hero.Hit"), r.fired) << r.why;
  }
}

TEST_F(AnimTest, EventsSteppedOverByALongFrameFireOnce) {
  struct Row {
    WrapMode wrap;
    float length;
    float eventTime;
    std::vector<float> frames;
    int fired;
    const char* why;
  };
  const Row rows[] = {
      {WrapMode::Once, 1.0f, 0.3f, {0.5f, 0.5f, 0.5f}, 1, "once clip, passed in the first frame"},
      {WrapMode::Loop, 1.0f, 0.3f, {0.7f, 0.7f}, 2, "loop: once in each pass"},
      {WrapMode::Loop, 0.2f, 0.05f, {0.5f}, 3, "one frame over two and a half passes"},
      {WrapMode::Once, 1.0f, 1.0f, {2.0f, 1.0f}, 1, "once clip overshooting its end event"},
  };
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    auto clip = Ramp("Spin", r.length, r.wrap);
    clip->AddEvent(r.eventTime, "Hit");
    MakePlayer(clip).player->Play("Spin");
    for (float dt : r.frames) engine::Frame::Run(dt);
    EXPECT_EQ(Count("Hero.Hit"), r.fired) << r.why;
  }
}

TEST_F(AnimTest, OnceClipReadsPlayingInItsLastFrameOnlyAndKeepsItsEndPose) {
  auto [o, player] = MakePlayer(Ramp("Jump", 0.1f, WrapMode::Once));
  auto* probe = o->AddComponent<PlayingProbe>();
  player->Play("Jump");
  // 0.04 s frames: 0.04, 0.08, then the end (0.12 clamped to 0.1) in the third.
  Frames(5, 0.04f);
  EXPECT_EQ(probe->before, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(probe->after, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0.1f) << "the exact end pose, held";
  EXPECT_FLOAT_EQ(player->ClipTime("Jump"), 0.1f);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimTest, PlayAgainRestartsAFinishedOnceClipButNotAPlayingOne) {
  auto [o, player] = MakePlayer(Ramp("Jump", 0.1f, WrapMode::Once));
  player->Play("Jump");
  Frames(1, 0.04f);
  player->Play("Jump");
  Frames(1, 0.04f);
  EXPECT_NEAR(player->ClipTime("Jump"), 0.08f, 1e-6) << "a playing clip goes on";
  Frames(3, 0.04f);
  player->Play("Jump");
  Frames(1, 0.04f);
  EXPECT_NEAR(player->ClipTime("Jump"), 0.04f, 1e-6) << "a finished clip starts again at 0";
  EXPECT_TRUE(player->IsPlaying("Jump"));
}

TEST_F(AnimTest, PlayingAnotherClipStopsTheFirstWhereItIs) {
  auto [o, player] = MakePlayer(Ramp("Run", 1.0f));
  auto roll = std::make_shared<engine::AnimationClip>("Roll", 1.0f);
  roll->AddTrack("", engine::TrackProperty::LocalScale).Key(0, engine::Vector3(1)).Key(1, engine::Vector3(2));
  player->AddClip(roll);
  player->Play("Run");
  Frames(3, 0.1f);
  player->Play("Roll");
  EXPECT_FALSE(player->IsPlaying("Run"));
  EXPECT_TRUE(player->IsPlaying("Roll"));
  Frames(2, 0.1f);
  EXPECT_NEAR(o->LocalPosition().x, 0.3f, 1e-5) << "Run stopped: its pose stays";
  EXPECT_NEAR(o->LocalScale().x, 1.2f, 1e-5) << "Roll started at 0";
  player->Play("Run");
  Frames(1, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.1f, 1e-5) << "a stopped clip starts again at 0";
}

TEST_F(AnimTest, StopEndsEveryClipAndKeepsThePose) {
  auto [o, player] = MakePlayer(Ramp("Run", 1.0f));
  player->Play("Run");
  Frames(2, 0.1f);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  Frames(2, 0.1f);
  EXPECT_NEAR(o->LocalPosition().x, 0.2f, 1e-5);
}

TEST_F(AnimTest, SpeedScalesTheClipAndRewindGoesBackToZero) {
  auto [o, player] = MakePlayer(Ramp("Run", 10.0f));
  player->SetSpeed("Run", 2.5f);
  EXPECT_FLOAT_EQ(player->Length("Run"), 10.0f) << "length is at speed 1";
  player->Play("Run");
  Frames(4, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 1.0f, 1e-5);
  player->Rewind("Run");
  Frames(1, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.25f, 1e-5);
  player->SetSpeed("Run", 0);
  Frames(3, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.25f, 1e-5);
  EXPECT_TRUE(player->IsPlaying("Run")) << "speed 0 holds, it does not stop";
}

TEST_F(AnimTest, WrapModeChoosesBetweenLoopingAndStopping) {
  auto [o, player] = MakePlayer(Ramp("Run", 0.3f, WrapMode::Loop));
  player->SetWrapMode("Run", WrapMode::Once);
  player->Play("Run");
  Frames(5, 0.1f);
  EXPECT_FALSE(player->IsPlaying("Run"));
  EXPECT_NEAR(o->LocalPosition().x, 0.3f, 1e-5);
  player->SetWrapMode("Run", WrapMode::Loop);
  player->Play("Run");
  Frames(4, 0.1f);
  EXPECT_TRUE(player->IsPlaying("Run"));
  EXPECT_NEAR(player->ClipTime("Run"), 0.1f, 1e-5) << "wrapped once";
}

TEST_F(AnimTest, UnknownClipNamesLogAndChangeNothing) {
  auto [o, player] = MakePlayer(Ramp("Run", 1.0f));
  player->Play("Run");
  player->Play("Fly");
  player->SetSpeed("Fly", 2);
  EXPECT_FLOAT_EQ(player->Length("Fly"), 0);
  EXPECT_FALSE(player->IsPlaying("Fly"));
  EXPECT_TRUE(player->IsPlaying("Run")) << "an unknown Play does not stop the others";
  // Play, SetSpeed, Length and IsPlaying were each called once with "Fly", and the queries log as
  // well as the commands. Another call with an unknown name above this line changes the count.
  EXPECT_EQ(AnimLines().size(), 4u);
  for (const std::string& line : AnimLines()) EXPECT_NE(line.find("\"Fly\""), std::string::npos) << line;
}

TEST_F(AnimTest, DisabledOrPausedPlayerStandsStill) {
  auto [o, player] = MakePlayer(Ramp("Run", 1.0f));
  player->Play("Run");
  Frames(1, 0.1f);
  player->SetEnabled(false);
  Frames(3, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.1f, 1e-5);
  player->SetEnabled(true);
  engine::Time::SetTimeScale(0);
  Frames(3, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.1f, 1e-5) << "game time stopped";
  engine::Time::SetTimeScale(1);
  Frames(1, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.2f, 1e-5);
}

TEST_F(AnimTest, EventsReachEveryComponentThatTakesTheNameInOrderWithTheirArgument) {
  auto clip = Ramp("Run", 1.0f, WrapMode::Once);
  clip->AddEvent(0.1f, "HitInt", 7);
  clip->AddEvent(0.1f, "HitFloat", 0.5f);
  clip->AddEvent(0.2f, "HitText", std::string("coin"));
  Handle<Object> o = engine::CreateObject("Hero");
  o->AddComponent<Receiver>()->tag = "#1";
  auto* player = o->AddComponent<ClipPlayer>();
  o->AddComponent<Receiver>()->tag = "#2";
  player->AddClip(clip);
  player->Play("Run");
  Frames(1, 0.25f);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Hero#1.HitInt=7", "Hero#2.HitInt=7", "Hero#1.HitFloat=0.500000",
                                      "Hero#2.HitFloat=0.500000", "Hero#1.HitText=coin", "Hero#2.HitText=coin"}));
}

TEST_F(AnimTest, EventWithoutReceiverLogsOnce) {
  auto clip = Ramp("Run", 0.2f);
  clip->AddEvent(0.1f, "Nobody");
  MakePlayer(clip).player->Play("Run");
  Frames(60);
  ASSERT_EQ(AnimLines().size(), 1u);
  EXPECT_NE(AnimLines()[0].find("\"Nobody\""), std::string::npos);
}

TEST_F(AnimTest, AnEventThatHidesTheObjectEndsThePass) {
  auto clip = Ramp("Run", 1.0f, WrapMode::Once);
  clip->AddEvent(0.1f, "Hide");
  clip->AddEvent(0.2f, "Hit");
  auto [o, player] = MakePlayer(clip);
  player->Play("Run");
  Frames(1, 0.5f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Hero.Hide"}));
  o->SetActive(true);
  Frames(1, 0.1f);
  EXPECT_EQ(Count("Hero.Hit"), 0) << "the rest of that pass is not replayed later";
}

TEST_F(AnimTest, PlayersAdvanceInCreationOrder) {
  auto clip = Ramp("Run", 1.0f);
  clip->AddEvent(0, "Hit");
  Played a = MakePlayer(clip, "A");
  Played b = MakePlayer(clip, "B");
  Played c = MakePlayer(clip, "C");
  // Re-enabling the first puts it back in its place, not at the end.
  a.player->SetEnabled(false);
  a.player->SetEnabled(true);
  for (const Played& p : {c, a, b}) p.player->Play("Run");
  Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Hit", "B.Hit", "C.Hit"}));
}

TEST_F(AnimTest, APlayerDestroyedByAnEarlierEventIsNotAdvanced) {
  auto killer = Ramp("Run", 1.0f);
  killer->AddEvent(0, "Hit");
  Played a = MakePlayer(killer, "A");
  auto victimClip = Ramp("Run", 1.0f);
  victimClip->AddEvent(0, "Hit");
  Played b = MakePlayer(victimClip, "B");
  class Killer : public engine::ComponentT<Killer> {
   public:
    const char* TypeName() const override { return "Killer"; }
    Handle<Object> victim;
    void Hit() { engine::Destroy(victim); }
    static void RegisterMethods(engine::MethodTable<Killer>& t) { t.Add("Hit", &Killer::Hit); }
  };
  a.object->AddComponent<Killer>()->victim = b.object;
  a.player->Play("Run");
  b.player->Play("Run");
  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Hit"}));
}

TEST_F(AnimTest, InstallRunsOncePerFrameAheadOfParticles) {
  std::vector<std::string> order;
  // Only the hooks go, not the process: a stand-in for the particles' hook comes first.
  engine::Frame::Hooks() = {};
  engine::Frame::Hooks().particles = [&] { order.push_back("particles"); };
  engine::Animation::Install();
  engine::Animation::Install();
  auto clip = Ramp("Run", 1.0f);
  auto [o, player] = MakePlayer(clip);
  class Tell : public engine::ComponentT<Tell> {
   public:
    const char* TypeName() const override { return "Tell"; }
    std::vector<std::string>* order = nullptr;
    void Hit() { order->push_back("clip"); }
    static void RegisterMethods(engine::MethodTable<Tell>& t) { t.Add("Hit", &Tell::Hit); }
  };
  o->AddComponent<Tell>()->order = &order;
  clip->AddEvent(0, "Hit");
  player->Play("Run");
  Frames(1, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.1f, 1e-6) << "advanced once, not once per Install";
  EXPECT_EQ(order, (std::vector<std::string>{"clip", "particles"}));
  // Cleared hooks (as between tests) take a fresh install. Only the hooks go: the player lives
  // on to show it advances again.
  engine::Frame::Hooks() = {};
  engine::Animation::Install();
  Frames(1, 0.1f);
  EXPECT_NEAR(player->ClipTime("Run"), 0.2f, 1e-6);
}

TEST_F(AnimTest, CopiesGetTheClipsButNothingPlaying) {
  auto t = engine::World::Get().CreateTemplate("Enemy");
  auto* src = t->AddComponent<ClipPlayer>();
  src->AddClip(Ramp("Run", 1.0f));
  src->SetSpeed("Run", 2);
  Handle<Object> copy = engine::Instantiate(t);
  auto* player = copy->GetComponentPtr<ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->IsPlaying());
  player->Play("Run");
  Frames(1, 0.1f);
  EXPECT_NEAR(copy->LocalPosition().x, 0.2f, 1e-5) << "speed came along; the track binds to the copy";
  EXPECT_FLOAT_EQ(t->LocalPosition().x, 0) << "the template is untouched";
}

}  // namespace
}  // namespace vxanim
