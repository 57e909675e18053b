// A single-use item row's buy button.
#include "game/progression/button_buy_item.h"

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/core/modules.h"
#include "game/progression/buy_item_controller.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/progression/shop_rules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void ButtonBuyItem::RegisterMethods(engine::MethodTable<ButtonBuyItem>& t) {
  t.Add("ButtonClick", &ButtonBuyItem::ButtonClick);
  t.Add("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
}

void ButtonBuyItem::Start() {
  if (const engine::Text* note = textNote.Get()) originColorNote = note->GetColor();
}

void ButtonBuyItem::ButtonClick() {
  SetNoteFontB(textNote.Get());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const engine::Text* cost = textCost.Get();
  if (!cost) return;
  switch (shop::BuyItem(codeItem, Modules::IntParseFast(cost->GetText()))) {
    case shop::Purchase::bought:
      if (engine::Text* coin = textCoin.Get()) coin->SetText(std::to_string(Modules::totalCoin));
      if (codeItem == 3) {
        OpenMysteryBox();
      } else if (engine::Text* note = textNote.Get()) {
        note->SetText(BuyItemController::NormalNote(codeItem));
      }
      break;
    case shop::Purchase::notEnoughCoins: ShowRefusal(AllLanguages::shopNotEnough); break;
    case shop::Purchase::maxNumber: ShowRefusal(AllLanguages::shopMaxNumber); break;
    default: break;
  }
}

void ButtonBuyItem::ShowRefusal(const std::vector<std::string>& message) {
  if (engine::Text* note = textNote.Get()) {
    note->SetText(lang::Entry(message));
    note->SetColor(colorNotCoin);
  }
  CancelInvoke("ReturnValueTotal");
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
  if (engine::Text* note = textNote.Get()) {
    note->SetText(BuyItemController::NormalNote(codeItem));
    note->SetColor(originColorNote);
  }
}

// The box is opened on its own page, which leads back to the shop; the shop's row note stays.
void ButtonBuyItem::OpenMysteryBox() {
  Modules::nextPageOpenBox = "ShopItems";
  PageOpenMysteryBox::Open(Modules::containShopItem);
}
