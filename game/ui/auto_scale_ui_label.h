// AutoScaleUILabel: a UI text whose background rectangle grows with the text's length, so a
// label keeps its margins when its string changes (a new language, a new score).
// Owns its sizing figures; it writes the sizes of the background's rectangle and of its own
// object's rectangle, and owns neither.
// Lifetime: a plain component on the text's object.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class AutoScaleUILabel : public engine::ComponentT<AutoScaleUILabel> {
 public:
  const char* TypeName() const override { return "AutoScaleUILabel"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(background);
    v(myText);
  }
  void Awake() override;
  void Update() override;

  float widthStart = 100;
  float widthPerUnit = 7;
  engine::Handle<engine::RectTransform> background;
  engine::Handle<engine::Text> myText;
  float deltaWidth = 0;

  // Takes the margin between the background and the text as they stand now. Awake does it when
  // the background is already set (a template's copy); code that adds the component to a live
  // object sets the background afterwards and calls this.
  void Measure();

  // Characters as the label counts them: code points of the stored string, colour tags too, so
  // the width follows what the translators typed rather than what is drawn.
  static size_t CountCodePoints(std::string_view s);

 private:
  bool measured_ = false;
};
