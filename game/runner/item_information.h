// ItemInformation: every pickup on the track (coins, keys, power-ups, mystery boxes, markers).
// Its track piece starts it each time the piece is laid; starting decides whether the item shows
// this time or its alternative does. Coins and items in the air wait hidden and are revealed as
// they come near. The pickup itself is the hero's.
// Owns `meshShow`, the model of a mission item or a challenge letter, made at start.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/core/modules.h"

class ItemInformation : public engine::ComponentT<ItemInformation> {
 public:
  const char* TypeName() const override { return "ItemInformation"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(objectOther);
    v(pointFllow);
    v(meshShow);
  }

  void CallStart();
  void ResetItem();
  // Spins the shown model, hides what the run left behind and reveals waiting coins.
  void FixedUpdate() override;
  // Reveals a waiting coin or air item once it is near and may be seen.
  void UpdateShowItems();

  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  engine::Handle<engine::Object> objectOther;
  engine::Handle<engine::Object> pointFllow;
  engine::Handle<engine::Object> meshShow;
  float speedRotate = 50.0f;
  bool heightItem = false;
  std::string valueText;
  int indexText = -1;
  bool checkShowItems = false;
  bool startNow = false;
};
