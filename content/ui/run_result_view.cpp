// The results card (see run_result_page.h): a trophy over the score, the coins in a pill, then
// the two ways on — play again (green, the one a thumb should find first) and home.
#include "content/ui/run_result_view.h"

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/all_languages.h"

namespace content {

using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

RunResultView BuildRunResultView(const std::string& name, int language, const std::string& title) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 560};
  RunResultView p;
  p.root = engine::CreateObject(name);
  p.root->AddComponent<engine::Canvas>()->sortOrder = kResultPageSortOrder;
  p.mainCamera = engine::CreateObject("MainCamera", p.root);
  Handle<Object> dim = Stretched("Dim", p.root);
  dim->AddComponent<engine::Image>()->SetColor(palette::kDim);

  Handle<Object> card = Rect("Card", p.root, {0, 0}, size);
  Card(card, 30, palette::kFace, palette::kEdge, 5);
  p.textTitle = HandleOf(
      DialogHeader(card, size.x, size.y, title.empty() ? Entry(AllLanguages::topScore, language) : title, fonts.a));

  Handle<Object> trophy = Rect("Trophy", card, {0, 128}, {130, 130});
  Picture(Rect("Glow", trophy, {0, 0}, {250, 220}), icons.glow, {1, 0.8f, 0.2f, 0.45f})->keepRatio = false;
  Picture(Rect("Icon", trophy, {0, 0}, {130, 130}), icons.trophy);

  Handle<Object> well = Rect("ScoreWell", card, {0, 12}, {330, 86});
  RoundedFill(well, 24, palette::kWell);
  p.textScore = HandleOf(ShadowText("TextScore", well, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {310, 80}, "0", fonts.a, 64,
                                    TextAnchor::MiddleCenter, palette::kGold, 3));

  Handle<Object> coins = Rect("Coins", card, {0, -70}, {210, 50});
  RoundedFill(coins, 25, palette::kWell);
  Picture(Anchored("Icon", coins, {0, 0.5f}, {0.5f, 0.5f}, {26, 0}, {54, 54}), icons.coin);
  p.textCoins = HandleOf(ShadowText("TextCoins", coins, {0, 0.5f}, {0, 0.5f}, {58, 1}, {138, 48}, "0", fonts.a, 30,
                                    TextAnchor::MiddleCenter, palette::kInk, 2));

  LabelledButton play = MakeLabelledButton("ButtonPlayAgain", card, {0, -160}, {290, 78}, palette::kGreen,
                                           Entry(AllLanguages::menuPlay, language), fonts.a, 38, icons.play);
  p.buttonPlay = HandleOf(play.button);
  p.textPlay = HandleOf(play.label);
  LabelledButton home = MakeLabelledButton("ButtonHome", card, {0, -238}, {290, 58}, palette::kBlue,
                                           Entry(AllLanguages::playGoHome, language), fonts.a, 28, icons.home);
  p.buttonHome = HandleOf(home.button);
  p.textHome = HandleOf(home.label);
  p.root->SetActive(false);
  return p;
}

}  // namespace content
