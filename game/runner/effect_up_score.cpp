// The count-up on a number label, one change per fixed step.
#include "game/runner/effect_up_score.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

engine::Color Plus(const engine::Color& a, const engine::Color& b, float sign) {
  return {a.r + sign * b.r, a.g + sign * b.g, a.b + sign * b.b, a.a + sign * b.a};
}

}  // namespace

void EffectUpScore::Start() {
  // Whole-number division: a timeEffect of 5 gives halves of 2 steps.
  timeHalfEffect = timeEffect / 2;
  // A label assigned beforehand is kept; only an empty handle is filled from this object.
  if (myText.IsNull()) {
    if (auto* text = GetObject().GetComponentPtr<engine::Text>()) myText = engine::HandleOf(text);
  }
  if (engine::Text* text = myText.Get()) {
    oldColor = text->GetColor();
    oldSize = text->FontSize();
  }
}

void EffectUpScore::StartEffect(float score) {
  scoreNew = score;
  // A zero length would divide by zero: such a count-up shows its value on its first step.
  const float steps = static_cast<float>(timeEffect > 0 ? timeEffect : 1);
  const float half = static_cast<float>(timeHalfEffect > 0 ? timeHalfEffect : 1);
  // With score 100, timeEffect 10 and addSizeFont 5, each step adds 10 to the number and 1 to the
  // font size during the swell.
  stepScore = score / steps;
  // Channels may be negative when the label's own colour is brighter; the shrinking half subtracts
  // the same steps.
  stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
               (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
  stepSize = static_cast<float>(addSizeFont) / half;
  scoreRun = 0;
  runTime = 0;
  mesEffect = true;
  runUp = true;
}

void EffectUpScore::Show(float value) {
  if (engine::Text* text = myText.Get()) text->SetText(std::to_string(engine::RoundToInt(value)));
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  engine::Text* text = myText.Get();
  if (!text) return;
  scoreRun += stepScore;
  Show(scoreRun);
  if (runTime < timeHalfEffect) {
    runTime += 1;
    const float sign = runUp ? 1.0f : -1.0f;
    text->SetColor(Plus(text->GetColor(), stepColor, sign));
    text->SetFontSize(engine::Round(text->FontSize() + sign * stepSize));
    return;
  }
  // The turn takes a step of its own without changing colour or size, and restarts runTime for the
  // shrinking half.
  if (runUp) {
    runUp = false;
    runTime = 0;
    return;
  }
  mesEffect = false;
  // Added fractions and rounded font sizes need not return exactly to where they began, so the
  // stored score, colour and size are put back.
  Show(scoreNew);
  text->SetColor(oldColor);
  text->SetFontSize(engine::Round(oldSize));
}
