// The leaderboard page (see achievement_view.h). As on the shop page the lists are not clipped:
// every board draws its list first, and the top and bottom bars are drawn over it afterwards, so a
// row scrolled past the viewport hides under them and their buttons keep their touches.
#include "content/ui/achievement_view.h"

#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/ui/all_languages.h"

namespace content {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

namespace {

namespace board_colours {
inline constexpr Color kIndex{0.22f, 0.30f, 0.62f, 1};
inline constexpr Color kFaceless{0.72f, 0.78f, 0.90f, 1};
}  // namespace board_colours
namespace c = board_colours;

constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kTopBar = 262;     // reference px from the top: totals, count-ups, tabs
constexpr float kBottomBar = 100;  // from the bottom: shop and play
constexpr float kRowWidth = 430;
constexpr float kRowHeight = 56;

// One row: its tinted back, the place, the picture, the name and the score.
BoardRowWidgets Row(Handle<Object> list, size_t index, const engine::FontPair& fonts) {
  BoardRowWidgets r;
  const std::string name = "Item" + std::to_string(index);
  r.row = Rect(name.c_str(), list, {0, 0}, {kRowWidth, kRowHeight});
  Handle<Object> back = Stretched("Back", r.row);
  auto* backImage = back->AddComponent<engine::Image>();
  backImage->raycastTarget = false;
  r.back = HandleOf(backImage);
  r.index = FitLabel("Index", r.row, {0, 0.5f}, {0, 0.5f}, {6, 0}, {50, 44}, "1", fonts.a, 26, TextAnchor::MiddleCenter,
                     c::kIndex);
  Handle<Object> avatar = Anchored("Avatar", r.row, {0, 0.5f}, {0, 0.5f}, {60, 0}, {46, 46});
  engine::Image* picture = Picture(avatar, Icons().avatarEmpty, c::kFaceless);
  picture->SetColor(engine::Color::White());
  r.avatar = HandleOf(picture);
  r.name = FitLabel("Name", r.row, {0, 0.5f}, {0, 0.5f}, {116, 0}, {200, 44}, "", fonts.b, 24, TextAnchor::MiddleLeft,
                    palette::kInkDark);
  r.score = FitLabel("Score", r.row, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 44}, "0", fonts.a, 24,
                     TextAnchor::MiddleRight, palette::kInkDark);
  r.row->SetActive(false);
  return r;
}

// A board: its list between the bars, a "Loading" panel and a "no content" panel over the list.
BoardWidgets Board(const char* name, Handle<Object> parent, const engine::FontPair& fonts, int language) {
  BoardWidgets b;
  b.parentList = Stretched(name, parent);
  Handle<Object> viewport = Stretched("ScrollList", b.parentList);
  auto* vrt = viewport->GetComponentPtr<engine::RectTransform>();
  vrt->anchoredPosition = {0, (kBottomBar - kTopBar) / 2};
  vrt->sizeDelta = {0, -(kBottomBar + kTopBar)};
  viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  auto* list = viewport->AddComponent<engine::ScrollList>();
  Handle<Object> content = engine::CreateObject("Content", viewport);
  auto* crt = content->AddComponent<engine::RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 10};
  auto* column = content->AddComponent<engine::LayoutGroup>();
  column->spacing = 4;
  column->padding = {0, 0, 8, 12};
  column->childAlignment = TextAnchor::UpperCenter;
  column->fitContent = true;
  list->content = HandleOf(crt);
  b.rows.reserve(kBoardRows);
  for (size_t i = 0; i < kBoardRows; ++i) b.rows.push_back(Row(content, i, fonts));

