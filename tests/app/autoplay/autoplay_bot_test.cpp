// The bot's choice on small hand-built stretches of track: obstacles made as the piece builder
// makes them (a root with BarrierController, a unit-box collider leaf scaled to the shape, with
// BarrierInformation; coins as triggers with ItemInformation), read back through TrackAhead, as
// the running bot reads them; then the gestures it makes and when, and the report's lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/run_report.h"
#include "app/autoplay/track_ahead.h"
#include "app/cli_options.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/barrier_information.h"
#include "game/runner/item_information.h"
#include "support/engine_test.h"

namespace {

using app::autoplay::BotMove;
using app::autoplay::BotMoveName;
using app::autoplay::Decide;
using app::autoplay::HeroView;
using app::autoplay::ObstacleKind;
using app::autoplay::TrackAhead;
using app::autoplay::TrackView;
using engine::Handle;
using engine::Object;
using engine::Vector3;

// Times in a view come out as distance over this speed: a face 28 m away is about 2 s off, one 12
// m away about 0.86 s, each a little less once the hero's own front is taken off.
constexpr float kSpeed = 14.0f;  // the start speed, metres a second

// What a lane holds, nearest first: `J` low barrier, `R` high bar, `B` either bar, `T` standing
// train, `M` moving train, `/` ramp then a standing train behind it, `c` coins, `o` a balloon,
// `w` the way onto a bonus road; each at `z`.
struct Thing {
  // -1, 0 or 1, with 0 the middle lane; Make multiplies it by 5 to get the world x.
  int lane;
  char kind;
  // The near face of an obstacle, not its middle; for a coin it is the centre.
  float z;
};

class Track : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Physics::Install();
  }

  // Adds one collider under `root`. The centre is local to the root, and since the collider is a
  // unit box the scale is its real size: centre y 0.55 with height 1.1 spans 0 to 1.1. The
  // information component points back to the root, where the controller with the length and speed
  // sits.
  static Handle<Object> Leaf(Handle<Object> root, const char* name, const Vector3& centre, const Vector3& size,
                             bool ramp = false) {
    Handle<Object> leaf = engine::CreateObject(name, root);
    leaf->SetLocalPosition(centre);
    leaf->SetLocalScale(size);
    if (ramp) {
      leaf->AddComponent<engine::RampCollider>();
    } else {
      leaf->AddComponent<engine::BoxCollider>();
    }
    auto* info = leaf->AddComponent<BarrierInformation>();
    info->typeFalling = TypeFalling::front;
    info->parentBarrier = root;
    return leaf;
  }

  static void Make(const Thing& t) {
    const float x = static_cast<float>(t.lane) * 5.0f;
    auto root = [&](const char* name, float length) {
      Handle<Object> o = engine::CreateObject(name);
      o->SetPosition({x, 0, t.z + length * 0.5f});
      o->AddComponent<BarrierController>()->lengthBarrier = length;
      return o;
    };
    switch (t.kind) {
      case 'J': Leaf(root("BarrierJump", 0.4f), "Board", {0, 0.55f, 0}, {4, 1.1f, 0.4f}); break;
      case 'R': Leaf(root("BarrierRoll", 0.4f), "Bar", {0, 2.275f, 0}, {4, 2.05f, 0.4f}); break;
      case 'B': Leaf(root("BarrierEither", 0.4f), "Bar", {0, 1.675f, 0}, {4, 0.85f, 0.4f}); break;
      case 'T':
      case 'M': {
        Handle<Object> train = root(t.kind == 'M' ? "TrainMoving" : "TrainStanding", 20.0f);
        Leaf(train, "Body", {0, 1.95f, 0}, {3, 3.9f, 20})->GetComponentPtr<BarrierInformation>()->supportSkis = true;
        if (t.kind == 'M') train->GetComponentPtr<BarrierController>()->speedMove = -0.36f;
        break;
      }
      case '/': {
        Handle<Object> ramp = root("Ramp", 8.0f);
        Leaf(ramp, "Slope", {0, 1.95f, 0}, {3, 3.9f, 8}, true)->GetComponentPtr<BarrierInformation>()->typeBarrier =
            TypeBarrier::neverFall;
        Make({t.lane, 'T', t.z + 8.15f});
        break;
      }
      case 'c':
      case 'o':
      case 'w': {
        Handle<Object> item = engine::CreateObject("item");
        item->SetPosition({x, 1, t.z});
        item->AddComponent<engine::SphereCollider>()->isTrigger = true;
        item->AddComponent<ItemInformation>()->typeItem =
            t.kind == 'c' ? TypeItems::coin : (t.kind == 'o' ? TypeItems::balloon : TypeItems::roadBonus);
        break;
      }
      default: FAIL() << "unknown kind " << t.kind;
    }
  }

  // Adds the things to whatever the world already holds and reads from the origin. A second call
  // in one test would see the first call's obstacles too, unless SetUp runs in between.
  TrackView Read(const std::vector<Thing>& things) {
    for (const Thing& t : things) Make(t);
    TrackView view;
    ahead_.Read({0, 0, 0}, 120.0f, kSpeed, view);
    return view;
  }

  // New for each test, since the framework builds a new fixture, but shared by the cases that a
  // table test loops over.
  TrackAhead ahead_;
};

