// HeroController: which clip the hero plays — the run kind the power-ups select, the one-shot
// clip of each action, the way back to the run clip when a one-shot ends, the speed rule.
// A clip field left empty (or an empty list) skips that clip: the previous one keeps playing
// and mesAniRunNow keeps naming it, while the movement goes on.
#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"

namespace {

int Kind(TypeAniRun t) { return static_cast<int>(t); }

bool InRange(TypeAniRun t, TypeAniRun first, TypeAniRun last) {
  return Kind(t) >= Kind(first) && Kind(t) <= Kind(last);
}

bool IsBoard(TypeAniRun t) { return t == TypeAniRun::runSkis || t == TypeAniRun::runSkisMagnet; }

}  // namespace

// ---- Playing a clip -------------------------------------------------------------------------

void HeroController::CallAniNew(const ClipRef& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
  engine::ClipPlayer* player = aniHero.Get();
  // This return comes before the kind is written. A caller that has already changed typeAniRun
  // keeps that change, so the run kind and the playing clip can differ for a while.
  if (!player || !aniClip) return;
  const std::string& name = aniClip->Name();
  // The field names the clip; a player built without it learns it the first time.
  if (!player->HasClip(name)) player->AddClip(aniClip);
  // mesAniRunNow names the clip now playing, while typeAniRun holds the run kind to come back to.
  // One-shot clips change the first and leave the second alone.
  mesAniRunNow = typeAni;
  // With numSpeedAni 1, speedMore 1, speedAdd 0.5 and maxSpeed 1.2, the sum 1.5 is cut to 1.2;
  // with maxSpeed -1 it stays 1.5.
  float speed = numSpeedAni * speedMore + speedAdd;
  if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
  // A negative result becomes 0, so the clip stands still instead of running backwards.
  player->SetSpeed(name, speed < 0.0f ? 0.0f : speed);
  // Rewinding makes a repeat of the same clip start over, as when a second side step follows the
  // first. CallAniMenu leaves this out.
  player->Rewind(name);
  // ReturnRunBasic waits for the player to stop, which a Once clip does by itself. A looping clip
  // has to be replaced by another call.
  player->SetWrapMode(name, loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once);
  player->Play(name);
}

// Takes speedAni as it is, without numSpeedAni or a cap, and leaves mesAniRunNow alone, so the
// predicates below do not notice a clip started here.
float HeroController::CallAniMenu(const ClipRef& aniClip, float speedAni, bool loopAni) {
  engine::ClipPlayer* player = aniHero.Get();
  if (!player || !aniClip) return 0.0f;
  const std::string& name = aniClip->Name();
  if (!player->HasClip(name)) player->AddClip(aniClip);
  // A stopped clip would never end; report no duration rather than dividing by zero.
  const float speed = speedAni > 0.0f ? speedAni : 0.0f;
  player->SetSpeed(name, speed);
  player->SetWrapMode(name, loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once);
  player->Play(name);
  // The result is in seconds at the chosen speed: a clip of 3 seconds at speed 1.5 gives 2.
  return speed > 0.0f ? player->Length(name) / speed : 0.0f;
}

// The upper bound of the integer RandomRange is exclusive, so a list of three gives index 0, 1 or
// 2. An empty list gives a null clip, which CallAniNew ignores.
HeroController::ClipRef HeroController::PickClip(const ClipList& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(engine::RandomRange(0, static_cast<int>(list.size())))];
}

// Returns the address of the field rather than a copy of it. A null pointer means the kind has no
// run clip; a pointer to an empty field means the clip was not set. PlayAniRun starts nothing in
// either case.
const HeroController::ClipRef* HeroController::RunClipOf(TypeAniRun kind) const {
  switch (kind) {
    case TypeAniRun::runNormal: return &aniRunNormal;
    case TypeAniRun::runMagnet: return &aniRunMagnet;
    case TypeAniRun::runSkis: return &aniRunSkis;
    case TypeAniRun::runSkisMagnet: return &aniRunSkisMagnet;
    case TypeAniRun::runRocket: return &aniRunRocket;
    case TypeAniRun::runRocketMagnet: return &aniRunRocketMagnet;
    case TypeAniRun::runCable: return &aniRunCable;
    case TypeAniRun::runCableMagnet: return &aniRunCableMagnet;
    case TypeAniRun::runJumper: return &aniRunJumper;
    default: return nullptr;  // the bonus take-off has no run clip of its own
  }
}

