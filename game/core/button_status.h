// ButtonStatus: enabled and disabled looks of a button whose use depends on the situation (the
// share-video button): interactable or not, with the editor's colours on background, text and icon.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ButtonStatus : public engine::ComponentT<ButtonStatus> {
 public:
  const char* TypeName() const override { return "ButtonStatus"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(myBackground);
    v(myText);
    v(myIcon);
  }
  void Enable() { Apply(true); }
  void Disable() { Apply(false); }

  engine::Handle<engine::Image> myBackground;
  engine::Handle<engine::Text> myText;   // optional
  engine::Handle<engine::Image> myIcon;  // optional
  engine::Color enableColorBackground = engine::Color::White();
  engine::Color disableColorBackground{0.6f, 0.6f, 0.6f, 1};
  engine::Color enableColorText = engine::Color::White();
  engine::Color disableColorText{0.8f, 0.8f, 0.8f, 1};
  // A button drawn in many pieces fades as a whole instead, through a UiGroup on its object.
  float disableAlpha = 0.45f;

 private:
  void Apply(bool on) {
    if (auto* b = GetObject().GetComponentPtr<engine::Button>()) b->SetInteractable(on);
    if (auto* bg = myBackground.Get()) bg->SetColor(on ? enableColorBackground : disableColorBackground);
    const engine::Color& fg = on ? enableColorText : disableColorText;
    if (auto* t = myText.Get()) t->SetColor(fg);
    if (auto* i = myIcon.Get()) i->SetColor(fg);
    if (auto* group = GetObject().GetComponentPtr<engine::UiGroup>()) group->alpha = on ? 1.0f : disableAlpha;
  }
};
