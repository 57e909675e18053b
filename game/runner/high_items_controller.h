// HighItemsController: the run's extra objects on the pool of others. While the hero flies it
// lays a trail of coins in the air ahead, changing lane now and then, with a power-up or two
// beside it; it also hands out the pooled pickup effects (the sparkle of a coin coming into view,
// the burst of a coin or an item being taken).
// Owns the pools' bookkeeping, not the pooled objects (content/ builds them under the pool).
// Lifetime: one component on Modules::poolOthers, which survives scene changes. Find() gives it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class HighItemsController : public engine::ComponentT<HighItemsController> {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  const char* TypeName() const override { return "HighItemsController"; }
  void VisitHandles(engine::HandleVisitor& v) override;

  // The one on Modules::poolOthers, or null.
  static HighItemsController* Find();

  // The air trail, every physics step of a run.
  void FixedUpdate() override;
  // Hides the whole trail.
  void ResetAllItems();
  // The sparkle of a coin coming into view, on `parent`.
  void PlayEffectCoin(ObjectRef parent);
  // The burst of a coin (with the coin sound) or of another item taken at `pointShow`.
  void PlayEffectEatCoins(const engine::Vector3& pointShow);
  void PlayEffectEatItems(const engine::Vector3& pointShow);

  float heighItems = 27.0f;
  float farMaxItems = 50.0f;
  engine::Vector2 rangeChange{15, 30};
  int percentItems = 5;
  std::vector<ObjectRef> listCoins;
  std::vector<ObjectRef> listItems;
  std::vector<ObjectRef> listParCoins;
  std::vector<ObjectRef> listParEatCoins, listParEatItems;
  bool lockAllItem = true;
  int oldIndexCoins = 0;
  int runCoinLane = 0;
  int totalCoinLane = 15;
  int indexLane = 0;
  int oldLane = 0;
  float distance = 5.0f;

  // The lay's working list gets its room before the first flight.
  void Start() override;

 private:
  // Puts a pooled air object at (x, heighItems, farMaxItems), starts it and hangs it on the
  // farthest piece on show so the track carries it.
  void PlaceItem(engine::Object& item, float x);
  // One or two power-ups beside the trail.
  void LayItemsBeside();
  int RoundedChange(float value) const;

  // The free power-ups of one lay; kept so laying does not allocate.
  std::vector<engine::Object*> candidates_;
};