// Run clips loop and speed up with Modules::moreSpeedAni up to maxSpeedAni. typeAniRun is not
// touched here, so a caller that changes the run kind must store it itself.
void HeroController::PlayAniRun(TypeAniRun kind) {
  const ClipRef* clip = RunClipOf(kind);
  if (clip) CallAniNew(*clip, kind, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// ---- Predicates -----------------------------------------------------------------------------

bool HeroController::CheckAniRunBasic() const {
  return InRange(mesAniRunNow, TypeAniRun::runNormal, TypeAniRun::runJumper);
}

// False for the jump and fall kinds, which the ground has to end. A landing gets past this because
// OnContactEnter calls SetReturnRunBasic with false, which skips the test.
bool HeroController::CheckAniAllowReturnRun() const {
  return !InRange(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::fallJumper);
}

// The range stops at jumpSkisMagnetPower, before the end used by CheckAniAllowReturnRun.
// OnContactEnter lifts the block by setting the kind to none.
bool HeroController::CheckAniAllowJump() const {
  return !InRange(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::jumpSkisMagnetPower) && !IsFlying();
}

// The current clip is not looked at, so a roll may start in the middle of a jump.
bool HeroController::CheckAniAllowDown() const { return !IsFlying(); }

bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !IsFlying(); }

// ---- Back to running --------------------------------------------------------------------------

void HeroController::ReturnRunBasic() {
  const engine::ClipPlayer* player = aniHero.Get();
  // Without a player this is false, so the state changes below go ahead at once instead of waiting
  // for a clip.
  const bool playing = player && player->IsPlaying();
  // The balloon goes from balloonUp to balloonDriver, which loops and matches neither branch, so
  // the flight stays there until the kind becomes balloonDown.
  if (Modules::statusGame == StatusGame::flyScene && !playing) {
    if (mesAniRunNow == TypeAniRun::balloonDown) {
      SetReturnRunBasic(true);
      // The status changes even if SetReturnRunBasic left early; the last test of this function
      // then tries again while the kind is still not a run.
      Modules::statusGame = StatusGame::play;
    } else if (mesAniRunNow == TypeAniRun::balloonUp) {
      CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
      FlyBalloon();
    }
  }
  // fallB is the state ColliderWithBarrier sets for a crash while moving back. This may pass again
  // on later calls, and ShowPanelCrack returns at once when its panel is already active.
  if (Modules::statusGame == StatusGame::over && statusHero == StatusHero::fallB && !playing) ShowPanelCrack();
  // A jump or fall clip that has ended also gets here, but SetReturnRunBasic turns it away until
  // the landing.
  if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && !playing) SetReturnRunBasic(true);
}

// autoReturn is true when a clip ran out and false when a landing forces the run. ResetDown is
// called first in both cases, even if a later test then returns.
void HeroController::SetReturnRunBasic(bool autoReturn) {
  // A roll that ended in the air became a fall; the bonus road restarts play itself.
  if (ResetDown(true, true) || overBonusRoad) return;
  // A jump or fall clip keeps its last pose until the landing.
  if (autoReturn && !CheckAniAllowReturnRun()) return;
  // The end of the call clip has its own way out: it starts the board's run clip if the run kind
  // is still a board, lifts the slowdown, and returns before AutoControlLast.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    if (IsBoard(typeAniRun)) PlayAniRun(typeAniRun);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  PlayAniRun(typeAniRun);
  // A flight hides the ridden board while Modules::useSkis may stay set. Once SetAniAfterFall has
  // picked a board kind again, this brings the board back into view.
  if (IsBoard(typeAniRun)) {
    if (engine::Object* board = skisHide.Get()) board->SetActive(true);
  }
  statusHero = StatusHero::run;
  // Called last, so an action it starts is not overwritten by the run clip or the run state above.
  AutoControlLast();
}

// ---- Action clips -----------------------------------------------------------------------------

