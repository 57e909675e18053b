// The self-sizing label.
#include "game/ui/auto_scale_ui_label.h"

#include "engine/core/object.h"

size_t AutoScaleUILabel::CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;  // continuation bytes belong to the code point before them
  }
  return n;
}

void AutoScaleUILabel::Awake() {
  if (!myText) myText = GetObject().GetComponent<engine::Text>();
  if (background) Measure();
}

void AutoScaleUILabel::Measure() {
  engine::RectTransform* bg = background.Get();
  engine::RectTransform* own = GetObject().GetComponentPtr<engine::RectTransform>();
  if (!bg || !own) return;
  deltaWidth = bg->Size().x - own->Size().x;
  measured_ = true;
}

void AutoScaleUILabel::Update() {
  engine::RectTransform* bg = background.Get();
  engine::Text* text = myText.Get();
  if (!bg || !text) return;
  // A label built in code had no background yet at Awake: it measures at its first frame,
  // before anything is resized, so the margin is the authored one rather than a resized one.
  if (!measured_) Measure();
  measured_ = true;
  const float height = bg->Size().y;
  const float width = widthStart + static_cast<float>(CountCodePoints(text->GetText())) * widthPerUnit;
  bg->SetSize({width, height});
  if (auto* own = text->GetObject().GetComponentPtr<engine::RectTransform>())
    own->SetSize({width - deltaWidth, height});
}
