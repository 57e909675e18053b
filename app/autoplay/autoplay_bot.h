// The autoplay bot (`--autoplay`): plays the game as a person would, run after run — a tap on
// the menu, swipes and double taps on the running screen, taps on the dialogs' buttons and the
// back key — through the same input player as `--input`, no sooner than kReaction after it made
// up its mind, each swipe over its real 0.1 s. It reads the world (TrackAhead, the hero's state,
// the game record, the dialogs on screen) and never writes to it.
// Decide() is the running choice on its own (a pure function of what was seen), so it can be
// tried on hand-made views; AutoplayBot is the loop around it: when to look, when to act, what a
// dialog wants, and the account of each run (RunReport).
// Owns its view of the track, its report and its pending-gesture bookkeeping, all sized at
// construction, so a frame of play never allocates. Does not own the input player it feeds.
// Lifetime: game_app keeps one for the process; it must outlive the input-feed slot Install sets.
#pragma once

#include <array>
#include <cstdint>

#include "app/autoplay/run_report.h"
#include "app/autoplay/track_ahead.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input_script.h"

namespace app::autoplay {

// Seconds from the frame a decision is made to the first frame of its gesture: a person's
// reaction time.
inline constexpr double kReaction = 0.15;
// Between the two taps of a hoverboard double tap.
inline constexpr double kDoubleTapGap = 0.2;

// What the bot knows about the hero this frame.
struct HeroView {
  bool present = false;
  int lane = 0;  // where it is going: the target of a lane change in progress
  float y = 0;
  bool changingLane = false;
  bool jumping = false;
  bool rolling = false;
  bool flying = false;   // jetpack, trampoline, hoverbike: nothing to avoid
  bool onBoard = false;  // a hoverboard takes the next crash
  int boards = 0;        // in the inventory
  // Seconds from now until the barrier the last jump or roll was made for passes (negative:
  // none): that one needs nothing more.
  float handledBarrierIn = -1;
};

enum class BotMove : uint8_t { none, left, right, jump, roll, board };
const char* BotMoveName(BotMove move);

struct BotDecision {
  BotMove move = BotMove::none;
  const char* why = "";
};

// How the bot plays; the defaults are what the measured runs used.
struct BotTuning {
  // From the finger down to the game reading a swipe (it is read once it has gone 48 px).
  float swipeRead = 0.05f;
  // A lane change, start to end.
  float laneChange = 0.3f;
  // Time to answer a barrier once a lane change is under way, and the time the block ahead must
  // leave for the bot to wait for a barrier in the other lane to pass before changing.
  float settle = 0.25f;
  float spare = 0.6f;
  // A train this close in time in the hero's lane sends it looking for another lane.
  float dodgeHorizon = 2.2f;
  // A better lane must keep clear this much longer than the present one to be worth the move.
  float dodgeGain = 0.3f;
  // How far before a barrier the jump and the roll are read by the game.
  float jumpLead = 0.22f;
  float rollLead = 0.18f;
  // Moving for coins: both lanes clear of trains this long and of barriers this long.
  float coinClear = 1.8f;
  float coinBarrierClear = 1.0f;
  int coinGain = 2;
  // A standing train with no ramp before it, and no lane to go round it: a jump from the ground
  // clears its roof (3.9 m) a little after the take-off, so the jump is made for its front to
  // arrive this long after the game reads it, near the top of the rise.
  float jumpOntoLead = 0.3f;
  // Any later than this after the game reads the jump and the hero is not yet above the roof.
  float jumpOntoRise = 0.1f;
  // Seconds of track the bot reads ahead (at the present speed).
  float lookSeconds = 3.2f;
};

// A lane as a runner in it would meet it.
struct LanePlan {
  float blockTime = kNever;  // the first thing no move gets past in this lane
  float blockZ = kNever;
  ObstacleKind blockKind = ObstacleKind::standingTrain;
  static constexpr int kMaxBarriers = 4;
  std::array<const Obstacle*, kMaxBarriers> barriers{};  // the first barriers before that, nearest first
  int barrierCount = 0;
  bool sideBlocked = false;  // a train beside the hero: no changing into this lane now
  // Seconds from now over which the nearest ramp's side stands beside the hero: a slope rising to
  // a roof, climbed only from its foot, so for a runner below the roofs it is a wall to change
  // lanes into, like a train's side. From > to: no ramp to mind.
  float rampSideFrom = kNever, rampSideTo = -kNever;
  int pickups = 0;  // coins and items before the block
};
LanePlan PlanLane(const LaneAhead& lane, float heroY);

// The move to make now, if any.
BotDecision Decide(const TrackView& view, const HeroView& hero, const BotTuning& tuning = {});

// The input lines that make `move`, decided at `decidedAt` (unscaled seconds): a swipe from the
// screen centre over its 0.1 s, or the two taps of a double tap, the first kReaction later.
// Writes up to two lines into `out`; returns how many.
int GestureLines(BotMove move, double decidedAt, std::array<engine::InputEvent, 2>& out);

class AutoplayBot {
 public:
  explicit AutoplayBot(BotTuning tuning = {});
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Reserves room in `player` for the bot's lines and chains Think onto the frame's input hook
  // as it stands now: install before the player's own hook, so a line the bot queues is
  // delivered by the same player in the frame it falls due.
  void Install(engine::InputScript& player);
  // One look at the world and, perhaps, a gesture queued for later.
  void Think();
  // At exit: the run in progress as unfinished, then the summary.
  void Finish();

  const RunReport& Report() const { return report_; }

 private:
  enum class Phase : uint8_t { none, playing, crashed };

  void TrackRun();
  void PlayRun(double now);
  void AnswerScreens(double now);
  // Taps the button's centre once it has settled and nothing covers it; false when it is not
  // on screen.
  bool PressButton(const char* name, double now);
  bool PressObject(engine::Handle<engine::Object> button, double now);
  void Move(BotMove move, double now);
  void Queue(const engine::InputEvent& e);
  void EndRun(RunEnd end);
  void LogView(double now, const HeroView& hero, const BotDecision& d) const;

  BotTuning tuning_;
  engine::InputScript* player_ = nullptr;
  TrackAhead ahead_;
  TrackView view_;
  RunReport report_;

  double busyUntil_ = 0;     // no new gesture before this (unscaled) time
  double screenSince_ = -1;  // when the present dialog or button was first seen
  engine::Handle<engine::Object> screenSeen_;
  double lastMenuTap_ = -100, lastBack_ = -100, lastProgress_ = 0;
  int lastStatus_ = -1;

  // The run in progress.
  Phase phase_ = Phase::none;
  RunLine run_;
  double lastGameTime_ = 0;
  double handledPass_ = -100;  // when the barrier of the last jump or roll passes
  bool countTime_ = false;
  unsigned debugEvery_ = 0;
};

}  // namespace app::autoplay