void HeroController::SetAniMoveLeft() {
  ClipRef clip;
  TypeAniRun kind = TypeAniRun::none;
  switch (typeAniRun) {
    case TypeAniRun::runNormal: clip = aniLeftNormal, kind = TypeAniRun::moveNormalLeft; break;
    case TypeAniRun::runMagnet: clip = aniLeftMagnet, kind = TypeAniRun::moveMagnetLeft; break;
    case TypeAniRun::runSkis: clip = aniLeftSkis, kind = TypeAniRun::moveSkisLeft; break;
    case TypeAniRun::runSkisMagnet: clip = aniLeftSkisMagnet, kind = TypeAniRun::moveSkisMagnetLeft; break;
    case TypeAniRun::runRocket: clip = aniLeftRocket, kind = TypeAniRun::moveRocketLeft; break;
    case TypeAniRun::runRocketMagnet: clip = aniLeftRocketMagnet, kind = TypeAniRun::moveRocketMagnetLeft; break;
    case TypeAniRun::runCable: clip = PickClip(aniLeftCable), kind = TypeAniRun::moveCableLeft; break;
    case TypeAniRun::runCableMagnet: clip = PickClip(aniLeftCableMagnet), kind = TypeAniRun::moveCableMagnetLeft; break;
    default: return;  // the trampoline and bonus take-offs have no side step
  }
  // Side steps play at three quarters of the base speed without a cap: numSpeedAni 1.2 gives 0.9.
  CallAniNew(clip, kind, false, 0.75f, 0.0f, -1.0f);
}

// Mirrors SetAniMoveLeft case by case; a run kind added to one switch needs its case in the other.
void HeroController::SetAniMoveRight() {
  ClipRef clip;
  TypeAniRun kind = TypeAniRun::none;
  // clang-format off
  switch (typeAniRun) {
    case TypeAniRun::runNormal: clip = aniRightNormal, kind = TypeAniRun::moveNormalRight; break;
    case TypeAniRun::runMagnet: clip = aniRightMagnet, kind = TypeAniRun::moveMagnetRight; break;
    case TypeAniRun::runSkis: clip = aniRightSkis, kind = TypeAniRun::moveSkisRight; break;
    case TypeAniRun::runSkisMagnet: clip = aniRightSkisMagnet, kind = TypeAniRun::moveSkisMagnetRight; break;
    case TypeAniRun::runRocket: clip = aniRightRocket, kind = TypeAniRun::moveRocketRight; break;
    case TypeAniRun::runRocketMagnet: clip = aniRightRocketMagnet, kind = TypeAniRun::moveRocketMagnetRight; break;
    case TypeAniRun::runCable: clip = PickClip(aniRightCable), kind = TypeAniRun::moveCableRight; break;
    case TypeAniRun::runCableMagnet: clip = PickClip(aniRightCableMagnet), kind = TypeAniRun::moveCableMagnetRight; break;
    default: return;
  }
  // clang-format on
  CallAniNew(clip, kind, false, 0.75f, 0.0f, -1.0f);
}

void HeroController::SetAniJump() {
  // Read once, so the clip and the kind agree on whether this is a sneaker jump.
  const bool power = Modules::usePower;
  ClipRef clip;
  TypeAniRun kind = TypeAniRun::none;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      clip = PickClip(power ? aniJumpPower : aniJumpNormal);
      kind = power ? TypeAniRun::jumpPower : TypeAniRun::jumpNormal;
      break;
    case TypeAniRun::runMagnet:
      clip = PickClip(power ? aniJumpMagnetPower : aniJumpMagnet);
      kind = power ? TypeAniRun::jumpMagnetPower : TypeAniRun::jumpMagnet;
      break;
    case TypeAniRun::runSkis:
      clip = PickClip(power ? aniJumpSkisPower : aniJumpSkis);
      kind = power ? TypeAniRun::jumpSkisPower : TypeAniRun::jumpSkis;
      break;
    case TypeAniRun::runSkisMagnet:
      clip = PickClip(power ? aniJumpSkisMagnetPower : aniJumpSkisMagnet);
      kind = power ? TypeAniRun::jumpSkisMagnetPower : TypeAniRun::jumpSkisMagnet;
      break;
    default: return;
  }
  // The sneaker jumps on foot loop their clip until the landing replaces it.
  const bool powerLoop = kind == TypeAniRun::jumpPower || kind == TypeAniRun::jumpMagnetPower;
  // With numSpeedAni 0.8 a sneaker jump on foot plays at 1.6 and the others at 1.4. Sneaker jumps
  // on the board play once, like ordinary ones.
  CallAniNew(clip, kind, powerLoop, powerLoop ? 2.0f : 1.75f, 0.0f, -1.0f);
}

