// PageMainGame: the in-run buy buttons (head start, score booster) — one per kind the player
// owns, stacked in the left column, lent by the page's pool and copied ahead while no run goes.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/copy_pool.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/progression/button_item_buy.h"

using engine::Handle;
using engine::Object;
using main_page::ComponentOfDescendant;
using main_page::TriggerIfAny;

void PageMainGame::CreateButtonItemBuys() {
  const float boosterHeight = Modules::totalHeadStart > 0 ? 120.0f : 0.0f;
  if (Modules::totalHeadStart > 0) {
    CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
  }
  if (Modules::totalScoreBooster > 0) {
    CallButtonItemBuy(0, boosterHeight, Modules::iconScoreBooster, Modules::totalScoreBooster, "scoreBooster");
  }
  // SetAllowHoverbike skips an unchanged value; a fresh button must still show its lock.
  Modules::allowUseHoverbike = true;
  Modules::SetAllowHoverbike(false);
}

void PageMainGame::PrepareButtonItemBuys() {
  buyButtons.Fill(panelShowBuyItems, 2, true);
  if (Object* container = containButtonBuy.Get()) container->ReserveChildren(2);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const engine::SpriteRef& iconButton, int totalTime,
                                     const std::string& codeItem) {
  if (panelShowBuyItems.IsNull()) return;
  Handle<Object> button = buyButtons.Take(panelShowBuyItems, containButtonBuy);
  button->SetLocalPosition({pointX, pointY, 0});
  button->SetLocalRotation({1, 0, 0, 0});
  if (auto* buy = button->GetComponentPtr<ButtonItemBuy>()) buy->codeItem = codeItem;
  if (auto* icon = ComponentOfDescendant<engine::Image>(button, "Icon")) icon->SetSprite(iconButton);
  if (auto* number = ComponentOfDescendant<engine::Text>(button, "Number")) number->SetText(std::to_string(totalTime));
  TriggerIfAny(button, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
  if (Object* container = containButtonBuy.Get()) {
    // Giving back (or destroying) takes a button out of the list at once: from the back.
    const auto& children = container->ChildrenView();
    for (size_t i = children.size(); i-- > 0;) {
      if (i < children.size()) CopyPool::GiveBack(children[i]->Self());
    }
  }
  CreateButtonItemBuys();
}
