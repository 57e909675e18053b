// The shop page's interface as an editor would lay it out: a bright page over the whole screen
// with the totals and the home button at the top, two tabs, and under them one of two panels —
// the single-use items (rows that open to show their note) or the six upgrades (a scrolling
// list) — and the play and leaderboard buttons at the bottom. Each button's object is named after
// its handler ("ButtonGoHome" calls ButtonGoHomeClick, "ButtonBuyHeadStart" is the head start's
// ButtonBuyItem).
// The item prices are written on their labels here, as the scene data holds them.
// It builds objects only: the scene attaches the page and row components and owns everything.
#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace engine {
class Object;
}

namespace content {

// The single-use items in the order of their rows, with the item codes of ButtonBuyItem.
inline constexpr std::array<int, 4> kShopItemCodes = {2, 3, 4, 5};
// clang-format off
inline constexpr std::array<int, 4> kShopItemPrices = {
    300,   // hoverboard
    1000,  // mystery box
    2000,  // head start
    3000,  // score booster
};
// clang-format on

struct ShopItemRow {
  engine::Handle<engine::Object> row;  // its RectTransform's height opens and closes
  engine::Handle<engine::RectTransform> rowRect;
  engine::Handle<engine::Text> name, note, detail, cost, buyLabel;
  engine::Handle<engine::Object> butDown, buyObject;
  engine::Handle<engine::Button> butDownButton, buyButton;
};

struct ShopUpgradeRow {
  engine::Handle<engine::Object> row, progress, buyObject;
  engine::Handle<engine::Image> fill;
  engine::Handle<engine::Text> name, detail, note, cost, buyLabel;
  engine::Handle<engine::Button> buyButton;
};

struct ShopView {
  engine::Handle<engine::Object> root;
  // A plain child for the page's component.
  engine::Handle<engine::Object> mainCamera;
  engine::Handle<engine::Text> textCoin, textKey, textHighScore;
  engine::Handle<engine::Button> buttonGoHome, buttonPlay, buttonRank, buttonBuyItem, buttonUpgrades;
  engine::Handle<engine::Text> textPlay;
  engine::Handle<engine::Object> panelBuyItem, panelUpgrades;
  // The tabs: A on the tab that is shown, B on the one that leads to it.
  engine::Handle<engine::Text> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse;
  engine::Handle<engine::ScrollList> itemsScroll, upgradesScroll;
  engine::Handle<engine::Object> itemsContent, upgradesContent;
  std::array<ShopItemRow, 4> items;
  // In upgrade code order: jetpack, super sneakers, coin magnet, multiplier, hoverbike, hoverboard.
  std::array<ShopUpgradeRow, 6> upgrades;
};

// Built in language `language` (an index of the table; out of range reads as the first), hidden.
ShopView BuildShopView(int language);

// Above the main page, under the after-run pages and dialogs.
inline constexpr int kShopPageSortOrder = 15;

}  // namespace content
