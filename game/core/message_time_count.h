// MessageTimeCount: the resume count-down dialog ("Resume in" and a big number). The pause
// dialog shows it and calls StartCount(), which puts a fresh number effect under it; the effect
// (UpdateCountTime) counts 3, 2, 1 on unscaled time and restarts the game's time at the end.
// Owns nothing: the number effect's template is the pause dialog's, set before each count-down;
// the copy destroys itself when it is done.
// Lifetime: a component on the count-down dialog's root, which the scene builds once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class MessageTimeCount : public engine::ComponentT<MessageTimeCount> {
 public:
  const char* TypeName() const override { return "MessageTimeCount"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(effectTimeShow);
    v(textStartIn);
  }

  // "Resume in" and a new number effect at pointShow, counting from numberBegin.
  void StartCount();

  engine::Handle<engine::Object> effectTimeShow;  // template of the number effect
  engine::Vector3 pointShow{0, -35, 0};
  int numberBegin = 3;
  engine::Handle<engine::Text> textStartIn;
};
