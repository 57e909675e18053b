// ItemInformation: every pickup on the track (coins, keys, power-ups, mystery boxes, markers).
// Its track piece starts it each time the piece is laid; starting decides whether the item shows
// this time or its alternative does. Coins and items in the air wait hidden and are revealed as
// they come near. The pickup itself is the hero's.
// Owns the ready copies of the models a mission item or a challenge letter may show, made outside
// a run (PrepareShownModels); `meshShow` is the one on show, so starting the item in a run only
// switches copies.
#pragma once

#include <string>
#include <vector>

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
    v(listShownModels);
    v(listShownSources);
  }

  void CallStart();
  void ResetItem();
  // Spins the shown model, hides what the run left behind and reveals waiting coins.
  void FixedUpdate() override;
  // Reveals a waiting coin or air item once it is near and may be seen.
  void UpdateShowItems();
  // A mission item makes a hidden copy of every item kind's model, a letter one of every
  // letter's, each once (a model already copied is skipped); other kinds have none. It
  // allocates: outside a run only.
  void PrepareShownModels();
  // PrepareShownModels for every item under `root`: the track pool at the menu reset.
  static void PrepareShownModelsUnder(engine::Object& root);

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
  // The ready copies, children of the item, and the template each was made from.
  std::vector<engine::Handle<engine::Object>> listShownModels;
  std::vector<engine::Handle<engine::Object>> listShownSources;

 private:
  // Shows the copy of `model` as meshShow, hiding the one shown before; a model not yet copied
  // is copied now and kept.
  void ShowModel(engine::Handle<engine::Object> model);
  // The kept copy of `model`, made when there is none.
  engine::Handle<engine::Object> CopyOf(engine::Handle<engine::Object> model);
};
