// The shop page's wiring (see shop_page.h).
#include "content/scenes/shop_page.h"

#include "content/ui/shop_view.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/progression/button_buy_item.h"
#include "game/progression/button_down_item.h"
#include "game/progression/button_upgrades_item.h"
#include "game/progression/buy_item_controller.h"
#include "game/progression/page_shop_items.h"
#include "game/progression/upgrades_controller.h"

namespace content {

using engine::Handle;
using engine::Object;
using view::HandleOf;

using view::BindMethod;

Handle<Object> BuildShopPage(int language) {
  ShopView v = BuildShopView(language);
  auto* page = v.mainCamera->AddComponent<PageShopItems>();
  page->textCoin = v.textCoin;
  page->textKey = v.textKey;
  page->textHighScore = v.textHighScore;
  page->panelBuyItem = v.panelBuyItem;
  page->panelUpgrades = v.panelUpgrades;
  page->textBuyItemA = v.textBuyItemA;
  page->textBuyItemB = v.textBuyItemB;
  page->textUpgradeA = v.textUpgradeA;
  page->textUpgradeB = v.textUpgradeB;
  page->textSingleUse = v.textSingleUse;
  page->textPlay = v.textPlay;
  BindMethod(v.buttonGoHome, page, "ButtonGoHomeClick");
  BindMethod(v.buttonPlay, page, "ButtonPlayClick");
  BindMethod(v.buttonRank, page, "ButtonRankClick");
  BindMethod(v.buttonBuyItem, page, "ButtonBuyItemClick");
  BindMethod(v.buttonUpgrades, page, "ButtonUpgradesClick");

  Handle<engine::Text>* itemNames[4] = {&page->textHoverboard, &page->textChestBox, &page->textHeadStart,
                                        &page->textScoreBooster};
  Handle<engine::Text>* itemDetails[4] = {&page->textHoverboardNote, &page->textChestBoxNote, &page->textHeadStartNote,
                                          &page->textScoreBoosterNote};
  for (size_t i = 0; i < v.items.size(); ++i) {
    const ShopItemRow& r = v.items[i];
    *itemNames[i] = r.name;
    *itemDetails[i] = r.detail;
    page->textBuy.push_back(r.buyLabel);
    page->listSingleItems.push_back(r.row);
    auto* count = r.row->AddComponent<BuyItemController>();
    count->codeItem = kShopItemCodes[i];
    count->textTotal = r.note;
    auto* buy = r.buyObject->AddComponent<ButtonBuyItem>();
    buy->codeItem = kShopItemCodes[i];
    buy->textCost = r.cost;
    buy->textNote = r.note;
    buy->textCoin = v.textCoin;
    BindMethod(r.buyButton, buy, "ButtonClick");
    auto* down = r.butDown->AddComponent<ButtonDownItem>();
    down->listItems = v.itemsContent;
    down->myScrollrect = v.itemsScroll;
    down->layoutEdit = r.rowRect;
    down->objParent = v.itemsContent;
    BindMethod(r.butDownButton, down, "ButtonClick");
  }

  Handle<engine::Text>* upgradeNames[6] = {&page->textJetpack,    &page->textSuperSneaker, &page->textMagnet,
                                           &page->textMultiplier, &page->textHoverbike,    &page->textHoverboardU};
  Handle<engine::Text>* upgradeNotes[6] = {&page->textJetpackNote,   &page->textSuperSneakerNote,
                                           &page->textMagnetNote,    &page->textMultiplierNote,
                                           &page->textHoverbikeNote, &page->textHoverboardUNote};
  for (size_t i = 0; i < v.upgrades.size(); ++i) {
    const ShopUpgradeRow& r = v.upgrades[i];
    const int code = static_cast<int>(i);
    *upgradeNames[i] = r.name;
    *upgradeNotes[i] = r.detail;
    page->textBuy.push_back(r.buyLabel);
    auto* row = r.row->AddComponent<UpgradesController>();
    row->codeItem = code;
    row->progressBox = r.fill;
    row->textCost = r.cost;
    row->textNote = r.note;
    auto* buy = r.buyObject->AddComponent<ButtonUpgradesItem>();
    buy->codeItem = code;
    buy->progressBox = r.progress;
    buy->textCost = r.cost;
    buy->textNote = r.note;
    buy->textCoin = v.textCoin;
    BindMethod(r.buyButton, buy, "ButtonClick");
  }
  return v.root;
}

}  // namespace content