void HeroController::SetAniDown() {
  ClipRef clip;
  TypeAniRun kind = TypeAniRun::none;
  switch (typeAniRun) {
    case TypeAniRun::runNormal: clip = PickClip(aniDownNormal), kind = TypeAniRun::downNormal; break;
    case TypeAniRun::runMagnet: clip = PickClip(aniDownMagnet), kind = TypeAniRun::downMagnet; break;
    case TypeAniRun::runSkis: clip = PickClip(aniDownSkis), kind = TypeAniRun::downSkis; break;
    case TypeAniRun::runSkisMagnet: clip = PickClip(aniDownSkisMagnet), kind = TypeAniRun::downSkisMagnet; break;
    default: return;
  }
  CallAniNew(clip, kind, false, 1.0f, 0.0f, -1.0f);
}

void HeroController::SetAniFalling() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runMagnet: CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runSkis: CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runSkisMagnet:
      CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1.0f, 0.0f, -1.0f);
      break;
    default: break;
  }
  // Set even when the run kind has no fall clip, so the state says fall whatever is playing.
  statusHero = StatusHero::fall;
}

void HeroController::SetAniRemoveJumperRocketCable() {
  switch (typeAniRun) {
    case TypeAniRun::runRocket:
    case TypeAniRun::runRocketMagnet:
      CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1.0f, 0.0f, -1.0f);
      break;
    case TypeAniRun::runJumper: CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1.0f, 0.0f, -1.0f); break;
    case TypeAniRun::runCable:
    case TypeAniRun::runCableMagnet: CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1.0f, 0.0f, -1.0f); break;
    default: break;
  }
  SetAniAfterFall();
}

// Works out the run kind from the power-up flags and plays nothing. The flags must be up to date
// first: with the magnet on and no board the result is runMagnet.
void HeroController::SetAniAfterFall() {
  if (Modules::useSkis && Modules::useMagnet) {
    typeAniRun = TypeAniRun::runSkisMagnet;
  } else if (Modules::useSkis) {
    typeAniRun = TypeAniRun::runSkis;
  } else if (Modules::useMagnet) {
    typeAniRun = TypeAniRun::runMagnet;
  } else {
    typeAniRun = TypeAniRun::runNormal;
  }
}

void HeroController::SetAniSeeSide() {
  if (engine::RandomRange(0, 2) == 0) {
    CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1.0f, 0.0f, -1.0f);
  } else {
    CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1.0f, 0.0f, -1.0f);
  }
}

// StartWallRide calls this after JumpHero, so the wall clip is the one that remains. The magnet
// variant comes from the flag, not from typeAniRun.
void HeroController::SetAniWallSkis(bool wallLeft) {
  const bool magnet = Modules::useMagnet;
  if (wallLeft) {
    CallAniNew(magnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
               magnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false, 1.0f, 0.0f, -1.0f);
  } else {
    CallAniNew(magnet ? aniRightSkisWallMagnet : aniRightSkisWall,
               magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false, 1.0f, 0.0f, -1.0f);
  }
}

void HeroController::SetAniDie(TypeFalling typeDie) {
  switch (typeDie) {
    case TypeFalling::front: CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1.0f, 0.0f, -1.0f); break;
    case TypeFalling::back: CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0.0f, -1.0f); break;
    case TypeFalling::backScene: CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1.0f, 0.0f, -1.0f); break;
    case TypeFalling::policeCatch: CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1.0f, 0.0f, -1.0f); break;
  }
}

// The cap of 1 keeps the idle from playing faster than its normal speed: numSpeedAni 1.3 still
// gives 1, while 0.8 stays 0.8.
void HeroController::SetAniIdleMenu() { CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f); }

// ---- Run-kind changes of the power-ups ----------------------------------------------------------

void HeroController::SetAniAddMagnet() {
  TypeAniRun next = typeAniRun;
  switch (typeAniRun) {
    case TypeAniRun::runNormal: next = TypeAniRun::runMagnet; break;
    case TypeAniRun::runSkis: next = TypeAniRun::runSkisMagnet; break;
    case TypeAniRun::runRocket: next = TypeAniRun::runRocketMagnet; break;
    case TypeAniRun::runCable: next = TypeAniRun::runCableMagnet; break;
    default: return;
  }
  typeAniRun = next;
  // Starts the new run clip at once, cutting off a one-shot that is still playing.
  PlayAniRun(next);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
  TypeAniRun next = typeAniRun;
  switch (typeAniRun) {
    case TypeAniRun::runMagnet: next = TypeAniRun::runNormal; break;
    case TypeAniRun::runSkisMagnet: next = TypeAniRun::runSkis; break;
    case TypeAniRun::runRocketMagnet: next = TypeAniRun::runRocket; break;
    case TypeAniRun::runCableMagnet: next = TypeAniRun::runCable; break;
    default: return;
  }
  typeAniRun = next;
  PlayAniRun(next);
  ResetDown(false, false);
}

