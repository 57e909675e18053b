// The new-best page (see high_score_view.h).
#include "content/ui/high_score_view.h"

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

HighScoreView BuildHighScoreView(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 kCentre{0.5f, 0.5f};
  HighScoreView v;
  v.root = engine::CreateObject("ContainHighScore");
  v.root->AddComponent<engine::Canvas>()->sortOrder = kHighScorePageSortOrder;
  v.mainCamera = engine::CreateObject("MainCamera", v.root);
  // The whole page takes the tap; everything drawn over it lets touches through.
  Handle<Object> tap = Stretched("TapToContinue", v.root);
  tap->AddComponent<engine::Image>()->SetColor(palette::kDim);
  v.tapToContinue = HandleOf(tap->AddComponent<engine::Button>());
  v.tapToContinue->pressedTint = {1, 1, 1, 1};

  v.textTitleHighScore = HandleOf(ShadowText("TextTitleHighScore", v.root, kCentre, kCentre, {0, 250}, {430, 80},
                                             Entry(AllLanguages::otherNewHighScore, language), fonts.a, 56,
                                             TextAnchor::MiddleCenter, palette::kInk, 4));
  Handle<Object> trophy = Rect("Trophy", v.root, {0, 90}, {170, 170});
  Picture(Rect("Glow", trophy, {0, 0}, {340, 300}), icons.glow, {1, 0.8f, 0.2f, 0.5f})->keepRatio = false;
  Picture(Rect("Icon", trophy, {0, 0}, {170, 170}), icons.trophy);
  Handle<Object> well = Rect("ScoreWell", v.root, {0, -70}, {380, 110});
  Card(well, 30, palette::kFace, palette::kEdge, 5);
  v.textHighScore = HandleOf(ShadowText("TextHighScore", well, kCentre, kCentre, {0, 2}, {360, 100}, "0", fonts.a, 80,
                                        TextAnchor::MiddleCenter, palette::kGold, 4));
  v.textTapToContinue = HandleOf(ShadowText("TextTapToContinue", v.root, kCentre, kCentre, {0, -280}, {420, 60},
                                            Entry(AllLanguages::otherTapContinue, language), fonts.a, 36,
                                            TextAnchor::MiddleCenter, palette::kSoftInk, 3));
  v.root->SetActive(false);
  return v;
}

}  // namespace content
