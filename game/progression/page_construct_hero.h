// PageConstructHero: the characters page. Two tabs — characters and boards — each a grid of
// tiles, the chosen one shown as a turning 3D model in the page's own view with its
// description and a price button that buys it, or chooses it when owned. Buying and choosing
// are saved at once (hero_ownership.h); the next menu and run use the choice.
// Owns the shown model (a copy of a template, made and destroyed here) and the tiles of the
// rows (copies of the tile templates). The templates are the loading scene's, the labels and
// panels the scene's.
// Lifetime: a component on the child "MainCamera" of Modules::containHeroConstruct, built once
// with the scene; the main page starts it (CallStart) every time it opens the page.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class PageConstructHero : public engine::ComponentT<PageConstructHero> {
 public:
  const char* TypeName() const override { return "PageConstructHero"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<PageConstructHero>& t);

  void CallStart();
  // Every label in the current language again, the model and choice on show kept (a language
  // change while the page is open).
  void ChangeAllLanguage();
  void Update() override;
  void FixedUpdate() override;
  bool OnBackKey() override;
  void OnEnable() override;
  void OnDisable() override;

  // Tabs; the argument says whether the click sound plays.
  void ButtonBuyHeroClick(bool playAudio);
  void ButtonBuySkisClick(bool playAudio);
  // Tile clicks.
  void ButtonHeroClick(const std::string& code);
  void ButtonSkisClick(const std::string& code);
  // The price / use buttons.
  void ButtonCoinHeroClick();
  void ButtonCoinSkisClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ResetValueOriginHero();
  void ResetValueOriginSkis();

  void LoadHeroChoose();
  void LoadSkisChoose();

  // ---- Scene fields ----
  engine::Handle<engine::Text> textKeys, textCoins, textBestScore;
  engine::Handle<engine::Text> textPlay, textCharactersA, textCharactersB, textHoverboardA, textHoverboardB;
  engine::Handle<engine::Object> panelBuyHero, panelBuySkis;
  engine::Handle<engine::Text> textValueHero, textValueSkis, textNoteHero, textNoteSkis;
  engine::Handle<engine::Object> contentHero, contentSkis, itemTempHero, itemTempSkis;
  engine::Handle<engine::Image> iconHeroSale, iconSkisSale;
  // Where the page's cameras and the models they see stand, shown only while the page is; none:
  // the models go under Modules::containHeroConstruct.
  engine::Handle<engine::Object> stage;
  // The model on show stands here (a spot the page's own camera looks at, away from the track).
  engine::Vector3 pointShowHero{0, -300, 0}, pointShowSkis{0, -300, 0};
  float scaleShowHero = 1, scaleShowSkis = 1;
  // The tiles' small models stand where the rows' own camera sees them, laid out as the tiles
  // are (this many metres a reference pixel), around these points.
  engine::Vector3 pointShowThumHero{100, -300, 0}, pointShowThumSkis{200, -300, 0};
  float thumbMetresPerPixel = 0.01f;
  float scaleShowThumHero = 0.2f, scaleShowThumSkis = 0.3f;
  // What the rows' camera draws the small models into, at this many pixels a reference pixel;
  // each tile's "Model" child shows its own part.
  engine::TextureRef thumbTargetHero, thumbTargetSkis;
  float thumbPicturePixels = 2;
  // Tiles are laid out in a grid: this many per line, this far apart (reference px).
  int tilesPerLineHero = 4, tilesPerLineSkis = 5;
  engine::Vector2 tileStepHero{112, 100}, tileStepSkis{92, 100};
  float turnSpeed = 40;  // degrees a second the shown model turns
  engine::Color colorError{1.0f, 0.32f, 0.30f, 1};
  // One voice clip per character, by description index; none: silent.
  std::vector<engine::AudioClipRef> audioHero;

  // ---- Page state ----
  engine::Handle<engine::Object> heroChooseShow;
  std::string codeHeroChoose = "001", codeSkisChoose = "001";
  int indexHeroChoose = -1, indexSkisChoose = -1;
  bool showErrorHero = false, showErrorSkis = false;
  bool showingSkis = false;
  std::string valueOriginButBuyHero, valueOriginButBuySkis;
  engine::Color colorOriginButBuyHero{1, 1, 1, 1}, colorOriginButBuySkis{1, 1, 1, 1};

  // Rows being built: the next template index, -1 when done.
  int runLoadListHero = -1, runLoadListSkis = -1;

 private:
  void ClearRow(engine::Handle<engine::Object> row, int& progress);
  void AddTile(bool skis, int index);
  engine::Handle<engine::Object> MakeThumb(bool skis, engine::Handle<engine::Object> t, engine::Vector2 tileAt);
  void TurnThumbs(engine::Handle<engine::Object> row, bool skis);
  void ShowThumb(engine::Object& tile, bool skis, engine::Vector2 tileAt);
  void ResetButtonList(engine::Handle<engine::Object> row, const std::string& code);
  void ShowTotals();
  engine::Handle<engine::Object> ModelParent() const;
  void SetLabels();
  void ShowChoiceState(engine::Handle<engine::Text> label, const std::string& code, const std::string& used,
                       const std::vector<std::string>& owned, float cost, std::string& originText);
  void CoinClick(bool skis);
  void Leave(bool play);
  float turn_ = 180;
  float thumbTurn_ = 0;
};
