// The shop page (see shop_view.h). The lists have no clipping: each panel draws its list first
// and then opaque bars over the top and the bottom of the screen, so a row scrolled out of the
// viewport hides under them, and the bars' buttons take the touches there.
#include "content/ui/shop_view.h"

#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/ui/all_languages.h"

namespace content {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

namespace {

namespace shop_colours {
inline constexpr Color kRow{1, 1, 1, 1};
inline constexpr Color kRowEdge{0.26f, 0.52f, 0.95f, 1};
inline constexpr Color kNote{0.80f, 0.40f, 0.02f, 1};
inline constexpr Color kDetail{0.25f, 0.30f, 0.48f, 1};
inline constexpr Color kTabOn{1.00f, 0.80f, 0.16f, 1};
inline constexpr Color kTrack{0.82f, 0.87f, 0.96f, 1};
inline constexpr Color kFill{0.16f, 0.72f, 0.33f, 1};
}  // namespace shop_colours
namespace c = shop_colours;

constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kTopBar = 156;     // reference px from the top: totals and tabs
constexpr float kBottomBar = 100;  // from the bottom: play and leaderboard
// Rows fit the narrowest canvas the game is laid out for (450 reference px wide at 9:16).
constexpr float kRowWidth = 430;

// The green buy button of a row: "BUY" over a coin and the price.
struct BuyButton {
  Handle<Object> object;
  Handle<engine::Button> button;
  Handle<engine::Text> label, cost;
};
BuyButton MakeBuyButton(const char* name, Handle<Object> row, const std::string& price, const engine::FontPair& fonts,
                        int language) {
  BuyButton b;
  b.object = Anchored(name, row, {1, 1}, {1, 1}, {-10, -10}, {120, 60});
  engine::Button* button = RoundButton(b.object, 18, palette::kGreen);
  button->pressedTint = {0.82f, 0.82f, 0.82f, 1};
  b.button = HandleOf(button);
  b.label = HandleOf(ShadowText("TextBuy", b.object, kTop, kTop, {0, -2}, {108, 26},
                                Entry(AllLanguages::shopButtonBuy, language), fonts.a, 20, TextAnchor::MiddleCenter,
                                palette::kInk, 2));
  Picture(Anchored("Coin", b.object, {0, 0}, kCentre, {22, 17}, {24, 24}), Icons().coin);
  b.cost = HandleOf(ShadowText("TextCost", b.object, {0, 0}, {0, 0}, {36, 3}, {80, 28}, price, fonts.a, 22,
                               TextAnchor::MiddleCenter, palette::kGold, 2));
  return b;
}

// The white card every row draws first, stretched with the row.
void RowCard(Handle<Object> row) {
  Handle<Object> card = Stretched("Card", row);
  Card(card, 18, c::kRow, c::kRowEdge, 3);
}

// A list viewport between the bars, its content a column of rows.
void MakeList(Handle<Object> panel, Handle<engine::ScrollList>& scroll, Handle<Object>& content) {
  Handle<Object> viewport = Stretched("ScrollList", panel);
  auto* vrt = viewport->GetComponentPtr<engine::RectTransform>();
  vrt->anchoredPosition = {0, (kBottomBar - kTopBar) / 2};
  vrt->sizeDelta = {0, -(kBottomBar + kTopBar)};
  viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  auto* list = viewport->AddComponent<engine::ScrollList>();
  content = engine::CreateObject("ListItems", viewport);
  auto* crt = content->AddComponent<engine::RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 10};
  auto* column = content->AddComponent<engine::LayoutGroup>();
  column->spacing = 8;
  column->padding = {0, 0, 8, 12};
  column->childAlignment = TextAnchor::UpperCenter;
  column->fitContent = true;
  list->content = HandleOf(crt);
  scroll = HandleOf(list);
}

// The bars a panel draws over its list: the top bar (behind the totals and the tabs) and the
// bottom bar (behind play and the leaderboard).
void Bars(Handle<Object> panel) {
  PageBar("TopBar", panel, 1, kTopBar, true);
  PageBar("BottomBar", panel, 0, kBottomBar, false);
}

// A tab at the left (0) or right (1) of the tab row: the shown one is gold and takes no touch,
// the other is blue and a button.
Handle<engine::Text> Tab(const char* name, Handle<Object> panel, int side, bool shown, const std::string& text,
                         const engine::FontRef& font, Handle<engine::Button>* button) {
  Handle<Object> tab = Anchored(name, panel, kTop, kTop, {side == 0 ? -110.0f : 110.0f, -90}, {210, 56});
  if (shown) {
    RoundedFill(Stretched("Face", tab), 20, c::kTabOn);
  } else {
    engine::Button* b = RoundButton(tab, 20, palette::kPageTab);
    b->pressedTint = {0.82f, 0.82f, 0.82f, 1};
    if (button) *button = HandleOf(b);
  }
  return HandleOf(ShadowText("Text", tab, kCentre, kCentre, {0, 1}, {190, 50}, text, font, 26, TextAnchor::MiddleCenter,
                             shown ? palette::kInkDark : palette::kInk, shown ? 0 : 2));
}

ShopItemRow ItemRow(Handle<Object> list, int index, const engine::SpriteRef& icon, const char* buyName,
                    const std::vector<std::string>& name, const std::vector<std::string>& detail,
                    const engine::FontPair& fonts, int language) {
  static constexpr const char* kRowNames[4] = {"RowHoverboard", "RowChestBox", "RowHeadStart", "RowScoreBooster"};
  ShopItemRow r;
  r.row = Rect(kRowNames[index], list, {0, 0}, {kRowWidth, 80});
  r.rowRect = HandleOf(r.row->GetComponentPtr<engine::RectTransform>());
  RowCard(r.row);
  // The row's fixed top: everything a closed row shows.
  Handle<Object> elements = Anchored("AllElements", r.row, kTop, kTop, {0, 0}, {kRowWidth, 80});
  // The whole left of the row opens it; the buy button, drawn later, keeps its own touches.
  r.butDown = Anchored("ButDown", elements, kTopLeft, kTopLeft, {0, 0}, {300, 80});
  r.butDown->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  r.butDownButton = HandleOf(r.butDown->AddComponent<engine::Button>());
  Picture(Anchored("Icon", elements, kTopLeft, kCentre, {42, -40}, {60, 60}), icon);
  r.name = FitLabel("TextName", elements, kTopLeft, kTopLeft, {82, -10}, {196, 32}, Entry(name, language), fonts.a, 24,
                    TextAnchor::MiddleLeft, palette::kInkDark);
  r.note = FitLabel("TextNote", elements, kTopLeft, kTopLeft, {82, -44}, {196, 26}, "", fonts.b, 19,
                    TextAnchor::MiddleLeft, c::kNote);
  Handle<Object> more = Anchored("More", elements, kTopLeft, kCentre, {290, -40}, {24, 24});
  Label(more, "+", fonts.a, 26, TextAnchor::MiddleCenter, c::kRowEdge);
  BuyButton buy =
      MakeBuyButton(buyName, elements, std::to_string(kShopItemPrices[static_cast<size_t>(index)]), fonts, language);
  r.buyObject = buy.object;
  r.buyButton = buy.button;
  r.buyLabel = buy.label;
  r.cost = buy.cost;
  // The note an open row shows under its top.
  Handle<Object> more2 = Anchored("Detail", r.row, kTopLeft, kTopLeft, {18, -82}, {kRowWidth - 36, 72});
  engine::Text* d = Label(more2, Entry(detail, language), fonts.b, 19, TextAnchor::UpperLeft, c::kDetail);
  r.detail = HandleOf(d);
  more2->SetActive(false);
  return r;
}

ShopUpgradeRow UpgradeRow(Handle<Object> list, int code, const engine::SpriteRef& icon, const char* rowName,
                          const char* buyName, const std::vector<std::string>& name, const engine::FontPair& fonts,
                          int language) {
  ShopUpgradeRow r;
  r.row = Rect(rowName, list, {0, 0}, {kRowWidth, 100});
  RowCard(r.row);
  Picture(Anchored("Icon", r.row, kTopLeft, kCentre, {42, -50}, {62, 62}), icon);
  r.name = FitLabel("TextName", r.row, kTopLeft, kTopLeft, {82, -8}, {200, 30}, Entry(name, language), fonts.a, 23,
                    TextAnchor::MiddleLeft, palette::kInkDark);
  r.detail = FitLabel("TextDetail", r.row, kTopLeft, kTopLeft, {82, -38}, {200, 22},
                      Entry(AllLanguages::shopDetailUpgrades, language) + " " + Entry(name, language), fonts.b, 16,
                      TextAnchor::MiddleLeft, c::kDetail);
  // Ten steps of progress; the note of a refusal takes its place for a second.
  r.progress = Anchored("Progress", r.row, kTopLeft, kTopLeft, {82, -66}, {196, 20});
  RoundedFill(r.progress, 10, c::kTrack);
  // A plain bar inset in the rounded track: a stretched disc would fill to a point.
  Handle<Object> fill = Stretched("Fill", r.progress);
  fill->GetComponentPtr<engine::RectTransform>()->sizeDelta = {-10, -8};
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->SetColor(c::kFill);
  fillImage->filled = true;
  fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage->raycastTarget = false;
  r.fill = HandleOf(fillImage);
  r.note = FitLabel("TextNote", r.row, kTopLeft, kTopLeft, {82, -62}, {200, 28}, "", fonts.b, 19,
                    TextAnchor::MiddleLeft, palette::kRed);
  r.note->GetObject().SetActive(false);
  BuyButton buy = MakeBuyButton(buyName, r.row, "0", fonts, language);
  buy.object->GetComponentPtr<engine::RectTransform>()->anchoredPosition = {-12, -20};
  r.buyObject = buy.object;
  r.buyButton = buy.button;
  r.buyLabel = buy.label;
  r.cost = buy.cost;
  (void)code;
  return r;
}

}  // namespace

