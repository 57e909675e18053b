#include "game/progression/page_construct_hero.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/change_image_click.h"
#include "game/progression/hero_ownership.h"
#include "game/progression/skis_controller.h"
#include "game/runner/hero_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;

namespace {

constexpr float kErrorSeconds = 1.0f;
constexpr const char* kShowLayer = "RNX-Hero";

HeroController* HeroOf(Handle<Object> t) { return t ? t->GetComponentPtr<HeroController>() : nullptr; }
SkisController* SkisOf(Handle<Object> t) { return t ? t->GetComponentPtr<SkisController>() : nullptr; }

HeroController* FindHero(const std::string& code) {
  for (Handle<Object> t : Modules::listHeroUse) {
    if (HeroController* hero = HeroOf(t); hero && hero->idHero == code) return hero;
  }
  return nullptr;
}

Handle<Object> FindSkis(const std::string& code) {
  for (Handle<Object> t : Modules::listSkisUse) {
    if (SkisController* skis = SkisOf(t); skis && skis->idSkis == code) return t;
  }
  return {};
}

// A board's name is the first line of its description (names stay as they are in every language).
std::string BoardName(const SkisController& skis) {
  const auto& notes = AllLanguages::heroInfoHoverboard;
  if (skis.noteSkis < 0 || static_cast<size_t>(skis.noteSkis) >= notes.size()) return skis.idSkis;
  const std::string& note = lang::Entry(notes[static_cast<size_t>(skis.noteSkis)]);
  const size_t end = note.find('\n');
  return end == std::string::npos ? note : note.substr(0, end);
}

bool RightToLeft() {
  const auto& codes = AllLanguages::listLangShort;
  const auto i = static_cast<size_t>(Modules::indexLanguage);
  return i < codes.size() && codes[i] == "SA";
}

int PriceOf(float cost) { return cost > 0 ? static_cast<int>(std::lround(cost)) : 0; }

// The main page: a root of the scene named "MainCamera" (this page's own "MainCamera" is a child).
PageMainGame* MainPage() {
  for (Handle<Object> root : engine::World::Get().Roots()) {
    if (root->Name() != "MainCamera") continue;
    if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
  }
  return nullptr;
}

void SetSale(engine::Image* badge, const engine::SpriteRef& sale) {
  if (!badge) return;
  if (sale) badge->SetSprite(sale);
  badge->SetColor(sale ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0});
}

}  // namespace

void PageConstructHero::VisitHandles(engine::HandleVisitor& v) {
  v(textKeys);
  v(textCoins);
  v(textBestScore);
  v(textPlay);
  v(textCharactersA);
  v(textCharactersB);
  v(textHoverboardA);
  v(textHoverboardB);
  v(panelBuyHero);
  v(panelBuySkis);
  v(textValueHero);
  v(textValueSkis);
  v(textNoteHero);
  v(textNoteSkis);
  v(contentHero);
  v(contentSkis);
  v(itemTempHero);
  v(itemTempSkis);
  v(iconHeroSale);
  v(iconSkisSale);
  v(heroChooseShow);
  v(stage);
}

void PageConstructHero::OnEnable() {
  if (Object* s = stage.Get()) s->SetActive(true);
}

void PageConstructHero::OnDisable() {
  if (Object* s = stage.Get()) s->SetActive(false);
}

Handle<Object> PageConstructHero::ModelParent() const { return stage ? stage : Modules::containHeroConstruct; }