// A hero on the ground with nothing going on. `present` has to be set, because a default HeroView
// stands for no hero and gets no move.
HeroView Runner(int lane = 0) {
  HeroView h;
  h.present = true;
  h.lane = lane;
  return h;
}

// Coins 3 m apart, starting at `from`: CoinsIn(1, 10, 5) puts them at 10, 13, 16, 19 and 22 in the
// right lane.
std::vector<Thing> CoinsIn(int lane, float from, int count) {
  std::vector<Thing> coins;
  for (int i = 0; i < count; ++i) coins.push_back({lane, 'c', from + 3.0f * static_cast<float>(i)});
  return coins;
}

TEST_F(Track, ObstaclesAreReadIntoTheirLanesWithWhatTheyAskOfTheRunner) {
  const TrackView v = Read({{-1, 'J', 20}, {0, 'R', 30}, {1, 'B', 40}, {0, 'M', 60}, {1, 'T', 70}, {-1, 'c', 10}});
  // The counts are asserted before the entries are looked at, so a short read stops here instead
  // of comparing unused slots. The coin at 10 m must show up as a pickup and not as a second
  // obstacle.
  ASSERT_EQ(v.Lane(-1).obstacleCount, 1);
  EXPECT_EQ(v.Lane(-1).obstacles[0].kind, ObstacleKind::jump);
  EXPECT_EQ(v.Lane(-1).pickupCount, 1);
  ASSERT_EQ(v.Lane(0).obstacleCount, 2);
  EXPECT_EQ(v.Lane(0).obstacles[0].kind, ObstacleKind::roll);
  EXPECT_EQ(v.Lane(0).obstacles[1].kind, ObstacleKind::movingTrain);
  // A moving train closes faster than the track carries it.
  EXPECT_GT(v.Lane(0).obstacles[1].closing, kSpeed);
  ASSERT_EQ(v.Lane(1).obstacleCount, 2);
  EXPECT_EQ(v.Lane(1).obstacles[0].kind, ObstacleKind::either);
  EXPECT_EQ(v.Lane(1).obstacles[1].kind, ObstacleKind::standingTrain);
  // Time runs from the hero's front to the near face, not between centres.
  EXPECT_NEAR(v.Lane(1).obstacles[0].time, (40.0f - app::autoplay::kHeroFront) / kSpeed, 0.01f);
}

