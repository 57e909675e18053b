// EnemyController: the police officer who chases the hero. He replays the hero's recorded
// positions and states a few physics steps late (x and y; his z is his own), runs up to his near
// point or drops back to his far point with a siren when Modules::distanceEnemy changes, and
// at the end of a run plays his caught, stunned or attack reaction once.
// Owns the replay buffer (preallocated at ReStart, trimmed by one every step, so it never grows
// in a run) and his own figure's visibility (his direct children). It does not own the hero
// (myHero is looked up from Modules::mainCharacter), the level (the hero's timers, crashes and
// power-ups set it), the siren clips (Modules) or his figure and clips (content/ sets them on his
// template).
// Lifetime: a component on the chaser template's root; the main page copies one per menu set-up
// (idle until the run), calls ReStart(false) when a run starts and again on a revive, and destroys
// it at the next set-up.
#pragma once

#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/pool_allocator.h"
#include "game/runner/hero_controller.h"

class EnemyController : public engine::ComponentT<EnemyController> {
 public:
  using ClipRef = engine::ClipRef;

  const char* TypeName() const override { return "EnemyController"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(aniEnemy);
    v(myHero);
  }
  static void RegisterMethods(engine::MethodTable<EnemyController>& t);

  // Idles where the main page put him until the run starts.
  void Awake() override;
  // Records the hero (and replays the oldest record) every physics step of a run.
  void FixedUpdate() override;
  // The end-of-run reaction, the level reaction, the near or far move, the follow, the clip.
  void Update() override;

  // Start of a run and revive: an empty replay buffer, the start point, the hero as target and
  // his offset to the chaser; with firstStart false also the run clip.
  void ReStart(bool firstStart);
  // To the near point (level below 2, shown) or the far one (hidden), at pointX when newPointX
  // or in his current lane otherwise (the catch).
  void SetNearFarPoint(bool newPointX);
  // His figure on or off. While the bonus road runs he stays hidden.
  void ShowMesh();
  void HideMesh();

  // Plays `aniClip` as `typeAni`: speed numEditSpeed × speedMore + speedAdd, capped at maxSpeed
  // unless it is -1; from time 0, looping or once. No player or no clip: nothing changes.
  void CallAniNew(const ClipRef& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  // The intro's clip at `speedAni`; returns its duration at that speed (0 when it cannot play).
  float CallAniMenu(const ClipRef& aniClip, float speedAni);

  // ---- Editor values ---------------------------------------------------------------------
  engine::Handle<engine::ClipPlayer> aniEnemy;
  ClipRef aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
  float numEditSpeed = 0.75f;
  // ---- Replay --------------------------------------------------------------------------
  StatusHero mesRunAniNow = StatusHero::run;
  StatusHero mesRunAniOld = StatusHero::run;
  engine::Vector3 detalPoint{0, 0, 0};
  int timeDelayFollow = 10;
  bool playAudio = true;
  // From the block pool: the chaser is copied afresh at every return to the menu.
  engine::PooledVector<engine::Vector3> stepHero;
  engine::PooledVector<StatusHero> aniHero;
  // ---- Near and far ----------------------------------------------------------------------
  int speedMoveNearFar = 15;
  float pointZNear = 0.0f;  // editor
  float pointZFar = 0.0f;   // editor; further back than pointZNear
  float pointX = 0.0f;      // editor
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  bool overGame = false;
  engine::Handle<HeroController> myHero;
  engine::Vector3 pointNewEnemy{0, 0, 0};
  float speedMove = 1.0f;
  float pointFinalMove = 1.0f;
  int sightCheckMove = 1;

 private:
  void MoveNearFarFollow();
  void RunMoveNearFarFollow();
  void PlayAnimation(StatusHero state);
  void ReturnRunBasic();
  // The caught, stunned or attack clip once the hero's crash state is known.
  void CheckOverGame();
  // The frame and step callbacks stand still while paused, in the menu and in the intro.
  static bool Frozen();
};
