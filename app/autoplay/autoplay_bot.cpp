// The bot's choices and its loop. Everything it decides comes from the world as the last frame
// left it and from game time, so the same seed plays the same runs.
#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/tuning.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/core/message_save_me.h"
#include "game/core/modules.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/hero_controller.h"

namespace app::autoplay {
namespace {

// Alongside the hero: a train reaching from this far behind its centre to this far in front
// is beside it, and a lane change into it would hit its side.
constexpr float kBesideBehind = 1.5f;
constexpr float kBesideFront = 2.5f;
// Roof to roof: a train starting within this gap after the one (or the ramp) before it in the
// same lane carries the hero on.
constexpr float kRoofGap = 1.5f;
// What a balloon or a bonus road ahead counts for, in coins, when the bot picks a lane.
constexpr int kSequenceWorth = 40;
// Above this the hero is on a roof (3.9 m) or high in a jump.
constexpr float kRoofLevel = 3.0f;
// A dialog's button is pressed once it has stood still this long (its opening pop is over).
constexpr double kButtonSettle = 0.4;
// Menu taps and back presses, at most this often.
constexpr double kMenuTapEvery = 1.5;
constexpr double kBackEvery = 1.5;
// Nothing has changed for this long off the running screen: something unknown is in the way.
constexpr double kStuck = 12.0;
// The tutorial's steps, a second apart: left, right, up, down, the board.
constexpr double kTutorialStepEvery = 1.0;
// Two barrier sightings whose arrival times differ by less than this distance's worth are the
// same barrier (barriers stand at least a row, 2 m, apart).
constexpr float kSameBarrierMetres = 0.8f;

// Higher than any jump reaches (a jump from a roof tops out near 9 m): the end of a flight.
constexpr float kFlightHeight = 9.5f;

bool SameBarrier(float time, float handledIn, float trackSpeed) {
  return handledIn >= 0.0f && std::fabs(time - handledIn) * trackSpeed < kSameBarrierMetres;
}
// Room in the input player for the lines the bot has queued and not yet delivered.
constexpr size_t kQueuedLines = 8;
constexpr size_t kGesturesAtOnce = 2;

bool IsBarrier(ObstacleKind k) {
  return k == ObstacleKind::jump || k == ObstacleKind::roll || k == ObstacleKind::either;
}

HeroController* PlayingHero() {
  engine::Object* o = Modules::mainCharacter.Get();
  return o ? o->GetComponentPtr<HeroController>() : nullptr;
}

HeroView ViewOf(const HeroController* hero) {
  HeroView v;
  if (!hero) return v;
  v.present = true;
  v.lane = std::clamp(hero->numberLaneNew, -1, 1);
  v.y = hero->GetObject().Position().y;
  v.changingLane = !hero->doneMoveLeftRight || !hero->doneBackHero;
  v.jumping = !hero->doneJumpHero;
  v.rolling = hero->isDown;
  v.flying = HeroController::IsFlying();
  v.onBoard = Modules::useSkis;
  v.boards = Modules::totalSkis;
  return v;
}

RunEnd CauseOf(const HeroController* hero) {
  if (!hero) return RunEnd::leftWorld;
  switch (hero->statusHero) {
    case StatusHero::fallA: return hero->typeAniRun == TypeAniRun::dieBack ? RunEnd::crashBack : RunEnd::crashFront;
    case StatusHero::fallB: return RunEnd::crashSide;
    case StatusHero::fallC: return RunEnd::caught;
    default: return RunEnd::leftWorld;  // the run ended with no crash: off the track's edge
  }
}

// The in-run head-start button, if the player owns head starts.
engine::Handle<engine::Object> HeadStartButton() {
  const engine::Object* container = Modules::containButtonBuy.Get();
  if (!container) return {};
  for (const engine::Object* child : container->ChildrenView()) {
    const auto* buy = child->GetComponentPtr<ButtonItemBuy>();
    if (buy && buy->codeItem == "headStart") return child->Self();
  }
  return {};
}

bool Showing(const char* name) { return !engine::World::Get().Find(name).IsNull(); }

bool IsWithin(const engine::Object* o, const engine::Object& root) {
  for (; o; o = o->ParentPtr()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

const char* BotMoveName(BotMove move) {
  switch (move) {
    case BotMove::none: return "none";
    case BotMove::left: return "left";
    case BotMove::right: return "right";
    case BotMove::jump: return "jump";
    case BotMove::roll: return "roll";
    case BotMove::board: return "board";
  }
  return "?";
}

// ---- The choice ----------------------------------------------------------------------------

LanePlan PlanLane(const LaneAhead& lane, float heroY) {
  LanePlan plan;
  const bool high = heroY > kRoofLevel;
  float roofTo = -kNever;  // the far end of the roofs (and ramps) that carry a runner in this lane
  for (int i = 0; i < lane.obstacleCount; ++i) {
    const Obstacle& o = lane.obstacles[static_cast<size_t>(i)];
    const bool train = o.kind == ObstacleKind::standingTrain || o.kind == ObstacleKind::movingTrain;
    if (o.kind == ObstacleKind::ramp && !high && plan.rampSideFrom > plan.rampSideTo && o.zFar > -kBesideBehind &&
        o.closing > 0.0f) {
      plan.rampSideFrom = o.time;
      plan.rampSideTo = (o.zFar + kBesideBehind) / o.closing;
    }
    if (o.zNear < kBesideFront && o.zFar > -kBesideBehind) {
      // Beside the hero (or under it): what it means for a change into this lane, and for the
      // roof the hero may be on.
      if (o.kind == ObstacleKind::movingTrain || (o.kind == ObstacleKind::standingTrain && !high))
        plan.sideBlocked = true;
      if ((o.kind == ObstacleKind::standingTrain && high) || o.kind == ObstacleKind::ramp)
        roofTo = std::max(roofTo, o.zFar);
      if (!train || o.zNear < kHeroFront) continue;  // being passed now: too late to matter
    }
    if (o.zFar < 0.0f) continue;
    if (o.kind == ObstacleKind::ramp) {
      roofTo = std::max(roofTo, o.zFar);
      continue;
    }
    if (o.kind == ObstacleKind::standingTrain && o.zNear <= roofTo + kRoofGap) {
      roofTo = std::max(roofTo, o.zFar);
      continue;
    }
    if (IsBarrier(o.kind)) {
      if (o.zNear < roofTo || o.zNear < 0.0f) continue;  // under a roof, or being passed
      if (plan.barrierCount < LanePlan::kMaxBarriers) plan.barriers[static_cast<size_t>(plan.barrierCount++)] = &o;
      continue;
    }
    plan.blockTime = o.time;
    plan.blockZ = o.zNear;
    plan.blockKind = o.kind;
    break;
  }
  for (int i = 0; i < lane.pickupCount; ++i) {
    const float z = lane.pickupZ[static_cast<size_t>(i)];
    if (z > -kHeroFront && z < plan.blockZ) ++plan.pickups;
  }
  // A balloon or a bonus road outweighs any row of coins.
  if (lane.sequenceZ > -kHeroFront && lane.sequenceZ < plan.blockZ) plan.pickups += kSequenceWorth;
  return plan;
}

// Whether a lane change into `p` started now would run into the side of its ramp: the ramp is
// beside the hero at some moment between the hero starting across and arriving.
bool RampSideInTheWay(const LanePlan& p, float startAcross, float arrive) {
  return p.rampSideFrom < arrive && p.rampSideTo > startAcross;
}

BotDecision Decide(const TrackView& view, const HeroView& hero, const BotTuning& t) {
  if (!hero.present) return {BotMove::none, "no hero"};
  if (hero.flying) return {BotMove::none, "flying"};
  LanePlan plans[kLanes];
  for (int l = -1; l <= 1; ++l) plans[l + 1] = PlanLane(view.Lane(l), hero.y);
  const LanePlan& here = plans[hero.lane + 1];
  const float reach = static_cast<float>(kReaction) + t.swipeRead;  // decision to the game's response

  // A train ahead in this lane: another lane that stays clear longer, the one with more coins
  // between equals.
  if (here.blockTime < t.dodgeHorizon) {
    if (!hero.changingLane) {
      int best = 0;
      float bestScore = -kNever;
      for (int side : {-1, 1}) {
        const int lane = hero.lane + side;
        if (lane < -1 || lane > 1) continue;
        const LanePlan& p = plans[lane + 1];
        if (p.sideBlocked || p.blockTime < here.blockTime + t.dodgeGain) continue;
        if (RampSideInTheWay(p, reach, reach + t.laneChange)) continue;
        // A barrier met during the change is passed only if there is time to answer it once
        // the change is under way: with time to spare, wait for it to go by first.
        const bool barrierInTheWay = p.barrierCount > 0 && p.barriers[0]->time < reach + t.laneChange + t.settle;
        if (barrierInTheWay && here.blockTime > reach + t.laneChange + t.spare) continue;
        float score = std::min(p.blockTime, 3.0f * t.dodgeHorizon) + 0.05f * static_cast<float>(p.pickups);
        if (barrierInTheWay) score -= 1.0f;
        if (score > bestScore) {
          bestScore = score;
          best = side;
        }
      }
      if (best != 0 && here.blockTime > reach) return {best < 0 ? BotMove::left : BotMove::right, "train ahead"};
    }
    // Nowhere to go round a standing train: up onto its roof, timed to be above it as its front
    // arrives.
    if (here.blockKind == ObstacleKind::standingTrain && !hero.jumping && !hero.rolling && !hero.changingLane &&
        hero.y < kRoofLevel && here.blockTime <= reach + t.jumpOntoLead && here.blockTime >= reach + t.jumpOntoRise) {
      return {BotMove::jump, "onto the train"};
    }
    // Nowhere to go and no time left: the board takes the crash.
    const float boardAt = static_cast<float>(kReaction + kDoubleTapGap) + 0.1f;
    if (here.blockTime <= boardAt + t.swipeRead && hero.boards > 0 && !hero.onBoard) {
      return {BotMove::board, "crash certain"};
    }
  }

  // A barrier ahead: the move that passes it, just in time. One already jumped or rolled for
  // needs nothing more; the next one may come while the hero is still up or down, and then the
  // game keeps the swipe and makes the move as soon as the present one ends.
  for (int i = 0; i < here.barrierCount; ++i) {
    const Obstacle& b = *here.barriers[static_cast<size_t>(i)];
    if (b.time >= here.blockTime) break;
    if (SameBarrier(b.time, hero.handledBarrierIn, view.trackSpeed)) continue;
    // Coming down from a flight, far above it, the hero goes over it (a roll up there would
    // throw it down onto the bar). Not from a jump: the hero may be down again by the time it
    // arrives.
    if (hero.y > kFlightHeight) continue;
    // Either kind: a jump from the ground; in the air a roll, which throws the hero down under
    // the bar.
    const bool jump = b.kind == ObstacleKind::jump || (b.kind == ObstacleKind::either && !hero.jumping);
    const float lead = jump ? t.jumpLead : t.rollLead;
    if (b.time <= reach + lead) return {jump ? BotMove::jump : BotMove::roll, jump ? "low barrier" : "high barrier"};
    if (b.time < reach + t.laneChange + t.coinBarrierClear) return {BotMove::none, "waiting for the barrier"};
    break;
  }

  // Nothing near: the lane with more coins, if it is as safe.
  if (!hero.changingLane && here.blockTime > t.coinClear) {
    int best = 0;
    int bestPickups = here.pickups + t.coinGain - 1;
    for (int side : {-1, 1}) {
      const int lane = hero.lane + side;
      if (lane < -1 || lane > 1) continue;
      const LanePlan& p = plans[lane + 1];
      if (p.sideBlocked || p.blockTime <= t.coinClear) continue;
      if (RampSideInTheWay(p, reach, reach + t.laneChange)) continue;
      if (p.barrierCount > 0 && p.barriers[0]->time < reach + t.laneChange + t.coinBarrierClear) continue;
      if (p.pickups > bestPickups) {
        bestPickups = p.pickups;
        best = side;
      }
    }
    if (best != 0) return {best < 0 ? BotMove::left : BotMove::right, "coins"};
  }
  return {BotMove::none, "clear"};
}

// ---- The loop --------------------------------------------------------------------------------

AutoplayBot::AutoplayBot(BotTuning tuning) : tuning_(tuning) {}

void AutoplayBot::Install(engine::InputScript& player) {
  player_ = &player;
  player.Reserve(kQueuedLines, kGesturesAtOnce);
  // The bot looks in the input feed, before the script delivers any of its touches: the world
  // then stands as the previous frame's simulation, scroll and destroys left it — the picture a
  // player would be reacting to — and the lines it queues are due no sooner than kReaction
  // later, so the script's delivery right after never sends them early.
  engine::Frame::Hooks().inputFeed = [this] { Think(); };
}

void AutoplayBot::Queue(const engine::InputEvent& e) {
  if (!player_ || !player_->Append(e)) engine::Log("AUTO", "no room for a queued gesture", engine::LogLevel::Warn);
}

int GestureLines(BotMove move, double decidedAt, std::array<engine::InputEvent, 2>& out) {
  if (move == BotMove::none) return 0;
  engine::InputEvent e;
  e.time = decidedAt + kReaction;
  e.from = {engine::kSwipeStartX, engine::kSwipeStartY};
  if (move == BotMove::board) {
    e.verb = engine::InputVerb::Tap;
    out[0] = e;
    e.time += kDoubleTapGap;
    out[1] = e;
    return 2;
  }
  engine::Vector2 step{0, 0};
  switch (move) {
    case BotMove::left: step = {-engine::kSwipeReferencePixels, 0}; break;
    case BotMove::right: step = {engine::kSwipeReferencePixels, 0}; break;
    case BotMove::jump: step = {0, -engine::kSwipeReferencePixels}; break;
    default: step = {0, engine::kSwipeReferencePixels}; break;
  }
  e.verb = engine::InputVerb::Swipe;
  e.to = e.from + step;
  e.seconds = engine::kSwipeSeconds;
  out[0] = e;
  return 1;
}

void AutoplayBot::Move(BotMove move, double now) {
  std::array<engine::InputEvent, 2> lines;
  const int n = GestureLines(move, now, lines);
  for (int i = 0; i < n; ++i) Queue(lines[static_cast<size_t>(i)]);
  // The next look comes once the game has read the gesture (so the hero's state shows it);
  // what is decided then starts kReaction later, after this finger is up.
  if (n > 0) busyUntil_ = lines[static_cast<size_t>(n - 1)].time + engine::kSwipeSeconds + 0.02;
}

void AutoplayBot::EndRun(RunEnd end) {
  run_.end = end;
  report_.Add(run_);
  phase_ = Phase::none;
  countTime_ = false;
}

void AutoplayBot::TrackRun() {
  const StatusGame status = Modules::statusGame;
  const HeroController* hero = PlayingHero();
  const engine::Object* mainGame = Modules::containMainGame.Get();
  const bool onRunScreen = mainGame && mainGame->ActiveInHierarchy();
  const double gameTime = engine::Time::TimeSinceStart();
  if (countTime_) run_.duration += gameTime - lastGameTime_;
  lastGameTime_ = gameTime;

  switch (phase_) {
    case Phase::none:
      if (status == StatusGame::play && hero) {
        run_ = RunLine{};
        run_.run = report_.Runs() + 1;
        phase_ = Phase::playing;
      }
      break;
    case Phase::playing:
      if (status == StatusGame::over) {
        phase_ = Phase::crashed;
        run_.end = CauseOf(hero);
        if (engine::GetLogLevel() == engine::LogLevel::Debug) {
          char text[96];
          std::snprintf(text, sizeof text, "crash: %s at %.2f", RunEndName(run_.end),
                        engine::Time::UnscaledTimeSinceStart());
          engine::Log("AUTO", text, engine::LogLevel::Debug);
        }
        run_.objects = engine::World::Get().ObjectCount();
        run_.time = engine::Time::UnscaledTimeSinceStart();
      } else if (status == StatusGame::menu || status == StatusGame::start || !hero) {
        // Gone without a crash the bot saw (a scene change): counted as it stood.
        run_.objects = engine::World::Get().ObjectCount();
        run_.time = engine::Time::UnscaledTimeSinceStart();
        EndRun(RunEnd::unfinished);
      }
      break;
    case Phase::crashed:
      if (status == StatusGame::play) {
        ++run_.revives;
        phase_ = Phase::playing;
      } else if (!onRunScreen || status == StatusGame::menu || status == StatusGame::start) {
        EndRun(run_.end);
      }
      break;
  }
  if (phase_ != Phase::none && onRunScreen && (status == StatusGame::play || status == StatusGame::over)) {
    run_.score = static_cast<int64_t>(Modules::scorePlayer);
    run_.coins = Modules::coinPlayer;
  }
  countTime_ = phase_ == Phase::playing &&
               (status == StatusGame::play || status == StatusGame::flyScene || status == StatusGame::bonusEffect);
}

void AutoplayBot::Think() {
  const double now = engine::Time::UnscaledTimeSinceStart();
  TrackRun();
  const int status = static_cast<int>(Modules::statusGame);
  if (status != lastStatus_) {
    lastStatus_ = status;
    lastProgress_ = now;
  }
  if (now < busyUntil_) return;
  const engine::Object* mainGame = Modules::containMainGame.Get();
  const bool running = Modules::statusGame == StatusGame::play && mainGame && mainGame->ActiveInHierarchy() &&
                       engine::Time::TimeScale() != 0.0f && PlayingHero();
  if (running) {
    lastProgress_ = now;
    PlayRun(now);
  } else {
    AnswerScreens(now);
  }
}

void AutoplayBot::PlayRun(double now) {
  const HeroController* hero = PlayingHero();
  const HeroView seen = ViewOf(hero);
  if (Modules::InTutorial()) {
    // The first run teaches one move at a time and shows no obstacles: make each in turn.
    static constexpr BotMove kSteps[] = {BotMove::left, BotMove::right, BotMove::jump, BotMove::roll, BotMove::board};
    const int step = Modules::stepGuide;
    if (step >= 0 && step < 5 && !seen.changingLane && !seen.jumping) {
      Move(kSteps[step], now);
      busyUntil_ = std::max(busyUntil_, now + kTutorialStepEvery);
    } else if (step == 5 && PressObject(HeadStartButton(), now)) {
      // A player owning head starts is taught the head-start button last.
      busyUntil_ = std::max(busyUntil_, now + kTutorialStepEvery);
    }
    return;
  }
  const float trackSpeed = content::tuning::kTrackMetresPerSpeed * Modules::speedGame * Modules::speedAddMoreUse;
  // Moving trains close at up to twice the track's speed: read far enough for them.
  const float lookAhead = std::clamp(2.0f * trackSpeed * tuning_.lookSeconds, 40.0f, 240.0f);
  ahead_.Read(hero->GetObject().Position(), lookAhead, trackSpeed, view_);
  HeroView hv = seen;
  hv.handledBarrierIn = handledPass_ >= now ? static_cast<float>(handledPass_ - now) : -1.0f;
  const BotDecision d = Decide(view_, hv, tuning_);
  if (d.move == BotMove::jump || d.move == BotMove::roll) {
    // The barrier this move is for: the first one in the lane not yet handled.
    const LanePlan plan = PlanLane(view_.Lane(hv.lane), hv.y);
    for (int i = 0; i < plan.barrierCount; ++i) {
      const float in = plan.barriers[static_cast<size_t>(i)]->time;
      if (SameBarrier(in, hv.handledBarrierIn, view_.trackSpeed)) continue;
      handledPass_ = now + in;
      break;
    }
  }
  if (engine::GetLogLevel() == engine::LogLevel::Debug && (d.move != BotMove::none || debugEvery_++ % 30 == 0)) {
    LogView(now, seen, d);
  }
  Move(d.move, now);
}

void AutoplayBot::LogView(double now, const HeroView& hero, const BotDecision& d) const {
  // A line a decision, for tuning with --log-level debug; a fixed buffer, as a frame must not
  // allocate.
  char text[640];
  int n = std::snprintf(text, sizeof text, "t %.2f lane %d y %.1f%s%s%s v %.1f: %s (%s) |", now, hero.lane, hero.y,
                        hero.changingLane ? " changing" : "", hero.jumping ? " jumping" : "",
                        hero.rolling ? " rolling" : "", view_.trackSpeed, BotMoveName(d.move), d.why);
  for (int l = -1; l <= 1 && n > 0 && static_cast<size_t>(n) < sizeof text; ++l) {
    const LaneAhead& lane = view_.Lane(l);
    const LanePlan p = PlanLane(lane, hero.y);
    n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " [%d block %.2f%s c%d:", l, p.blockTime,
                       p.sideBlocked ? " side" : "", p.pickups);
    for (int i = 0; i < lane.obstacleCount && i < 4 && static_cast<size_t>(n) < sizeof text; ++i) {
      const Obstacle& o = lane.obstacles[static_cast<size_t>(i)];
      n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " %s %.1f-%.1f/%.2fs",
                         ObstacleKindName(o.kind), o.zNear, o.zFar, o.time);
    }
    if (static_cast<size_t>(n) < sizeof text) n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "]");
  }
  engine::Log("AUTO", text, engine::LogLevel::Debug);
}

bool AutoplayBot::PressButton(const char* name, double now) {
  return PressObject(engine::World::Get().Find(name), now);
}

bool AutoplayBot::PressObject(engine::Handle<engine::Object> handle, double now) {
  const engine::Object* button = handle.Get();
  if (!button || !button->ActiveInHierarchy()) return false;
  if (handle != screenSeen_) {
    screenSeen_ = handle;
    screenSince_ = now;
  }
  if (now - screenSince_ < kButtonSettle) return true;
  // Its rectangle on screen now, whatever the screen's size; pressed only where a finger would
  // land on it (nothing drawn over it).
  const engine::ui::Frame frame = engine::ui::FrameOf(*button);
  const engine::Vector2 centre{(frame.rect.xMin + frame.rect.xMax) * 0.5f, (frame.rect.yMin + frame.rect.yMax) * 0.5f};
  const engine::Vector2 screen = frame.toScreen.Apply(centre);
  if (!IsWithin(engine::Ui::HitTest(screen), *button)) return true;
  engine::InputEvent e;
  e.time = now + kReaction;
  e.verb = engine::InputVerb::Tap;
  e.from = engine::ScreenToReference(screen, engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
  Queue(e);
  busyUntil_ = e.time + 0.5;
  return true;
}

void AutoplayBot::AnswerScreens(double now) {
  auto back = [&] {
    if (now - lastBack_ < kBackEvery) return;
    lastBack_ = now;
    engine::InputEvent e;
    e.time = now + kReaction;
    e.verb = engine::InputVerb::Back;
    Queue(e);
    busyUntil_ = e.time + 0.3;
  };
  if (Showing("MesSaveMeBox")) {
    // Revive while the keys last; otherwise decline at once rather than wait the offer out.
    if (Modules::totalKey >= RevivePrice(Modules::timeSaveMe)) {
      PressButton("ButtonSaveMe", now);
    } else {
      back();
    }
    return;
  }
  if (Showing("BonusFirstBox")) {
    PressButton("ButtonCloseBox", now);
    return;
  }
  if (Showing("MesNotEnoughKey") || Showing("MesPauseGame")) {
    back();
    return;
  }
  // The new best: the whole page is the tap; then the run's mystery boxes, the whole page again,
  // box after box, until they lead on; then the leaderboard's play button.
  if (PressButton("TapToContinue", now)) return;
  if (PressButton("TapScene", now)) return;
  if (PressButton("ButtonPlayAgain", now)) return;
  if (Modules::statusGame == StatusGame::menu && now - lastMenuTap_ >= kMenuTapEvery) {
    lastMenuTap_ = now;
    engine::InputEvent e;
    e.time = now + kReaction;
    e.verb = engine::InputVerb::Tap;
    e.from = {engine::kSwipeStartX, engine::kSwipeStartY};
    Queue(e);
  }
  // Something the bot does not know is in the way (a rating request, a page with no play
  // button): the back key, as a player would try.
  if (now - lastProgress_ > kStuck) {
    back();
    lastProgress_ = now;
  }
}

void AutoplayBot::Finish() {
  TrackRun();
  const double now = engine::Time::UnscaledTimeSinceStart();
  if (phase_ != Phase::none) {
    run_.objects = engine::World::Get().ObjectCount();
    run_.time = now;
    EndRun(RunEnd::unfinished);
  }
  report_.PrintSummary(now);
  if (ahead_.PeakHits() > ahead_.ReservedHits()) {
    char text[128];
    std::snprintf(text, sizeof text, "the track query saw %zu colliders at once, more than the %zu reserved",
                  ahead_.PeakHits(), ahead_.ReservedHits());
    engine::Log("AUTO", text, engine::LogLevel::Warn);
  } else if (engine::GetLogLevel() == engine::LogLevel::Debug) {
    char text[128];
    std::snprintf(text, sizeof text, "track query: at most %zu colliders at once (%zu reserved)", ahead_.PeakHits(),
                  ahead_.ReservedHits());
    engine::Log("AUTO", text, engine::LogLevel::Debug);
  }
}

}  // namespace app::autoplay
