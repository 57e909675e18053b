// The characters page's look: a full-screen page root (a canvas above the main page) with the
// top bar (home, best score, keys, coins), the two tabs, the 3D view the page's own camera draws
// into, and per tab a description, a price / use button and a grid of tiles; play at the
// bottom. Its child "MainCamera" is where the page's component goes; "ShowCamera" is the
// camera that draws the model on show into the view's picture target.
// It builds objects only; the scene owns them.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

struct HeroPageView {
  engine::Handle<engine::Object> root, mainCamera;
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
};

// A hidden page root named "ContainHeroConstruct".
HeroPageView BuildHeroPageView(int language);

inline constexpr int kHeroPageSortOrder = 20;

}  // namespace content