void PageConstructHero::RegisterMethods(engine::MethodTable<PageConstructHero>& t) {
  t.Add("CallStart", &PageConstructHero::CallStart);
  t.Add("ChangeAllLanguage", &PageConstructHero::ChangeAllLanguage);
  t.Add("ButtonHeroClick", &PageConstructHero::ButtonHeroClick);
  t.Add("ButtonSkisClick", &PageConstructHero::ButtonSkisClick);
  t.Add("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick);
  t.Add("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick);
  t.Add("ButtonPlayClick", &PageConstructHero::ButtonPlayClick);
  t.Add("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick);
  t.Add("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero);
  t.Add("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis);
}

// ---- Opening ----------------------------------------------------------------------------------

void PageConstructHero::CallStart() {
  // A save edited by hand may name what no template has; the page shows only what exists.
  hero_ownership::Repair();
  CancelInvoke("ResetValueOriginHero");
  CancelInvoke("ResetValueOriginSkis");
  showErrorHero = showErrorSkis = false;
  SetLabels();
  if (const engine::Text* t = textValueHero.Get()) colorOriginButBuyHero = t->GetColor();
  if (const engine::Text* t = textValueSkis.Get()) colorOriginButBuySkis = t->GetColor();
  ShowTotals();
  lang::SetTextFontA(textBestScore.Get(), std::to_string(engine::RoundToInt(Modules::totalScore)));
  codeHeroChoose = Modules::codeHeroUse;
  codeSkisChoose = Modules::codeSkisUse;
  ButtonBuyHeroClick(false);
}

void PageConstructHero::SetLabels() {
  lang::SetLabel(textPlay, AllLanguages::menuPlay);
  lang::SetLabel(textCharactersA, AllLanguages::heroCharacters);
  lang::SetLabel(textCharactersB, AllLanguages::heroCharacters);
  lang::SetLabel(textHoverboardA, AllLanguages::heroHoverboard);
  lang::SetLabel(textHoverboardB, AllLanguages::heroHoverboard);
  lang::SetFontA(textValueHero.Get());
  lang::SetFontA(textValueSkis.Get());
  for (engine::Text* note : {textNoteHero.Get(), textNoteSkis.Get()}) {
    if (!note) continue;
    note->SetFont(lang::FontB());
    note->alignment = RightToLeft() ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
  }
}

void PageConstructHero::ChangeAllLanguage() {
  SetLabels();
  // The descriptions, the price or state texts and the board names of the tiles.
  const bool skis = showingSkis;
  skis ? ButtonBuySkisClick(false) : ButtonBuyHeroClick(false);
}

void PageConstructHero::ShowTotals() {
  lang::SetTextFontA(textKeys.Get(), std::to_string(Modules::totalKey));
  lang::SetTextFontA(textCoins.Get(), std::to_string(Modules::totalCoin));
}

// ---- Tabs and rows ----------------------------------------------------------------------------

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  showingSkis = false;
  if (Object* p = panelBuyHero.Get()) p->SetActive(true);
  if (Object* p = panelBuySkis.Get()) p->SetActive(false);
  ClearRow(contentHero, runLoadListHero);
  LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  showingSkis = true;
  if (Object* p = panelBuyHero.Get()) p->SetActive(false);
  if (Object* p = panelBuySkis.Get()) p->SetActive(true);
  ClearRow(contentSkis, runLoadListSkis);
  LoadSkisChoose();
}

void PageConstructHero::ClearRow(Handle<Object> row, int& progress) {
  if (Object* r = row.Get()) {
    // Destroying takes a tile off the row's list at once: walk a copy.
    std::vector<Handle<Object>> tiles;
    for (Object* tile : r->ChildrenView()) tiles.push_back(tile->Self());
    for (Handle<Object> tile : tiles) engine::Destroy(tile);
  }
  progress = 0;
}

void PageConstructHero::FixedUpdate() {
  // One tile a physics step, so opening a long row never stalls a frame.
  if (runLoadListHero >= 0) {
    if (runLoadListHero < static_cast<int>(Modules::listHeroUse.size())) {
      AddTile(false, runLoadListHero++);
    } else {
      runLoadListHero = -1;
    }
  }
  if (runLoadListSkis >= 0) {
    if (runLoadListSkis < static_cast<int>(Modules::listSkisUse.size())) {
      AddTile(true, runLoadListSkis++);
    } else {
      runLoadListSkis = -1;
    }
  }
}

void PageConstructHero::AddTile(bool skis, int index) {
  const Handle<Object> row = skis ? contentSkis : contentHero;
  const Handle<Object> tileTemplate = skis ? itemTempSkis : itemTempHero;
  const Handle<Object> t = (skis ? Modules::listSkisUse : Modules::listHeroUse)[static_cast<size_t>(index)];
  if (row.IsNull() || tileTemplate.IsNull()) return;
  std::string code;
  float cost = 0;
  engine::SpriteRef sale;
  if (skis) {
    const SkisController* s = SkisOf(t);
    if (!s) return;
    code = s->idSkis;
    cost = s->costSkis;
    sale = s->iconSale;
  } else {
    const HeroController* h = HeroOf(t);
    if (!h) return;
    code = h->idHero;
    cost = h->costHero;
    sale = h->iconSale;
  }
  Handle<Object> tile = engine::Instantiate(tileTemplate, row);
  tile->SetActive(true);
  const int perLine = std::max(1, skis ? tilesPerLineSkis : tilesPerLineHero);
  const engine::Vector2 step = skis ? tileStepSkis : tileStepHero;
  const int column = index % perLine, line = index / perLine;
  const engine::Vector2 at{(static_cast<float>(column) - (static_cast<float>(perLine) - 1) * 0.5f) * step.x,
                           -static_cast<float>(line) * step.y};
  if (auto* rt = tile->GetComponentPtr<engine::RectTransform>()) rt->anchoredPosition = at;
  // The tile's first child is its sale badge.
  if (!tile->ChildrenView().empty()) {
    SetSale(tile->ChildrenView().front()->GetComponentPtr<engine::Image>(), sale);
  }
  const std::vector<std::string>& owned = skis ? Modules::listSkisUnlock : Modules::listHeroUnlock;
  if (Handle<Object> name = Modules::GetChildGameObject(tile, "TextName")) {
    lang::SetTextFontA(name->GetComponentPtr<engine::Text>(), skis ? BoardName(*SkisOf(t)) : t->Name());
  }
  if (Handle<Object> price = Modules::GetChildGameObject(tile, "TextPrice")) {
    const bool has = hero_ownership::Owns(owned, code);
    lang::SetTextFontA(price->GetComponentPtr<engine::Text>(), has ? "\u2714" : std::to_string(PriceOf(cost)));
  }
  if (auto* click = tile->GetComponentPtr<ChangeImageClick>()) {
    click->codeObject = code;
    click->nameMessage = skis ? "ButtonSkisClick" : "ButtonHeroClick";
    click->target = GetObject().Self();
    click->model = MakeThumb(skis, t, at);
    ShowThumb(*tile, skis, at);
    const bool shown = code == (skis ? codeSkisChoose : codeHeroChoose);
    click->SetHighlighted(shown);
    if (shown) (skis ? indexSkisChoose : indexHeroChoose) = index;
  }
}

Handle<Object> PageConstructHero::MakeThumb(bool skis, Handle<Object> t, engine::Vector2 tileAt) {
  Handle<Object> parent = ModelParent();
  Handle<Object> copy = parent ? engine::Instantiate(t, parent) : engine::Instantiate(t);
  // The grid's middle is half a line under the first line; the camera looks along -z, so the
  // screen's right is the world's -x.
  const float k = thumbMetresPerPixel;
  const engine::Vector2 fromMiddle{tileAt.x, tileAt.y + (skis ? tileStepSkis.y : tileStepHero.y) * 0.5f};
  const Vector3 base = skis ? pointShowThumSkis : pointShowThumHero;
  const float scale = skis ? scaleShowThumSkis : scaleShowThumHero;
  // A board floats in the tile's middle; a figure (about 2.1 m tall before scaling) is centred.
  copy->SetPosition(base + Vector3{-fromMiddle.x * k, fromMiddle.y * k - (skis ? 0.0f : 1.05f * scale), 0});
  copy->SetLocalScale({scale, scale, scale});
  // Facing the row's camera, which looks along -z.
  copy->SetEulerAngles(skis ? Vector3{50, -215, -10} : Vector3{0, 0, 0});
  if (auto* body = copy->GetComponentPtr<engine::Body>()) {
    body->useGravity = false;
    body->isKinematic = true;
  }
  if (HeroController* hero = copy->GetComponentPtr<HeroController>()) {
    hero->onlyShowMenu = 1;
    hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
  }
  return copy;
}

void PageConstructHero::ShowThumb(Object& tile, bool skis, engine::Vector2 tileAt) {
  const engine::TextureRef& target = skis ? thumbTargetSkis : thumbTargetHero;
  Handle<Object> model = Modules::GetChildGameObject(tile.Self(), "Model");
  auto* image = model ? model->GetComponentPtr<engine::Image>() : nullptr;
  const auto* rt = tile.GetComponentPtr<engine::RectTransform>();
  if (!target || !image || !rt) return;
  // The picture's middle is the grid's middle, half a line under the first line's tiles.
  const float s = thumbPicturePixels;
  const engine::Vector2 size = rt->sizeDelta * s;
  const float middleX = static_cast<float>(target->Width()) * 0.5f + tileAt.x * s;
  const float middleY =
      static_cast<float>(target->Height()) * 0.5f + (tileAt.y + (skis ? tileStepSkis.y : tileStepHero.y) * 0.5f) * s;
  image->SetSprite(
      engine::Sprite::Create(target, {middleX - size.x / 2, middleY - size.y / 2, size.x, size.y}, {0.5f, 0.5f}));
  image->SetColor({1, 1, 1, 1});
}

void PageConstructHero::TurnThumbs(Handle<Object> row, bool skis) {
  Object* r = row.Get();
  if (!r) return;
  for (Object* tile : r->ChildrenView()) {
    const auto* click = tile->GetComponentPtr<ChangeImageClick>();
    if (!click || !click->Highlighted()) continue;
    if (Object* model = click->model.Get()) {
      model->SetEulerAngles(skis ? Vector3{50, -215 + thumbTurn_, -10} : Vector3{0, thumbTurn_, 0});
    }
  }
}

void PageConstructHero::ResetButtonList(Handle<Object> row, const std::string& code) {
  Object* r = row.Get();
  if (!r) return;
  for (Object* tile : r->ChildrenView()) {
    if (auto* click = tile->GetComponentPtr<ChangeImageClick>()) click->SetHighlighted(click->codeObject == code);
  }
}

// ---- The model on show ------------------------------------------------------------------------

void PageConstructHero::ShowChoiceState(Handle<engine::Text> label, const std::string& code, const std::string& used,
                                        const std::vector<std::string>& owned, float cost, std::string& originText) {
  std::string text = std::to_string(PriceOf(cost));
  if (code == used) {
    text = lang::Entry(AllLanguages::heroSelected);
  } else if (hero_ownership::Owns(owned, code)) {
    text = lang::Entry(AllLanguages::heroUnlocked);
  }
  lang::SetTextFontA(label.Get(), text);
  originText = text;
}

void PageConstructHero::LoadHeroChoose() {
  if (!heroChooseShow.IsNull()) engine::Destroy(heroChooseShow);
  heroChooseShow = {};
  HeroController* templ = FindHero(codeHeroChoose);
  if (!templ) return;
  Handle<Object> parent = ModelParent();
  Handle<Object> copy =
      parent ? engine::Instantiate(templ->GetObject().Self(), parent) : engine::Instantiate(templ->GetObject().Self());
  heroChooseShow = copy;
  copy->SetPosition(pointShowHero);
  copy->SetLocalScale({scaleShowHero, scaleShowHero, scaleShowHero});
  turn_ = 180;
  copy->SetEulerAngles({0, turn_, 0});
  // On show only: no gravity, no run of its own.
  if (auto* body = copy->GetComponentPtr<engine::Body>()) {
    body->useGravity = false;
    body->isKinematic = true;
  }
  Modules::SetLayer(copy, kShowLayer, true);
  if (HeroController* hero = copy->GetComponentPtr<HeroController>()) {
    hero->onlyShowMenu = 1;
    hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
  }
  SetSale(iconHeroSale.Get(), templ->iconSale);
  const auto& notes = AllLanguages::heroInfoHero;
  const std::string& note = templ->noteHero >= 0 && static_cast<size_t>(templ->noteHero) < notes.size()
                                ? lang::Entry(notes[static_cast<size_t>(templ->noteHero)])
                                : templ->GetObject().Name();
  if (engine::Text* t = textNoteHero.Get()) t->SetText(note);
  ShowChoiceState(textValueHero, codeHeroChoose, Modules::codeHeroUse, Modules::listHeroUnlock, templ->costHero,
                  valueOriginButBuyHero);
  const size_t voice = static_cast<size_t>(std::max(0, templ->noteHero));
  if (voice < audioHero.size()) Modules::PlayAudioClipFree(audioHero[voice], false);
}

void PageConstructHero::LoadSkisChoose() {
  Handle<Object> board = FindSkis(codeSkisChoose);
  const SkisController* skis = SkisOf(board);
  if (!skis) return;
  // The board rides under the character last shown; none shown yet: the one in use.
  if (heroChooseShow.IsNull()) {
    const std::string keep = codeHeroChoose;
    codeHeroChoose = FindHero(codeHeroChoose) ? codeHeroChoose : Modules::codeHeroUse;
    LoadHeroChoose();
    codeHeroChoose = keep;
  }
  if (Object* show = heroChooseShow.Get()) {
    show->SetPosition(pointShowSkis);
    show->SetLocalScale({scaleShowSkis, scaleShowSkis, scaleShowSkis});
    turn_ = 180;
    show->SetEulerAngles({20, turn_, 0});
    Modules::RemoveModelUseItem(show->Self(), "Skis");
    if (HeroController* hero = show->GetComponentPtr<HeroController>()) {
      Modules::SetModelUseItem(show->Self(), hero->codeBody, board, "Skis", true);
      hero->CallAniMenu(hero->aniRunSkis, 1.0f, true);
      for (Handle<Object> part : hero->listObjectHide) {
        if (Object* p = part.Get()) p->SetActive(false);
      }
    }
    Modules::SetLayer(show->Self(), kShowLayer, true);
  }
  SetSale(iconSkisSale.Get(), skis->iconSale);
  const auto& notes = AllLanguages::heroInfoHoverboard;
  const std::string& note = skis->noteSkis >= 0 && static_cast<size_t>(skis->noteSkis) < notes.size()
                                ? lang::Entry(notes[static_cast<size_t>(skis->noteSkis)])
                                : skis->idSkis;
  if (engine::Text* t = textNoteSkis.Get()) t->SetText(note);
  ShowChoiceState(textValueSkis, codeSkisChoose, Modules::codeSkisUse, Modules::listSkisUnlock, skis->costSkis,
                  valueOriginButBuySkis);
}

void PageConstructHero::Update() {
  thumbTurn_ = std::fmod(thumbTurn_ + turnSpeed * 1.5f * engine::Time::DeltaTime(), 360.0f);
  showingSkis ? TurnThumbs(contentSkis, true) : TurnThumbs(contentHero, false);
  Object* show = heroChooseShow.Get();
  if (!show) return;
  turn_ = std::fmod(turn_ + turnSpeed * engine::Time::DeltaTime(), 360.0f);
  show->SetEulerAngles({showingSkis ? 20.0f : 0.0f, turn_, 0});
}

// ---- Clicks -----------------------------------------------------------------------------------

void PageConstructHero::ButtonHeroClick(const std::string& code) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!FindHero(code)) return;
  codeHeroChoose = code;
  LoadHeroChoose();
  ResetButtonList(contentHero, code);
}

void PageConstructHero::ButtonSkisClick(const std::string& code) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (FindSkis(code).IsNull()) return;
  codeSkisChoose = code;
  LoadSkisChoose();
  ResetButtonList(contentSkis, code);
}

void PageConstructHero::ButtonCoinHeroClick() { CoinClick(false); }
void PageConstructHero::ButtonCoinSkisClick() { CoinClick(true); }

void PageConstructHero::CoinClick(bool skis) {
  bool& showError = skis ? showErrorSkis : showErrorHero;
  if (showError) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const std::string& code = skis ? codeSkisChoose : codeHeroChoose;
  float cost = 0;
  if (skis) {
    const SkisController* s = SkisOf(FindSkis(code));
    if (!s) return;
    cost = s->costSkis;
  } else {
    const HeroController* h = FindHero(code);
    if (!h) return;
    cost = h->costHero;
  }
  std::vector<std::string>& owned = skis ? Modules::listSkisUnlock : Modules::listHeroUnlock;
  const Handle<engine::Text> label = skis ? textValueSkis : textValueHero;
  std::string& originText = skis ? valueOriginButBuySkis : valueOriginButBuyHero;
  if (hero_ownership::Owns(owned, code)) {
    if (skis) {
      Modules::codeSkisUse = code;
      Modules::SaveSkisHero();
    } else {
      Modules::codeHeroUse = code;
      Modules::SaveBodyHero();
    }
  } else {
    if (engine::GetLogLevel() == engine::LogLevel::Debug) {
      engine::Log("GAME", std::string("characters page: buying ") + (skis ? "board " : "character ") + code,
                  engine::LogLevel::Debug);
    }
    const hero_ownership::BuyResult result =
        skis ? hero_ownership::BuySkis(code, PriceOf(cost)) : hero_ownership::BuyHero(code, PriceOf(cost));
    if (result == hero_ownership::BuyResult::notEnough) {
      showError = true;
      if (engine::Text* t = label.Get()) {
        lang::SetTextFontA(t, lang::Entry(AllLanguages::heroNotEnough));
        t->SetColor(colorError);
      }
      Invoke(skis ? "ResetValueOriginSkis" : "ResetValueOriginHero", kErrorSeconds);
      return;
    }
    ShowTotals();
  }
  lang::SetTextFontA(label.Get(), lang::Entry(AllLanguages::heroSelected));
  originText = lang::Entry(AllLanguages::heroSelected);
  // The next return to the menu builds the game again with this choice.
  Modules::statusGame = StatusGame::over;
  // Tiles show what is owned now.
  if (Object* row = (skis ? contentSkis : contentHero).Get()) {
    for (Object* tile : row->ChildrenView()) {
      auto* click = tile->GetComponentPtr<ChangeImageClick>();
      if (!click || click->codeObject != code) continue;
      if (Handle<Object> price = Modules::GetChildGameObject(tile->Self(), "TextPrice")) {
        lang::SetTextFontA(price->GetComponentPtr<engine::Text>(), "\u2714");
      }
    }
  }
}

void PageConstructHero::ResetValueOriginHero() {
  showErrorHero = false;
  if (engine::Text* t = textValueHero.Get()) {
    t->SetText(valueOriginButBuyHero);
    t->SetColor(colorOriginButBuyHero);
  }
}

void PageConstructHero::ResetValueOriginSkis() {
  showErrorSkis = false;
  if (engine::Text* t = textValueSkis.Get()) {
    t->SetText(valueOriginButBuySkis);
    t->SetColor(colorOriginButBuySkis);
  }
}

// ---- Leaving ----------------------------------------------------------------------------------

void PageConstructHero::ButtonPlayClick() { Leave(true); }
void PageConstructHero::ButtonGoHomeClick() { Leave(false); }

bool PageConstructHero::OnBackKey() {
  ButtonGoHomeClick();
  return true;
}

void PageConstructHero::Leave(bool play) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  CancelInvoke("ResetValueOriginHero");
  CancelInvoke("ResetValueOriginSkis");
  ResetValueOriginHero();
  ResetValueOriginSkis();
  if (!heroChooseShow.IsNull()) engine::Destroy(heroChooseShow);
  heroChooseShow = {};
  Modules::autoTapPlay = play;
  // The menu is built again from the choices: its hero, and the board the hero rides.
  if (PageMainGame* page = MainPage()) page->ResetGame();
}