// The move for what lies ahead, with the hero in the middle lane on the ground, unless the case
// says otherwise.
TEST_F(Track, TheMoveForWhatLiesAhead) {
  struct Case {
    const char* name;
    std::vector<Thing> track;
    HeroView hero;
    BotMove expected;
  };
  auto with = [](std::vector<Thing> a, const std::vector<Thing>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  HeroView boarded = Runner();
  boarded.boards = 2;
  HeroView riding = boarded;
  riding.onBoard = true;
  HeroView inTheAir = Runner();
  inTheAir.jumping = true;
  inTheAir.y = 2.5f;
  HeroView leftLane = Runner(-1);
  // clang-format off
  const std::vector<Case> cases = {
      {"low barrier, just in time: jump", {{0, 'J', 5.5f}}, Runner(), BotMove::jump},
      {"high bar, just in time: roll", {{0, 'R', 4.5f}}, Runner(), BotMove::roll},
      {"either bar from the ground: jump", {{0, 'B', 5.5f}}, Runner(), BotMove::jump},
      {"either bar in the air: roll down under it", {{0, 'B', 4.5f}}, inTheAir, BotMove::roll},
      {"low barrier far off: not yet", {{0, 'J', 30}}, Runner(), BotMove::none},
      {"train ahead, left free, right blocked: left", {{0, 'T', 20}, {1, 'T', 20}}, Runner(), BotMove::left},
      {"train ahead, right free, left blocked: right", {{0, 'T', 20}, {-1, 'M', 60}}, Runner(), BotMove::right},
      {"train ahead, both free: the lane with coins",
       with({{0, 'T', 20}}, CoinsIn(1, 10, 5)), Runner(), BotMove::right},
      {"train ahead, both free, coins on the left", with({{0, 'T', 20}}, CoinsIn(-1, 10, 5)), Runner(),
       BotMove::left},
      {"a train beside the hero in the free lane: wait", {{0, 'T', 25}, {-1, 'T', -5}, {1, 'T', -5}}, Runner(),
       BotMove::none},
      {"a ramp leads onto the train: run on", {{0, '/', 10}}, Runner(), BotMove::none},
      {"a ramp's side beside the hero in the free lane: no change into it",
       {{0, 'T', 20}, {1, 'T', 20}, {-1, '/', -2}}, Runner(), BotMove::none},
      {"a ramp's foot still ahead when the change is over: over to it and up",
       {{0, 'T', 20}, {1, 'T', 20}, {-1, '/', 12}}, Runner(), BotMove::left},
      {"a standing train everywhere, no ramp, its front due near the top of a jump: up onto it",
       {{-1, 'T', 6.8f}, {0, 'T', 6.8f}, {1, 'T', 6.8f}}, Runner(), BotMove::jump},
      {"a standing train everywhere, still far for a jump onto it: not yet",
       {{-1, 'T', 12}, {0, 'T', 12}, {1, 'T', 12}}, Runner(), BotMove::none},
      {"the free lane has a barrier right away, the train is far: wait for it to pass",
       {{0, 'T', 28}, {1, 'T', 28}, {-1, 'J', 6}}, Runner(), BotMove::none},
      {"the free lane has a barrier right away, the train is near: go anyway",
       {{0, 'T', 12}, {1, 'T', 12}, {-1, 'J', 6}}, Runner(), BotMove::left},
      {"a flight's end far above a barrier: no roll from up there", {{0, 'B', 4.5f}},
       [] {
         HeroView h = Runner();
         h.jumping = true;
         h.y = 15;
         return h;
       }(),
       BotMove::none},
      {"an outer lane blocked: the only way is inwards", {{-1, 'T', 20}}, leftLane, BotMove::right},
      {"nothing ahead, coins next door: take them", CoinsIn(-1, 5, 6), Runner(), BotMove::left},
      {"coins next door behind a train there: stay", with({{-1, 'T', 10}}, CoinsIn(-1, 35, 6)), Runner(),
       BotMove::none},
      {"a balloon next door, a row of coins here: the balloon", with({{1, 'o', 20}}, CoinsIn(0, 5, 12)), Runner(),
       BotMove::right},
      {"a bonus road next door, a row of coins here: the road", with({{-1, 'w', 20}}, CoinsIn(0, 5, 12)), Runner(),
       BotMove::left},
      {"a balloon next door behind a train there: stay", {{1, 'T', 10}, {1, 'o', 40}}, Runner(), BotMove::none},
      {"blocked everywhere, the crash close, a board: ride it",
       {{-1, 'T', 3.5f}, {0, 'T', 3.5f}, {1, 'T', 3.5f}}, boarded, BotMove::board},
      {"blocked everywhere, the crash close, no board: nothing silly",
       {{-1, 'T', 3.5f}, {0, 'T', 3.5f}, {1, 'T', 3.5f}}, Runner(), BotMove::none},
      {"blocked everywhere, already on a board: nothing more",
       {{-1, 'T', 3.5f}, {0, 'T', 3.5f}, {1, 'T', 3.5f}}, riding, BotMove::none},
      {"blocked everywhere but the crash is far: no board yet",
       {{-1, 'T', 20}, {0, 'T', 20}, {1, 'T', 20}}, boarded, BotMove::none},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const TrackView view = Read(c.track);
    EXPECT_EQ(BotMoveName(Decide(view, c.hero).move), std::string(BotMoveName(c.expected)));
  }
}

TEST_F(Track, ABarrierAlreadyJumpedForAsksNothingMoreButTheNextOneDoes) {
  HeroView hero = Runner();
  hero.jumping = true;
  hero.y = 3.0f;
  const TrackView view = Read({{0, 'J', 3.5f}, {0, 'R', 5.0f}});
  // Taken from the view itself so that it matches the near barrier's time exactly. With that one
  // set aside, the bar at 5 m is the next to answer.
  hero.handledBarrierIn = view.Lane(0).obstacles[0].time;
  EXPECT_EQ(Decide(view, hero).move, BotMove::roll) << "the bar behind the handled barrier";
  // A negative time matches no barrier, so the low one at 3.5 m counts again.
  hero.handledBarrierIn = -1;
  EXPECT_EQ(Decide(view, hero).move, BotMove::jump) << "unhandled, the near one comes first";
}

TEST_F(Track, NoHeroOrAFlightMeansNoMove) {
  // The same barrier makes a grounded runner jump in the table above, so a result of none here
  // comes from the hero's state and not from an empty track.
  const TrackView view = Read({{0, 'J', 5.5f}});
  EXPECT_EQ(Decide(view, HeroView{}).move, BotMove::none);
  HeroView flying = Runner();
  flying.flying = true;
  EXPECT_EQ(Decide(view, flying).move, BotMove::none);
}

// ---- Gestures: what a decision becomes, and when -------------------------------------------------

TEST(Gestures, EveryMoveStartsNoSoonerThanAPersonCouldReact) {
  struct Case {
    BotMove move;
    engine::InputVerb verb;
    engine::Vector2 to;
    int lines;
  };
  // Each swipe is 150 long from the centre (240, 400). The jump ends at y 250 and the roll at 550,
  // so y grows downwards. The tap's end point is a filler that is not compared.
  const Case cases[] = {
      {BotMove::left, engine::InputVerb::Swipe, {90, 400}, 1},
      {BotMove::right, engine::InputVerb::Swipe, {390, 400}, 1},
      {BotMove::jump, engine::InputVerb::Swipe, {240, 250}, 1},
      {BotMove::roll, engine::InputVerb::Swipe, {240, 550}, 1},
      {BotMove::board, engine::InputVerb::Tap, {0, 0}, 2},
  };
  const double decided = 12.34;
  for (const Case& c : cases) {
    SCOPED_TRACE(BotMoveName(c.move));
    std::array<engine::InputEvent, 2> lines;
    // Asserted, since the checks below read the entries that this count says were filled.
    ASSERT_EQ(app::autoplay::GestureLines(c.move, decided, lines), c.lines);
    EXPECT_GE(lines[0].time, decided + 0.15);
    EXPECT_EQ(lines[0].verb, c.verb);
    EXPECT_EQ(lines[0].from, (engine::Vector2{240, 400})) << "from the screen centre";
    if (c.verb == engine::InputVerb::Swipe) {
      EXPECT_EQ(lines[0].to, c.to);
      EXPECT_DOUBLE_EQ(lines[0].seconds, 0.1) << "a swipe takes its real time";
    } else {
      EXPECT_EQ(lines[1].verb, engine::InputVerb::Tap);
      EXPECT_NEAR(lines[1].time - lines[0].time, 0.2, 1e-9) << "a double tap";
    }
  }
  std::array<engine::InputEvent, 2> lines;
  EXPECT_EQ(app::autoplay::GestureLines(BotMove::none, decided, lines), 0);
}

// The bot in the frame: on the menu it taps to start a run, and the tap reaches the player's
// delivery no sooner than a reaction time after the frame that looked.
TEST(Gestures, TheMenuTapArrivesAReactionTimeAfterTheLook) {
  vxtest::ResetProcess();
  Modules::statusGame = StatusGame::menu;
  engine::InputScript player;
  app::autoplay::AutoplayBot bot;
  bot.Install(player);
  player.InstallFrameHook();
  engine::Frame::Run(1.0f / 60.0f);
  const double looked = engine::Time::UnscaledTimeSinceStart();
  ASSERT_FALSE(player.Done()) << "the tap is queued";
  double delivered = -1;
  for (int i = 0; i < 60 && delivered < 0; ++i) {
    engine::Frame::Run(1.0f / 60.0f);
    if (player.Done()) delivered = engine::Time::UnscaledTimeSinceStart();
  }
  ASSERT_GE(delivered, 0) << "the tap never came";
  EXPECT_GE(delivered + 1e-9, looked + 0.15);
  EXPECT_LT(delivered, looked + 0.15 + 1.5 / 60.0) << "and no later than the first frame it is due";
  vxtest::ResetProcess();
}

// The player takes lines while it plays, in time order, within the room reserved for them.
TEST(Gestures, AppendedLinesGoInTimeOrderIntoTheReservedRoom) {
  engine::InputScript player;
  engine::InputEvent scripted;
  scripted.time = 5.0;
  scripted.verb = engine::InputVerb::Back;
  player.Load({scripted});
  // Room for two more lines, of which one may be a gesture; the refusals below run into the two
  // limits in turn.
  player.Reserve(2, 1);
  engine::InputEvent swipe;
  // Earlier than the line already loaded, so appending at the end would not keep time order.
  swipe.time = 3.0;
  swipe.verb = engine::InputVerb::Swipe;
  swipe.seconds = 0.1;
  EXPECT_TRUE(player.Append(swipe));
  EXPECT_FALSE(player.Append(swipe)) << "a second gesture at once has no room";
  engine::InputEvent tap;
  tap.time = 4.0;
  // Succeeds because the refused swipe took no room: one of the two lines is still free.
  EXPECT_TRUE(player.Append(tap));
  EXPECT_FALSE(player.Append(tap)) << "the lines' room is full";
  EXPECT_FALSE(player.Done());
}

// ---- The report's lines ------------------------------------------------------------------------

TEST(RunReportLines, RunAndSummaryLinesHaveTheSharedShape) {
  struct Case {
    app::autoplay::RunLine line;
    const char* text;
  };
  using app::autoplay::RunEnd;
  // Times are rounded to one decimal, not cut: 71.24 gives 71.2, 412.46 gives 412.5 and 3599.96
  // carries over to 3600.0. The 1.05 gives 1.1 because the nearest double lies slightly above it.
  // The cases also go through the names of the run's ends, which the parser of these lines must
  // know.
  const Case cases[] = {
      {{3, 1234, 56, 71.24, RunEnd::crashFront, 1, 5321, 412.46},
       "AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s"},
      {{1, 0, 0, 0, RunEnd::unfinished, 0, 1, 0},
       "AUTOPLAY: run 1 score 0 coins 0 duration 0.0s end unfinished revives 0 objects 1 time 0.0s"},
      {{12, 99999, 3000, 3599.96, RunEnd::caught, 7, 123456, 3600.0},
       "AUTOPLAY: run 12 score 99999 coins 3000 duration 3600.0s end caught revives 7 objects 123456 time 3600.0s"},
      {{2, 5, 1, 1.05, RunEnd::crashBack, 0, 10, 9.0},
       "AUTOPLAY: run 2 score 5 coins 1 duration 1.1s end crash-back revives 0 objects 10 time 9.0s"},
      {{2, 5, 1, 1, RunEnd::crashSide, 0, 10, 9.0},
       "AUTOPLAY: run 2 score 5 coins 1 duration 1.0s end crash-side revives 0 objects 10 time 9.0s"},
      {{2, 5, 1, 1, RunEnd::leftWorld, 0, 10, 9.0},
       "AUTOPLAY: run 2 score 5 coins 1 duration 1.0s end left-world revives 0 objects 10 time 9.0s"},
  };
  for (const Case& c : cases) {
    char text[256];
    app::autoplay::FormatRunLine(c.line, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(RunReportLines, TheSummaryAddsUpTheRunsPrinted) {
  // A temporary file stands in for the output, so the printed lines can be read back; closing it
  // also removes it.
  std::FILE* sink = std::tmpfile();
  ASSERT_NE(sink, nullptr);
  app::autoplay::RunReport report(sink);
  using app::autoplay::RunEnd;
  report.Add({1, 400, 20, 60.0, RunEnd::crashFront, 0, 100, 70.0});
  report.Add({2, 900, 50, 130.2, RunEnd::caught, 1, 100, 210.0});
  // An unfinished run counts like the others: the mean is (60.0 + 130.2 + 26.9) / 3 = 72.37,
  // printed as 72.4, and its 5 coins are part of the 75.
  report.Add({3, 100, 5, 26.9, RunEnd::unfinished, 0, 100, 240.0});
  char text[256];
  // The session time is the value passed in, not the sum of the runs' durations.
  app::autoplay::FormatSummary(report.Summary(240.0), text, sizeof text);
  EXPECT_STREQ(text, "AUTOPLAY: summary runs 3 time 240.0s mean-duration 72.4s longest 130.2s best-score 900 coins 75");
  // A stream that was written must be repositioned before it is read, and reading has to start at
  // the first line.
  std::rewind(sink);
  char first[256] = {};
  ASSERT_NE(std::fgets(first, sizeof first, sink), nullptr);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(std::string(first).rfind("AUTOPLAY: run 1 score 400", 0), 0u) << "each run is printed as it is added";
  std::fclose(sink);
}

// ---- The flag --------------------------------------------------------------------------------------

TEST(AutoplayFlag, ParsesAloneAndWithAScriptAndTakesNoValue) {
  // Off unless asked for. The next call puts it between other options, to show that it does not
  // swallow the one after it.
  EXPECT_FALSE(app::ParseCommandLine({"--headless"}).options.autoplay);
  const app::CliResult r = app::ParseCommandLine({"--headless", "--autoplay", "--seconds", "600"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(app::ParseCommandLine({"--autoplay=yes"}).error, "--autoplay takes no value");
  EXPECT_NE(app::UsageText().find("--autoplay"), std::string::npos);
}

}  // namespace
