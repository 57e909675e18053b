// ButtonUpgradesItem: the buy button of an upgrade row. A press pays the price the row shows for
// one more level (shop::BuyUpgradeLevel: one commit) and refreshes the row; a refusal (too few
// coins, the top level) replaces the row's progress with a red note for one second.
// Owns nothing; the labels are the row's and the page's.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class ButtonUpgradesItem : public engine::ComponentT<ButtonUpgradesItem> {
 public:
  const char* TypeName() const override { return "ButtonUpgradesItem"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(progressBox);
    v(textCost);
    v(textNote);
    v(textCoin);
  }
  static void RegisterMethods(engine::MethodTable<ButtonUpgradesItem>& t);

  void Start() override;
  void ButtonClick();
  // The progress hidden, the note shown with `message` in colorError, and back in a second.
  void ShowError(const std::vector<std::string>& message);
  void ReturnValueTotal();

  int codeItem = 0;
  engine::Handle<engine::Object> progressBox;
  engine::Handle<engine::Text> textCost;
  engine::Handle<engine::Text> textNote;
  engine::Handle<engine::Text> textCoin;
  engine::Color colorError{0.90f, 0.16f, 0.16f, 1};
  engine::Color originColorNote{1, 1, 1, 1};
};