ShopView BuildShopView(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  using L = AllLanguages;
  ShopView v;
  const PageShell shell = MakePageShell("ContainShopItem", kShopPageSortOrder, palette::kPageSky);
  v.root = shell.root;
  v.mainCamera = shell.mainCamera;

  // ---- Items tab ----
  v.panelBuyItem = Stretched("PanelBuyItem", v.root);
  MakeList(v.panelBuyItem, v.itemsScroll, v.itemsContent);
  {
    Handle<Object> title = Rect("SingleUse", v.itemsContent, {0, 0}, {kRowWidth, 40});
    v.textSingleUse = HandleOf(ShadowText("TextSingleUse", title, kCentre, kCentre, {0, 0}, {kRowWidth, 40},
                                          Entry(L::shopSingleUse, language), fonts.a, 28, TextAnchor::MiddleCenter,
                                          palette::kInk, 2.5f));
    const engine::SpriteRef itemIcons[4] = {icons.powerUps[0], icons.mysteryBox, icons.powerUps[5], icons.powerUps[4]};
    const char* buyNames[4] = {"ButtonBuyHoverboard", "ButtonBuyChestBox", "ButtonBuyHeadStart",
                               "ButtonBuyScoreBooster"};
    const std::vector<std::string>* names[4] = {&L::shopHoverboard, &L::shopChestBox, &L::shopHeadStart,
                                                &L::shopScoreBooster};
    const std::vector<std::string>* details[4] = {&L::shopDetailHoverboard, &L::shopDetailChestbox,
                                                  &L::shopDetailHeadstart, &L::shopDetailScoreBooster};
    for (int i = 0; i < 4; ++i) {
      v.items[static_cast<size_t>(i)] =
          ItemRow(v.itemsContent, i, itemIcons[i], buyNames[i], *names[i], *details[i], fonts, language);
    }
  }
  Bars(v.panelBuyItem);
  v.textBuyItemA = Tab("TabBuyItem", v.panelBuyItem, 0, true, Entry(L::shopBuyItem, language), fonts.a, nullptr);
  v.textUpgradeB =
      Tab("ButtonUpgrades", v.panelBuyItem, 1, false, Entry(L::shopUpgrades, language), fonts.a, &v.buttonUpgrades);

  // ---- Upgrades tab ----
  v.panelUpgrades = Stretched("PanelUpgrades", v.root);
  MakeList(v.panelUpgrades, v.upgradesScroll, v.upgradesContent);
  {
    // In upgrade code order; the atlas keeps the power-ups in its own order.
    const int iconOf[6] = {3, 1, 2, 4, 5, 0};
    const char* rowNames[6] = {"RowJetpack",    "RowSuperSneaker", "RowMagnet",
                               "RowMultiplier", "RowHoverbike",    "RowHoverboardU"};
    const char* buyNames[6] = {"ButtonUpgradeJetpack",    "ButtonUpgradeSneaker",   "ButtonUpgradeMagnet",
                               "ButtonUpgradeMultiplier", "ButtonUpgradeHoverbike", "ButtonUpgradeHoverboard"};
    const std::vector<std::string>* names[6] = {&L::shopJetpack,      &L::shopSneaker,   &L::shopCoinMagnet,
                                                &L::shop2xMultiplier, &L::shopHoverbike, &L::shopHoverboard};
    for (int i = 0; i < 6; ++i) {
      v.upgrades[static_cast<size_t>(i)] =
          UpgradeRow(v.upgradesContent, i, icons.powerUps[static_cast<size_t>(iconOf[i])], rowNames[i], buyNames[i],
                     *names[i], fonts, language);
    }
  }
  Bars(v.panelUpgrades);
  v.textBuyItemB =
      Tab("ButtonBuyItem", v.panelUpgrades, 0, false, Entry(L::shopBuyItem, language), fonts.a, &v.buttonBuyItem);
  v.textUpgradeA = Tab("TabUpgrades", v.panelUpgrades, 1, true, Entry(L::shopUpgrades, language), fonts.a, nullptr);
  v.panelUpgrades->SetActive(false);

  // ---- Over both panels: home, the totals, play and the leaderboard ----
  Handle<Object> home = Anchored("ButtonGoHome", v.root, kTopLeft, kTopLeft, {10, -12}, {58, 56});
  v.buttonGoHome = HandleOf(RoundButton(home, 18, palette::kRed));
  Picture(Rect("Icon", home, {0, 1}, {40, 40}), icons.home);
  v.textCoin = TotalPill("Coins", v.root, 74, 146, icons.coin, fonts.a);
  v.textKey = TotalPill("Keys", v.root, 226, 88, icons.key, fonts.a);
  v.textHighScore = TotalPill("HighScore", v.root, 320, 122, icons.trophy, fonts.a);

  Handle<Object> rank = Anchored("ButtonRank", v.root, {0, 0}, {0, 0}, {16, 14}, {100, 72});
  v.buttonRank = HandleOf(RoundButton(rank, 22, palette::kPurple));
  Picture(Rect("Icon", rank, {0, 2}, {50, 50}), icons.trophy);
  LabelledButton play = MakeLabelledButton("ButtonPlay", v.root, {0, 0}, {290, 74}, palette::kGreen,
                                           Entry(L::menuPlay, language), fonts.a, 36, icons.play);
  PlaceAt(play.object, {0.5f, 0}, {56, 50});
  v.buttonPlay = HandleOf(play.button);
  v.textPlay = HandleOf(play.label);

  v.root->SetActive(false);
  return v;
}

}  // namespace content
