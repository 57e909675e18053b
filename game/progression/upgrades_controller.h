// UpgradesController: one row of the upgrades tab — the power-up's price for its next level in
// textCost and its level as progressBox's fill (level / maxLevelItem). ButtonUpgradesItem, its
// buy button two levels down the row, refreshes it after a purchase.
// Owns nothing; the row's objects are the scene's, the level is Modules'.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class UpgradesController : public engine::ComponentT<UpgradesController> {
 public:
  const char* TypeName() const override { return "UpgradesController"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(progressBox);
    v(textCost);
    v(textNote);
  }
  static void RegisterMethods(engine::MethodTable<UpgradesController>& t);

  void Start() override;
  void LoadDataNow();

  int codeItem = 0;
  engine::Handle<engine::Image> progressBox;
  engine::Handle<engine::Text> textCost;
  engine::Handle<engine::Text> textNote;
  int maxCost = 256000;
};
