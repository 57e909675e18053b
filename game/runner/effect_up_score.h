// EffectUpScore: a count-up on a number label (the best score, a leaderboard row): from 0 the
// number climbs to its value over a few fixed steps while the label swells towards a bright
// colour and a bigger font and then shrinks back; the last step shows the exact value in the
// label's own colour and size.
// Owns only its counters; the label belongs to its object.
// Lifetime: lives on the label's object; idle until StartEffect, idle again after the count-up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

class EffectUpScore : public engine::ComponentT<EffectUpScore> {
 public:
  const char* TypeName() const override { return "EffectUpScore"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(myText); }

  // Takes the label on this object and its own colour and size.
  void Start() override;
  void FixedUpdate() override;

  // Counts up to `score` from 0; a count-up under way starts again.
  void StartEffect(float score);

  int timeEffect = 10;     // steps over which the number climbs
  int runTime = 0;         // steps counted in the current half of the swell
  int timeHalfEffect = 5;  // steps of each half; timeEffect / 2 when started
  engine::Color colorEffect = engine::Color::Yellow();
  int addSizeFont = 5;  // font size added at the peak
  engine::Handle<engine::Text> myText;
  bool mesEffect = false;  // a count-up is running
  engine::Color oldColor = engine::Color::White();
  float oldSize = 20;
  float stepScore = 0;
  engine::Color stepColor = engine::Color::White();
  float stepSize = 0;
  bool runUp = true;  // swelling (true) or shrinking
  float scoreNew = 0;
  float scoreRun = 0;

 private:
  void Show(float value);
};
