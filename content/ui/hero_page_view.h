// The characters page's look: a full-screen page root (a canvas above the main page) with the
// top bar (home, best score, keys, coins), the two tabs, the 3D view the page's own camera draws
// into, and per tab a description, a price / use button and a grid of tiles; play at the
// bottom. Its child "MainCamera" is where the page's component goes. The cameras that draw the
// model on show and the tiles' small models into the pictures stand on a separate stage.
// It builds objects only; the scene owns them.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

inline constexpr float kThumbMetres = 0.01f;
inline constexpr float kThumbScale = 2;                 // picture pixels a reference pixel
inline constexpr engine::Vector2 kThumbSize{460, 200};  // two lines of tiles

struct HeroPageView {
  engine::Handle<engine::Object> root, mainCamera;
  // A plain root (not under the canvas) holding the cameras; shown while the page is.
  engine::Handle<engine::Object> stage;
  engine::Handle<engine::Camera> showCamera;
  engine::Handle<engine::Text> textKeys, textCoins, textBestScore, textPlay;
  engine::Handle<engine::Text> textCharactersA, textHoverboardA;
  engine::Handle<engine::Object> panelBuyHero, panelBuySkis;
  engine::Handle<engine::Text> textValueHero, textValueSkis, textNoteHero, textNoteSkis;
  engine::Handle<engine::Object> contentHero, contentSkis, itemTempHero, itemTempSkis;
  engine::Handle<engine::Image> iconHeroSale, iconSkisSale;
  engine::Handle<engine::Button> buttonBuyHero, buttonBuySkis, buttonCoinHero, buttonCoinSkis, buttonPlay, buttonGoHome;
  // Where the camera looks: the page puts the model on show here.
  engine::Vector3 pointShow;
  // The middle of each row's small models, and how many metres a reference pixel of the grid is.
  engine::Vector3 pointThumbHero{100, -300, 0}, pointThumbSkis{200, -300, 0};
  float thumbMetresPerPixel = kThumbMetres;
  engine::RenderTextureRef thumbTargetHero, thumbTargetSkis;
};

// A hidden page root named "ContainHeroConstruct".
HeroPageView BuildHeroPageView(int language);

inline constexpr int kHeroPageSortOrder = 20;

}  // namespace content