  b.panelLoading = Rect("PanelLoading", viewport, {0, 40}, {380, 110});
  RoundedFill(b.panelLoading, 24, palette::kPill);
  Picture(Anchored("Ring", b.panelLoading, {0.5f, 1}, kCentre, {0, -32}, {40, 40}), Icons().ring);
  b.textLoading =
      FitLabel("TextLoading", b.panelLoading, {0.5f, 0}, {0.5f, 0}, {0, 8}, {340, 48},
               Entry(AllLanguages::topLoading, language), fonts.a, 30, TextAnchor::MiddleCenter, palette::kInk);
  b.panelNoContent = Rect("PanelNoContent", viewport, {0, 40}, {380, 90});
  RoundedFill(b.panelNoContent, 24, palette::kPill);
  b.textNoContent =
      FitLabel("TextNoContent", b.panelNoContent, kCentre, kCentre, {0, 0}, {340, 60},
               Entry(AllLanguages::topNoContent, language), fonts.a, 30, TextAnchor::MiddleCenter, palette::kInk);
  b.panelNoContent->SetActive(false);
  return b;
}

}  // namespace

AchievementView BuildAchievementView(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  using L = AllLanguages;
  AchievementView v;
  const PageShell shell = MakePageShell("ContainAchievement", kAchievementPageSortOrder, palette::kPageSky);
  v.root = shell.root;
  v.mainCamera = shell.mainCamera;

  // ---- The boards, under the bars ----
  static constexpr const char* kBoardNames[4] = {"ParentListFriend", "ParentListCountry", "ParentListWorld",
                                                 "ParentListMultiplayer"};
  for (size_t i = 0; i < v.lists.size(); ++i) v.lists[i] = Board(kBoardNames[i], v.root, fonts, language);
  {
    // The friends board asks for the log-in first; it covers the list and its panels.
    v.panelFBLogin = Rect("PanelFBLogin", v.lists[0].parentList, {0, (kBottomBar - kTopBar) / 2 + 20}, {400, 200});
    Card(v.panelFBLogin, 26, palette::kFace, palette::kEdge, 4);
    LabelledButton login = MakeLabelledButton("ButtonLoginFacebook", v.panelFBLogin, {0, 36}, {330, 70}, palette::kBlue,
                                              Entry(L::topLoginFacebook, language), fonts.a, 30);
    v.buttonLogin = HandleOf(login.button);
    v.textLoginFB = HandleOf(login.label);
    Handle<Object> note = Anchored("TextNoteBonus", v.panelFBLogin, {0.5f, 0}, {0.5f, 0}, {0, 18}, {370, 60});
    engine::Text* noteText =
        Label(note, Entry(L::topNoteGetStart, language) + " 10000 " + Entry(L::topNoteGetEnd, language), fonts.a, 26,
              TextAnchor::MiddleCenter, palette::kGold);
    noteText->wrap = true;
    note->AddComponent<FitWrapped>()->authoredSize = 26;
    v.textNoteBonus = HandleOf(noteText);
  }

  // ---- Top bar: totals, home, the count-ups and the tabs ----
  Handle<Object> top = PageBar("TopBar", v.root, 1, kTopBar, true);
  v.textKey = TotalPill("Keys", top, 12, 116, icons.key, fonts.a);
  v.textCoin = TotalPill("Coins", top, 136, 160, icons.coin, fonts.a);
  {
    Handle<Object> home = Anchored("ButtonGoHome", top, kTopRight, kTopRight, {-12, -12}, {64, 60});
    engine::Button* b = RoundButton(home, 20, palette::kRed);
    Picture(Anchored("Icon", home, kCentre, kCentre, {0, 2}, {40, 40}), icons.home);
    v.buttonGoHome = HandleOf(b);
  }
  {
    Handle<Object> well = Anchored("ScoreWell", top, kTop, kTop, {0, -76}, {430, 112});
    RoundedFill(well, 24, palette::kWell);
    v.textScore = FitLabel("TextScore", well, kTopLeft, kTopLeft, {14, -6}, {200, 30}, Entry(L::topScore, language),
                           fonts.a, 24, TextAnchor::MiddleLeft, palette::kSoftInk);
    v.textHighScore = HandleOf(ShadowText("TextHighScore", well, {0, 0}, {0, 0}, {14, 8}, {210, 66}, "0", fonts.a, 54,
                                          TextAnchor::MiddleLeft, palette::kGold, 3));
    Picture(Anchored("Coin", well, kTopRight, kCentre, {-176, -24}, {34, 34}), icons.coin);
    v.textHighCoin = HandleOf(ShadowText("TextHighCoin", well, kTopRight, kTopRight, {-14, -6}, {140, 38}, "0", fonts.a,
                                         32, TextAnchor::MiddleRight, palette::kInk, 2));
    Handle<Object> doubling = Anchored("ButtonDoubleCoin", well, {1, 0}, {1, 0}, {-10, 8}, {190, 50});
    // A flat face the blink recolours whole (white and green); it is also what takes the touch.
    auto* face = doubling->AddComponent<engine::Image>();
    face->SetColor(engine::Color::White());
    v.imageDoubleCoin = HandleOf(face);
    engine::Button* b = doubling->AddComponent<engine::Button>();
    b->disabledTint = {1, 1, 1, 1};  // its white face is what says "used"
    v.buttonDoubleCoin = HandleOf(b);
    Picture(Anchored("Icon", doubling, {0, 0.5f}, kCentre, {24, 1}, {32, 32}), icons.video, palette::kInkDark);
    v.textDoubleCoin =
        FitLabel("TextDoubleCoin", doubling, {0, 0.5f}, {0, 0.5f}, {44, 1}, {138, 40},
                 Entry(L::topDoubleCoin, language), fonts.a, 22, TextAnchor::MiddleCenter, engine::Color::Black());
  }
  static constexpr const char* kTabNames[4] = {"ButtonTopFacebook", "ButtonTopCountry", "ButtonTopWorld",
                                               "ButtonTopMultiplayer"};
  const std::vector<std::string>* tabTexts[4] = {&L::topTopFriend, &L::topTopCountry, &L::topTopWorld,
                                                 &L::topTopMultiplayer};
  for (size_t i = 0; i < 4; ++i) {
    const float x = -162 + 108 * static_cast<float>(i);
    Handle<Object> tab = Anchored(kTabNames[i], top, kTop, kTop, {x, -200}, {104, 50});
    engine::Button* b = RoundButton(tab, 16, palette::kPageTab);
    b->pressedTint = {0.82f, 0.82f, 0.82f, 1};
    v.tabs[i] = HandleOf(b);
    v.lists[i].tabShown = Stretched("Shown", tab);
    RoundedFill(v.lists[i].tabShown, 16, palette::kGold);
    v.lists[i].tabShown->SetActive(false);
    v.lists[i].textTab =
        HandleOf(ShadowText("Text", tab, kCentre, kCentre, {0, 1}, {96, 44}, Entry(*tabTexts[i], language), fonts.a, 18,
                            TextAnchor::MiddleCenter, palette::kInk, 2));
  }

  // ---- Bottom bar: shop and play ----
  Handle<Object> bottom = PageBar("BottomBar", v.root, 0, kBottomBar, true);
  {
    LabelledButton shop = MakeLabelledButton("ButtonShop", bottom, {-110, -2}, {180, 66}, palette::kPurple,
                                             Entry(L::menuShop, language), fonts.a, 28);
    v.buttonShop = HandleOf(shop.button);
    v.textShop = HandleOf(shop.label);
    // Named apart from the main page's "ButtonPlay": a search by name finds the one shown.
    LabelledButton play = MakeLabelledButton("ButtonPlayAgain", bottom, {100, -2}, {200, 72}, palette::kGreen,
                                             Entry(L::menuPlay, language), fonts.a, 36, icons.play);
    v.buttonPlay = HandleOf(play.button);
    v.textPlay = HandleOf(play.label);
  }
  v.root->SetActive(false);
  return v;
}

}  // namespace content
