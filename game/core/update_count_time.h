// UpdateCountTime: one number effect of the resume count-down. Its animation (on unscaled time,
// since the game's time is stopped) calls UpdateValueCount once per number; after the last one
// the game's time runs again, the count-down dialog hides and the effect destroys itself.
// Owns nothing but its own object, which it destroys at the end.
// Lifetime: a copy made by MessageTimeCount::StartCount for each count-down.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class UpdateCountTime : public engine::ComponentT<UpdateCountTime> {
 public:
  const char* TypeName() const override { return "UpdateCountTime"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(parentMe);
    v(myText);
  }
  static void RegisterMethods(engine::MethodTable<UpdateCountTime>& t);

  // Finds its own text and shows timeBegin.
  void Awake() override;
  // One step down; at 0 the game resumes.
  void UpdateValueCount();
  // Shows timeBegin now (the count-down sets timeBegin after the copy has woken).
  void ShowNumber();

  engine::Handle<engine::Object> parentMe;  // the count-down dialog, hidden at the end
  int timeBegin = 3;
  engine::Handle<engine::Text> myText;
};
