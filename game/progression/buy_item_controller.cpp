// A shop row's count label.
#include "game/progression/buy_item_controller.h"

#include "game/progression/shop_rules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void BuyItemController::RegisterMethods(engine::MethodTable<BuyItemController>& t) {
  t.Add("LoadDataNow", &BuyItemController::LoadDataNow);
}

std::string BuyItemController::NormalNote(int codeItem) {
  if (codeItem == 3) return lang::Entry(AllLanguages::shopUseRight);
  const int32_t* counter = shop::ItemCounter(codeItem);
  return lang::Entry(AllLanguages::shopTotal) + " " + std::to_string(counter ? *counter : 0);
}

void BuyItemController::LoadDataNow() {
  engine::Text* text = textTotal.Get();
  if (!text) return;
  SetNoteFontB(text);
  text->SetText(NormalNote(codeItem));
}

void SetNoteFontB(engine::Text* text) {
  if (!text) return;
  if (engine::FontRef font = lang::FontB()) text->SetFont(std::move(font));
}
