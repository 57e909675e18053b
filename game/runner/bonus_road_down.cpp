// BonusRoadDown (bonus_road_down.h).
#include "game/runner/bonus_road_down.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"

void BonusRoadDown::RegisterMethods(engine::MethodTable<BonusRoadDown>& t) {
  t.Add("StartTrap", &BonusRoadDown::StartTrap);
}

engine::Object& BonusRoadDown::Moved() {
  engine::Object* o = parentTran.Get();
  return o ? *o : GetObject();
}

void BonusRoadDown::Start() {
  home_ = Moved().LocalPosition();
  homeKnown_ = true;
}

void BonusRoadDown::OnEnable() {
  statusRun = false;
  CancelInvoke("StartTrap");
  runStart = runEnd = runTrap = 0.0f;
  startRunStart = startRunEnd = startRunTrap = false;
  // A tile that dropped last time is back in the road the next time its piece is laid.
  if (homeKnown_) Moved().SetLocalPosition(home_);
}

void BonusRoadDown::OnContactEnter(const engine::Contact& contact) {
  if (statusRun) return;
  if (engine::RandomRange(0, 100) >= percentPlay) return;
  const engine::Object* other = contact.otherObject.Get();
  if (!other || other->Layer() != engine::NameToLayer("RNX-Hero")) return;
  statusRun = true;
  runStart = 0.0f;
  startRunStart = true;
}

void BonusRoadDown::Lower(float by) {
  engine::Object& o = Moved();
  engine::Vector3 p = o.LocalPosition();
  p.y -= by;
  o.SetLocalPosition(p);
}

void BonusRoadDown::Update() {
  const float dt = engine::Time::DeltaTime();
  if (startRunStart) {
    if (runStart >= timeDownStart) {
      startRunStart = false;
      runEnd = 0.0f;
      startRunEnd = true;
    } else {
      Lower(speedDownStart * dt);
      runStart += dt;
    }
  } else if (startRunEnd) {
    if (runEnd >= timeDownEnd) {
      startRunEnd = false;
      Invoke("StartTrap", engine::RandomRange(timeFall.x, timeFall.y));
    } else {
      Lower(-speedDownEnd * dt);
      runEnd += dt;
    }
  } else if (startRunTrap) {
    if (runTrap < timeDownTrap) {
      Lower(speedDownTrap * dt);
      runTrap += dt;
    } else {
      startRunTrap = false;
    }
  }
}

void BonusRoadDown::StartTrap() {
  runTrap = 0.0f;
  startRunTrap = true;
}
