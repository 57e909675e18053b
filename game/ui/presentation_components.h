// Small components scene objects carry to animate or tidy the interface: a random animation
// trigger, the win/lose colouring of the online result, an object copied in at creation, and two
// that hide their own object.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "game/core/look_random.h"
#include "game/core/modules.h"

// Sets a trigger now and then, only while the main page is shown; always reschedules itself.
// The waits come from the looks-only stream, so scenery that plays now and then leaves the
// game's own draws alone.
class CallAniRandom : public engine::ComponentT<CallAniRandom> {
 public:
  const char* TypeName() const override { return "CallAniRandom"; }
  static void RegisterMethods(engine::MethodTable<CallAniRandom>& t) {
    t.Add("PlayAnimation", &CallAniRandom::PlayAnimation);
  }
  void VisitHandles(engine::HandleVisitor& v) override { v(myAnimator); }
  void Awake() override { ScheduleNext(); }

  void PlayAnimation() {
    engine::Object& self = GetObject();
    engine::Object* parent = self.ParentPtr();
    engine::Object* page = Modules::containMainGame.Get();
    if (self.ActiveSelf() && parent && parent->ActiveSelf() && page && page->ActiveSelf()) {
      if (engine::Animator* a = myAnimator.Get()) a->SetTrigger(nameTrigger);
    }
    ScheduleNext();
  }

  engine::Handle<engine::Animator> myAnimator;
  std::string nameTrigger = "TriPlay";
  engine::Vector2 timeRandom{1, 5};

 private:
  void ScheduleNext() { Invoke("PlayAnimation", look_random::Range(timeRandom.x, timeRandom.y)); }
};

// The online result's background and glow, won or lost. The materials are shared, so every user
// changes colour.
class ColorBGWinLose : public engine::ComponentT<ColorBGWinLose> {
 public:
  const char* TypeName() const override { return "ColorBGWinLose"; }
  void SetColor(bool winStatus) {
    if (matBackground) matBackground->SetColor(winStatus ? winBackground : loseBackground);
    if (matGlow) matGlow->SetColor(winStatus ? winGlow : loseGlow);
  }
  engine::MaterialRef matBackground, matGlow;
  engine::Color winBackground, loseBackground, winGlow, loseGlow;
};

// Copies a template in as a child when created, keeping the template's local placement.
class AddChangeMesh : public engine::ComponentT<AddChangeMesh> {
 public:
  const char* TypeName() const override { return "AddChangeMesh"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(objectCheck); }
  void Awake() override {
    if (objectCheck) engine::Instantiate(objectCheck, GetObject().Self());
  }
  engine::Handle<engine::Object> objectCheck;
};

// Hides its object at the end of an animation (an animation event).
class DisableMe : public engine::ComponentT<DisableMe> {
 public:
  const char* TypeName() const override { return "DisableMe"; }
  static void RegisterMethods(engine::MethodTable<DisableMe>& t) {
    t.Add("DisableObjects", &DisableMe::DisableObjects);
  }
  void DisableObjects() { GetObject().SetActive(false); }
};

// Hides its object once the watched image shows a picture (an avatar that has arrived).
class AutoDisableMe : public engine::ComponentT<AutoDisableMe> {
 public:
  const char* TypeName() const override { return "AutoDisableMe"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(imageCheck); }
  void FixedUpdate() override {
    engine::Image* image = imageCheck.Get();
    if (image && image->GetSprite()) GetObject().SetActive(false);
  }
  engine::Handle<engine::Image> imageCheck;
};