// During a flight typeAniRun is not a board kind, so losing the board then leaves the flight clip
// running.
void HeroController::SetAniRemoveSkis() {
  TypeAniRun next = typeAniRun;
  switch (typeAniRun) {
    case TypeAniRun::runSkisMagnet: next = TypeAniRun::runMagnet; break;
    case TypeAniRun::runSkis: next = TypeAniRun::runNormal; break;
    default: return;
  }
  typeAniRun = next;
  PlayAniRun(next);
  ResetDown(false, false);
}

void HeroController::SetAniUseSkis() {
  TypeAniRun next = typeAniRun;
  switch (typeAniRun) {
    case TypeAniRun::runMagnet: next = TypeAniRun::runSkisMagnet; break;
    case TypeAniRun::runNormal: next = TypeAniRun::runSkis; break;
    default: return;
  }
  // The board kind is stored before the call clip plays, because SetReturnRunBasic reads it when
  // that clip ends.
  typeAniRun = next;
  // The call clip first; the board's run clip follows when it ends.
  if (aniCallSkis) {
    CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0.0f, -1.0f);
  } else {
    PlayAniRun(next);
  }
  ResetDown(false, false);
}

// A new flight ends the others first (only one flies at a time) and hides the ridden board.
void HeroController::SetAniAddRocket() {
  RemoveProgress(TypeItems::hoverbike);
  HideBoardForFlight();
  if (Modules::useCable) {
    Modules::useCable = false;
    RemoveModel("Cable");
  }
  Modules::useJumper = false;
  // The magnet is taken into account at take-off; one gained or lost in flight switches the kind
  // through SetAniAddMagnet or SetAniRemoveMagnet.
  typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  PlayAniRun(typeAniRun);
}

void HeroController::SetAniAddCable() {
  RemoveProgress(TypeItems::jetpack);
  HideBoardForFlight();
  if (Modules::useRocket) {
    Modules::useRocket = false;
    RemoveModel("Rocket");
  }
  Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  PlayAniRun(typeAniRun);
}

void HeroController::SetAniAddJumper() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideBoardForFlight();
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // Written after the removals above, so whatever run kind they leave behind is replaced.
  typeAniRun = TypeAniRun::runJumper;
  // Not PlayAniRun, which would loop the clip and add the run speed. runJumper counts as a basic
  // run, so ReturnRunBasic does not restart it when it ends.
  CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1.0f, 0.0f, -1.0f);
  ResetDown(false, false);
}

void HeroController::SetAniAddBonus() {
  // The bonus road is a world of its own: every power-up ends on the way in.
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                         TypeItems::jetpack, TypeItems::hoverbike}) {
    RemoveProgress(kind);
  }
  if (Modules::useSkis) RemoveSkisItem(false);
  if (Modules::usePower) RemovePowerItem();
  if (Modules::useMagnet) RemoveMagnetItem(false);
  if (Modules::useXPoint) RemoveXPointItem();
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // With the power-ups gone the run to come back to is the plain one, while the clip started below
  // is recorded as runBonus.
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0.0f, -1.0f);
}

void HeroController::SetAniAddBalloon() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideBoardForFlight();
  if (Modules::useCable) {
    Modules::useCable = false;
    RemoveModel("Cable");
  }
  if (Modules::useRocket) {
    Modules::useRocket = false;
    RemoveModel("Rocket");
  }
  Modules::useJumper = false;
  // Board and magnet survive the balloon, unlike the bonus road. With the flight flags cleared,
  // this picks the ground run that SetReturnRunBasic starts after balloonDown.
  SetAniAfterFall();
  // Plays once, because its end is what lets ReturnRunBasic start the driver clip and call
  // FlyBalloon.
  CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1.0f, 0.0f, -1.0f);
}
