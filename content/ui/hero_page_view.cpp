// The characters page (see hero_page_view.h). Laid out on the 480 × 800 reference canvas from
// the top: the bar (home, best score, coins and keys), the tabs, the 3D view with the
// description beside it, the price button, the tile grid, and play. Bright sky behind the
// model, navy panels with white text as the dialogs have.
#include "content/ui/hero_page_view.h"

#include <cmath>
#include <string>

#include "content/characters/character_kit.h"
#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/change_image_click.h"
#include "game/ui/all_languages.h"

namespace content {

using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

namespace {

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kViewSize{232, 280};
// The render target keeps the view's shape at about twice the reference size: sharp at 540 wide.
constexpr int kTargetWidth = 448, kTargetHeight = 544;  // the picture's 224 × 272, doubled
// The rows' small models (see BuildThumbs).
// Near: the curved world bends what is drawn by the square of its depth.
constexpr float kThumbDistance = 6;
constexpr int kNightLayer = 11;  // "RNX-Night"
constexpr engine::Color kSky{0.55f, 0.82f, 1.0f, 1};
// Dark, so the white price and the red "not enough" both read on it.
constexpr engine::Color kPriceFace{0.10f, 0.13f, 0.34f, 1};
constexpr engine::Color kTileNormal{0.20f, 0.36f, 0.80f, 1};

engine::Text* Pill(const char* name, Handle<Object> parent, Vector2 anchor, Vector2 at, Vector2 size,
                   const engine::SpriteRef& icon, const engine::FontRef& font) {
  Handle<Object> pill = Anchored(name, parent, anchor, kCentre, at, size);
  RoundedFill(pill, size.y / 2, palette::kPill);
  Picture(Anchored("Icon", pill, {0, 0.5f}, kCentre, {size.y / 2, 0}, {size.y - 6, size.y - 6}), icon);
  engine::Text* t = ShadowText("Text", pill, {0, 0.5f}, {0, 0.5f}, {size.y + 2, 1}, {size.x - size.y - 10, size.y - 4},
                               "0", font, 24, TextAnchor::MiddleCenter, palette::kInk, 2);
  return t;
}

// One tab's panel: description, price button, tiles.
struct TabParts {
  Handle<Object> panel, content;
  engine::Text *note, *value;
  engine::Image* sale;
  engine::Button* coin;
};

TabParts BuildTab(const char* name, Handle<Object> root, const char* coinName, const engine::FontPair& fonts) {
  TabParts t;
  t.panel = Stretched(name, root);
  Handle<Object> noteCard = Anchored("Note", t.panel, kTop, kTop, {118, -160}, {222, 280});
  Card(noteCard, 18, palette::kFace, palette::kEdge, 3);
  Handle<Object> noteText = Anchored("TextNote", noteCard, kCentre, kCentre, {0, 0}, {204, 264});
  t.note = Label(noteText, "", fonts.b, 18, TextAnchor::MiddleLeft, palette::kInk);
  t.note->wrap = true;
  t.note->lineSpacing = 1.0f;
  Handle<Object> sale = Anchored("IconSale", t.panel, kTop, kCentre, {-200, -180}, {64, 64});
  t.sale = Picture(sale, {}, {1, 1, 1, 0});
  LabelledButton coin =
      MakeLabelledButton(coinName, t.panel, {0, 0}, {300, 66}, kPriceFace, "0", fonts.a, 32, Icons().coin);
  if (auto* rt = coin.object->GetComponentPtr<engine::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = kTop;
    rt->anchoredPosition = {0, -474};
  }
  t.value = coin.label;
  t.coin = coin.button;
  t.content = Anchored("Content", t.panel, kTop, kCentre, {0, -562}, {460, 1});
  return t;
}

// The row's small models: a camera far off looks at them laid out as the tiles are, and draws
// into a clear picture target; each tile shows its own part of it. The models are small and all
// at one depth, so one reference pixel is kThumbMetres across everywhere in the grid.
engine::RenderTextureRef BuildThumbs(const char* name, Handle<Object> stage, const engine::Vector3& centre) {
  auto target = engine::RenderTexture::Create(static_cast<int>(kThumbSize.x * kThumbScale),
                                              static_cast<int>(kThumbSize.y * kThumbScale));
  Handle<Object> cameraObject = engine::CreateObject((std::string(name) + "Camera").c_str(), stage);
  const float halfHeight = kThumbSize.y * kThumbMetres / 2;
  cameraObject->SetPosition(centre + engine::Vector3{0, 0, kThumbDistance});
  cameraObject->SetEulerAngles({0, 180, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->target = target;
  camera->clear = engine::CameraClear::Color;
  camera->backgroundColor = {0, 0, 0, 0};
  camera->fieldOfView = 2 * std::atan(halfHeight / kThumbDistance) * 180 / 3.14159265f;
  camera->near = kThumbDistance - 2;
  camera->far = kThumbDistance + 2;
  camera->cullingMask = (1u << 0) | (1u << kNightLayer);
  camera->depth = -1;
  return target;
}

// A tile: a flat face the page colours (highlighted or not), the sale badge as the first child,
// the name and the price or a tick.
Handle<Object> BuildTileTemplate(const char* name, Handle<Object> parent, Vector2 size, const engine::FontRef& font) {
  Handle<Object> tile = Rect(name, parent, {0, 0}, size);
  Handle<Object> sale = Anchored("Sale", tile, {1, 1}, kCentre, {-8, -8}, {34, 34});
  Picture(sale, {}, {1, 1, 1, 0});
  Handle<Object> face = Stretched("Face", tile);
  auto* image = face->AddComponent<engine::Image>();
  image->SetColor(kTileNormal);
  image->raycastTarget = false;
  // Its part of the row's picture of the small models (the page gives it the sprite).
  Handle<Object> model = Stretched("Model", tile);
  auto* modelImage = model->AddComponent<engine::Image>();
  modelImage->SetColor({1, 1, 1, 0});
  modelImage->raycastTarget = false;
  ShadowText("TextName", tile, {0.5f, 1}, kTop, {0, -3}, {size.x - 8, 26}, "", font, 18, TextAnchor::MiddleCenter,
             palette::kInk, 2);
  ShadowText("TextPrice", tile, {0.5f, 0}, {0.5f, 0}, {0, 3}, {size.x - 8, 24}, "", font, 17, TextAnchor::MiddleCenter,
             palette::kGold, 2);
  auto* hit = tile->AddComponent<engine::Image>();
  hit->SetColor({0, 0, 0, 0});
  auto* button = tile->AddComponent<engine::Button>();
  auto* click = tile->AddComponent<ChangeImageClick>();
  click->imageTile = HandleOf(image);
  click->originColor = kTileNormal;
  click->frontColor = {0.98f, 0.62f, 0.10f, 1};
  button->SetClickMethod(click->Self(), "Click");
  tile->SetActive(false);
  return tile;
}

}  // namespace

HeroPageView BuildHeroPageView(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  HeroPageView v;
  const PageShell shell = MakePageShell("ContainHeroConstruct", kHeroPageSortOrder, {0.16f, 0.26f, 0.58f, 1});
  v.root = shell.root;
  v.mainCamera = shell.mainCamera;
  Handle<Object> band = Anchored("Band", v.root, kTop, kTop, {0, 0}, {480, 84});
  band->AddComponent<engine::Image>()->SetColor(palette::kHeader);

  // ---- Top bar ----
  LabelledButton home = MakeLabelledButton("ButtonGoHome", v.root, {0, 0}, {72, 60}, palette::kBlue, "", fonts.a, 20);
  if (auto* rt = home.object->GetComponentPtr<engine::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = {48, -42};
  }
  Picture(Rect("Icon", home.object, {0, 1}, {40, 40}), icons.home);
  v.buttonGoHome = HandleOf(home.button);
  Handle<Object> best = Anchored("BestScore", v.root, kTop, kCentre, {-30, -42}, {150, 46});
  RoundedFill(best, 23, palette::kPill);
  Picture(Anchored("Icon", best, {0, 0.5f}, kCentre, {22, 0}, {38, 38}), icons.trophy);
  v.textBestScore = HandleOf(ShadowText("Text", best, {0, 0.5f}, {0, 0.5f}, {44, 1}, {100, 42}, "0", fonts.a, 24,
                                        TextAnchor::MiddleCenter, palette::kGold, 2));
  v.textCoins = HandleOf(Pill("Coins", v.root, {1, 1}, {-82, -26}, {150, 36}, icons.coin, fonts.a));
  v.textKeys = HandleOf(Pill("Keys", v.root, {1, 1}, {-82, -64}, {150, 36}, icons.key, fonts.a));

  // ---- Tabs: each shows its title twice (light on its own panel, dim on the other's) ----
  auto tab = [&](const char* name, float x, const std::vector<std::string>& title) {
    LabelledButton b =
        MakeLabelledButton(name, v.root, {0, 0}, {220, 54}, palette::kPurple, Entry(title, language), fonts.a, 26);
    if (auto* rt = b.object->GetComponentPtr<engine::RectTransform>()) {
      rt->anchorMin = rt->anchorMax = kTop;
      rt->anchoredPosition = {x, -122};
    }
    return b;
  };
  LabelledButton tabHero = tab("ButtonBuyHero", -114, AllLanguages::heroCharacters);
  LabelledButton tabSkis = tab("ButtonBuySkis", 114, AllLanguages::heroHoverboard);
  v.buttonBuyHero = HandleOf(tabHero.button);
  v.buttonBuySkis = HandleOf(tabSkis.button);
  v.textCharactersA = HandleOf(tabHero.label);
  v.textHoverboardA = HandleOf(tabSkis.label);

  // ---- The 3D view: the camera draws the model on show into a picture target ----
  v.pointShow = {0, -300, 0};
  auto target = engine::RenderTexture::Create(kTargetWidth, kTargetHeight);
  Handle<Object> view = Anchored("HeroView", v.root, kTop, kTop, {-116, -160}, kViewSize);
  Card(view, 18, kSky, palette::kEdge, 3);
  Handle<Object> picture = Anchored("Picture", view, kCentre, kCentre, {0, 0}, kViewSize - Vector2{8, 8});
  auto* image = picture->AddComponent<engine::Image>();
  image->SetSprite(engine::Sprite::Create(
      target, {0, 0, static_cast<float>(kTargetWidth), static_cast<float>(kTargetHeight)}, {0.5f, 0.5f}));
  image->raycastTarget = false;
  // The cameras and the models they see stand on a plain root of their own: under the page's
  // canvas the layout would move them after they are placed.
  v.stage = engine::CreateObject("HeroPageStage");
  v.stage->SetActive(false);
  Handle<Object> cameraObject = engine::CreateObject("ShowCamera", v.stage);
  cameraObject->SetPosition(v.pointShow + engine::Vector3{0, 1.05f, 5.2f});
  cameraObject->SetEulerAngles({2, 180, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->target = target;
  camera->clear = engine::CameraClear::Color;
  camera->backgroundColor = kSky;
  camera->fieldOfView = 29;
  camera->cullingMask = 1u << kHeroLayer;
  camera->depth = -1;
  v.showCamera = HandleOf(camera);

  // ---- Tab panels ----
  TabParts hero = BuildTab("PanelBuyHero", v.root, "ButtonCoinHero", fonts);
  TabParts skis = BuildTab("PanelBuySkis", v.root, "ButtonCoinSkis", fonts);
  v.panelBuyHero = hero.panel;
  v.panelBuySkis = skis.panel;
  v.textNoteHero = HandleOf(hero.note);
  v.textNoteSkis = HandleOf(skis.note);
  v.textValueHero = HandleOf(hero.value);
  v.textValueSkis = HandleOf(skis.value);
  v.iconHeroSale = HandleOf(hero.sale);
  v.iconSkisSale = HandleOf(skis.sale);
  v.buttonCoinHero = HandleOf(hero.coin);
  v.buttonCoinSkis = HandleOf(skis.coin);
  v.contentHero = hero.content;
  v.contentSkis = skis.content;
  v.thumbTargetHero = BuildThumbs("ThumbsHero", v.stage, v.pointThumbHero);
  v.thumbTargetSkis = BuildThumbs("ThumbsSkis", v.stage, v.pointThumbSkis);
  v.itemTempHero = BuildTileTemplate("ButtonHero", v.root, {106, 96}, fonts.a);
  v.itemTempSkis = BuildTileTemplate("ButtonSkis", v.root, {86, 96}, fonts.a);

  // ---- Play ----
  LabelledButton play = MakeLabelledButton("ButtonPlay", v.root, {0, 0}, {280, 66}, palette::kGreen,
                                           Entry(AllLanguages::menuPlay, language), fonts.a, 34, icons.play);
  PlaceAt(play.object, {0.5f, 0}, {0, 44});
  v.buttonPlay = HandleOf(play.button);
  v.textPlay = HandleOf(play.label);
  v.root->SetActive(false);
  return v;
}

}  // namespace content
