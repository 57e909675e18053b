#include "content/ui/hero_page.h"

#include "content/ui/hero_page_view.h"
#include "content/ui/view_kit.h"
#include "game/progression/page_construct_hero.h"

namespace content {

using view::BindStep;

engine::Handle<engine::Object> BuildHeroPage(int language) {
  HeroPageView v = BuildHeroPageView(language);
  auto* page = v.mainCamera->AddComponent<PageConstructHero>();
  const engine::Handle<PageConstructHero> self = view::HandleOf(page);
  page->textKeys = v.textKeys;
  page->textCoins = v.textCoins;
  page->textBestScore = v.textBestScore;
  page->textPlay = v.textPlay;
  page->textCharactersA = v.textCharactersA;
  page->textHoverboardA = v.textHoverboardA;
  page->panelBuyHero = v.panelBuyHero;
  page->panelBuySkis = v.panelBuySkis;
  page->textValueHero = v.textValueHero;
  page->textValueSkis = v.textValueSkis;
  page->textNoteHero = v.textNoteHero;
  page->textNoteSkis = v.textNoteSkis;
  page->contentHero = v.contentHero;
  page->contentSkis = v.contentSkis;
  page->itemTempHero = v.itemTempHero;
  page->itemTempSkis = v.itemTempSkis;
  page->iconHeroSale = v.iconHeroSale;
  page->iconSkisSale = v.iconSkisSale;
  page->stage = v.stage;
  // On a board the figure leans and stands higher: a little smaller, so it stays in the view.
  page->pointShowHero = page->pointShowSkis = v.pointShow;
  page->scaleShowSkis = 0.8f;
  // The rows' small models: a figure about 38 px tall, a board about 50 px long.
  page->pointShowThumHero = v.pointThumbHero;
  page->pointShowThumSkis = v.pointThumbSkis;
  page->thumbMetresPerPixel = v.thumbMetresPerPixel;
  page->scaleShowThumHero = 0.18f;
  page->scaleShowThumSkis = 0.32f;
  page->thumbTargetHero = v.thumbTargetHero;
  page->thumbTargetSkis = v.thumbTargetSkis;
  page->thumbPicturePixels = kThumbScale;
  page->tileStepHero = {112, 100};
  page->tileStepSkis = {92, 100};
  BindStep(v.buttonBuyHero, self, [](PageConstructHero& p) { p.ButtonBuyHeroClick(true); });
  BindStep(v.buttonBuySkis, self, [](PageConstructHero& p) { p.ButtonBuySkisClick(true); });
  BindStep(v.buttonCoinHero, self, [](PageConstructHero& p) { p.ButtonCoinHeroClick(); });
  BindStep(v.buttonCoinSkis, self, [](PageConstructHero& p) { p.ButtonCoinSkisClick(); });
  BindStep(v.buttonPlay, self, [](PageConstructHero& p) { p.ButtonPlayClick(); });
  BindStep(v.buttonGoHome, self, [](PageConstructHero& p) { p.ButtonGoHomeClick(); });
  return v.root;
}

}  // namespace content
