// An upgrade row's buy button.
#include "game/progression/button_upgrades_item.h"

#include <string>

#include "engine/core/object.h"
#include "game/core/modules.h"
#include "game/progression/buy_item_controller.h"
#include "game/progression/shop_rules.h"
#include "game/progression/upgrades_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void ButtonUpgradesItem::RegisterMethods(engine::MethodTable<ButtonUpgradesItem>& t) {
  t.Add("ButtonClick", &ButtonUpgradesItem::ButtonClick);
  t.Add("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
}

void ButtonUpgradesItem::Start() {
  if (const engine::Text* note = textNote.Get()) originColorNote = note->GetColor();
}

void ButtonUpgradesItem::ButtonClick() {
  SetNoteFontB(textNote.Get());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const engine::Text* cost = textCost.Get();
  if (!cost) return;
  switch (shop::BuyUpgradeLevel(codeItem, Modules::IntParseFast(cost->GetText()))) {
    case shop::Purchase::bought: {
      if (engine::Text* coin = textCoin.Get()) coin->SetText(std::to_string(Modules::totalCoin));
      // The row's controller sits two levels up; a looser tree is searched further up.
      for (engine::Handle<engine::Object> up = GetObject().Parent(); !up.IsNull(); up = up->Parent()) {
        if (auto* row = up->GetComponentPtr<UpgradesController>()) {
          row->LoadDataNow();
          break;
        }
      }
      break;
    }
    case shop::Purchase::notEnoughCoins: ShowError(AllLanguages::shopNotEnough); break;
    case shop::Purchase::maxLevel: ShowError(AllLanguages::shopMaxLevel); break;
    default: break;
  }
}

void ButtonUpgradesItem::ShowError(const std::vector<std::string>& message) {
  if (engine::Object* progress = progressBox.Get()) progress->SetActive(false);
  if (engine::Text* note = textNote.Get()) {
    note->GetObject().SetActive(true);
    note->SetText(lang::Entry(message));
    note->SetColor(colorError);
  }
  CancelInvoke("ReturnValueTotal");
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
  if (engine::Object* progress = progressBox.Get()) progress->SetActive(true);
  if (engine::Text* note = textNote.Get()) {
    note->GetObject().SetActive(false);
    note->SetText("");
    note->SetColor(originColorNote);
  }
}
