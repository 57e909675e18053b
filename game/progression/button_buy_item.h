// ButtonBuyItem: the buy button of a single-use item row (2 hoverboard, 3 mystery box, 4 head
// start, 5 score booster). A press pays the price on the row's label (shop::BuyItem: one
// commit) and shows the new count; a refusal (too few coins, a full counter) shows a red note
// for one second. A bought mystery box joins the boxes to open, saved with the coins, and is
// opened at once on the mystery-box page.
// Owns nothing; the labels are the row's and the page's.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

class ButtonBuyItem : public engine::ComponentT<ButtonBuyItem> {
 public:
  const char* TypeName() const override { return "ButtonBuyItem"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(textCost);
    v(textNote);
    v(textCoin);
  }
  static void RegisterMethods(engine::MethodTable<ButtonBuyItem>& t);

  void Start() override;
  void ButtonClick();
  // The normal note back, in its own colour.
  void ReturnValueTotal();

  int codeItem = 2;
  engine::Handle<engine::Text> textCost;
  engine::Handle<engine::Text> textNote;
  engine::Handle<engine::Text> textCoin;
  engine::Color colorNotCoin{0.90f, 0.16f, 0.16f, 1};
  engine::Color originColorNote{1, 1, 1, 1};

 private:
  void ShowRefusal(const std::vector<std::string>& message);
  void OpenMysteryBox();
};
