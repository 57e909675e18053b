// PanelShowUseItem: the timer panel of one active power-up, a copy of a column template under
// Modules::containMesItems (Modules::SetPanelShowItem makes it and restarts it when the same
// power-up is taken again). It draws a duration in whole seconds, counts it down in fixed steps
// while showing the time left on the "RunTime" bar, and when it runs out it plays its closing
// animation and, 0.3 s later, ends its power-up on the hero, lets the panels above it in its
// column drop one row and retires: the panel goes back to its pool (copy_pool.h) and this timer
// is destroyed, so the next pickup of any kind starts a new timer on a reused panel.
// Owns its counters only; the bar image and the hero belong to the scene. The power-up state
// itself (Modules' use* flags, the worn models) belongs to the hero.
// Lifetime: from the pickup to its close, or to the game over, which retires it at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/core/modules.h"

class PanelShowUseItem : public engine::ComponentT<PanelShowUseItem> {
 public:
  const char* TypeName() const override { return "PanelShowUseItem"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(imgProgressBar); }
  static void RegisterMethods(engine::MethodTable<PanelShowUseItem>& t);

  // The push a panel gets when it takes a slot (reference px, applied over one step); it then
  // falls onto its row's floor under the interface's own gravity.
  static constexpr engine::Vector2 kDropForce{1, -7000};
  // Reference px between two rows of a column.
  static constexpr float kRowHeight = 60;
  // Seconds between the closing animation's start and the end of the power-up.
  static constexpr float kCloseDelay = 0.3f;

  // Draws the first duration, finds the bar and drops into the slot.
  void Start() override;
  void FixedUpdate() override;

  // Draws a new duration from `newTime` (seconds, both ends possible, rounded to whole seconds)
  // and counts again from 0. A close already under way is called off: the power-up was taken
  // again and must not end 0.3 s later.
  void ResetTime(const engine::Vector2& newTime);
  // Expires the panel at once; the next step closes it. `handleContentInput` says whether the
  // close ends the power-up.
  void RemovePanel(bool handleContentInput);
  // Plays the closing animation and ends the panel after kCloseDelay (once, however often the
  // expired panel asks).
  void SetClosePanel();
  // Ends the power-up on Modules::mainCharacter (when handleContent): the sneakers, the magnet,
  // the multiplier and the hoverboard end here; a jetpack or hoverbike flight needs nothing, it
  // sees its panel gone and comes down. Then closes the gap in the column and removes the panel.
  void DestroyPanel();

  // The row floor of the panel's slot and a push onto it.
  void DropToSlot();

  // Takes the panel out of the column: its timers are destroyed and the panel goes back to its
  // pool (or is destroyed when it came from none).
  static void Retire(engine::Object& panel);

  int numberSlot = 0;                            // even: left column, odd: right; row = slot / 2
  TypeItems codeItemNow = TypeItems::coin;       // the power-up kind
  engine::Vector2 timeUseItem{0, 0};             // shortest and longest duration, seconds
  int totalTime = 0;                             // duration drawn, in fixed steps
  int runTimeCool = 0;                           // steps counted so far
  engine::Handle<engine::Image> imgProgressBar;  // fill of the "RunTime" child
  bool handleContent = true;                     // the close ends the power-up

 private:
  void EndPowerUp();
  bool destroyed_ = false;
};
