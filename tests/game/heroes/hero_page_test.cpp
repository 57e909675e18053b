// The characters page in the running game: the rows and what each tile says, the model on show,
// buying with and without coins, choosing what is owned, the saved values, leaving by the home
// button and the back key, and the next menu built with the choice.
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "game/core/save_load_data.h"
#include "game/progression/skis_controller.h"
#include "game/runner/hero_controller.h"
#include "game/ui/all_languages.h"
#include "hero_page_fixture.h"

namespace vxheroes {
namespace {

using engine::Handle;
using engine::Object;

std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }

TEST_F(HeroPageTest, OpeningShowsEveryCharacterWithItsPriceAndTheOneInUse) {
  PageConstructHero& page = Open();
  EXPECT_TRUE(Modules::containHeroConstruct->ActiveSelf());
  EXPECT_FALSE(Modules::containMainGame->ActiveSelf());
  const std::vector<ChangeImageClick*> tiles = Tiles(page.contentHero);
  ASSERT_EQ(tiles.size(), 7u);
  ASSERT_EQ(Modules::listHeroUse.size(), 7u);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const auto* hero = Modules::listHeroUse[i]->GetComponentPtr<HeroController>();
    EXPECT_EQ(tiles[i]->codeObject, hero->idHero);
    EXPECT_EQ(ChildText(*tiles[i], "TextName"), Modules::listHeroUse[i]->Name());
    const std::string price = i == 0 ? "\u2714" : std::to_string(static_cast<int>(hero->costHero));
    EXPECT_EQ(ChildText(*tiles[i], "TextPrice"), price) << hero->idHero;
    EXPECT_EQ(tiles[i]->Highlighted(), i == 0) << hero->idHero;
  }
  EXPECT_EQ(ChildText(*tiles[1], "TextPrice"), "8000");
  EXPECT_EQ(ChildText(*tiles[6], "TextPrice"), "30000");
  EXPECT_EQ(TextOf(page.textValueHero), "SELECTED");
  EXPECT_NE(TextOf(page.textNoteHero).find("Max"), std::string::npos);
  // Each character's own description and price.
  tiles[3]->Click();
  EXPECT_NE(TextOf(page.textNoteHero).find("Akio"), std::string::npos) << TextOf(page.textNoteHero);
  EXPECT_EQ(TextOf(page.textValueHero), "15000");
  tiles[0]->Click();
  // The model on show is the one in use, on the hero layer, turning.
  Object* show = page.heroChooseShow.Get();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->GetComponentPtr<HeroController>()->idHero, "001");
  EXPECT_EQ(show->Layer(), engine::NameToLayer("RNX-Hero"));
  const engine::Quaternion before = show->Rotation();
  vxtest::Frames(10);
  EXPECT_NE(show->Rotation(), before);
  EXPECT_NEAR(show->Position().y, page.pointShowHero.y, 1e-3) << "no gravity on show";
}

TEST_F(HeroPageTest, RowsAreBuiltOneTileAPhysicsStep) {
  Main()->ButtonHeroClick();
  PageConstructHero& page = *Page();
  EXPECT_EQ(Tiles(page.contentHero).size(), 0u);
  vxtest::Steps(3);
  EXPECT_EQ(Tiles(page.contentHero).size(), 3u);
  vxtest::Steps(10);
  EXPECT_EQ(Tiles(page.contentHero).size(), 7u);
  page.ButtonBuySkisClick(true);
  vxtest::Steps(12);
  EXPECT_FALSE(page.panelBuyHero->ActiveSelf());
  EXPECT_TRUE(page.panelBuySkis->ActiveSelf());
  const std::vector<ChangeImageClick*> boards = Tiles(page.contentSkis);
  ASSERT_EQ(boards.size(), 10u);
  EXPECT_EQ(ChildText(*boards[0], "TextName"), "Tourister 2000");
  EXPECT_EQ(ChildText(*boards[1], "TextPrice"), "6000");
  // The figure rides the board on show.
  ASSERT_TRUE(page.heroChooseShow);
  EXPECT_TRUE(Modules::GetChildGameObject(page.heroChooseShow, "Skis"));
  // Back and forth: each row is built afresh, never on top of its old tiles.
  page.ButtonBuyHeroClick(true);
  page.ButtonBuySkisClick(true);
  page.ButtonBuyHeroClick(true);
  vxtest::Steps(12);
  EXPECT_EQ(Tiles(page.contentHero).size(), 7u);
  EXPECT_EQ(Tiles(page.contentSkis).size(), 10u);
}

struct Purchase {
  const char* what;
  bool board;
  const char* code;
  int coins;
  bool bought;
  int coinsAfter;
};
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.what; }

class HeroPagePurchase : public HeroPageTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(HeroPagePurchase, PaysOnceOrChangesNothing) {
  const Purchase& p = GetParam();
  Modules::totalCoin = p.coins;
  PageConstructHero& page = Open();
  if (p.board) {
    page.ButtonBuySkisClick(false);
    vxtest::Steps(12);
  }
  const Handle<Object> row = p.board ? page.contentSkis : page.contentHero;
  ChangeImageClick* tile = Tile(row, p.code);
  ASSERT_NE(tile, nullptr);
  tile->Click();
  EXPECT_TRUE(tile->Highlighted());
  EXPECT_FALSE(Tile(row, "001")->Highlighted());
  const Handle<engine::Text> value = p.board ? page.textValueSkis : page.textValueHero;
  const std::string price = TextOf(value);
  p.board ? page.ButtonCoinSkisClick() : page.ButtonCoinHeroClick();
  const std::vector<std::string>& owned = p.board ? Modules::listSkisUnlock : Modules::listHeroUnlock;
  const std::string& used = p.board ? Modules::codeSkisUse : Modules::codeHeroUse;
  EXPECT_EQ(Modules::totalCoin, p.coinsAfter);
  if (p.bought) {
    EXPECT_EQ(Saved("SaveCoin"), std::to_string(p.coinsAfter));
    EXPECT_EQ(owned, (std::vector<std::string>{"001", p.code}));
    EXPECT_EQ(used, p.code);
    EXPECT_EQ(Saved(p.board ? "SaveSkisUnlock" : "SaveHeroUnlock"), std::string("001;") + p.code);
    EXPECT_EQ(Saved(p.board ? "SaveSkisHero" : "SaveBodyHero"), p.code);
    EXPECT_EQ(TextOf(value), "SELECTED");
    EXPECT_EQ(ChildText(*tile, "TextPrice"), "\u2714");
    EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the next menu is built again";
    // Pressed again: already owned and chosen, nothing more paid.
    p.board ? page.ButtonCoinSkisClick() : page.ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, p.coinsAfter);
  } else {
    EXPECT_EQ(owned, std::vector<std::string>{"001"});
    EXPECT_EQ(used, "001");
    EXPECT_EQ(Saved(p.board ? "SaveSkisUnlock" : "SaveHeroUnlock"), "") << "nothing saved";
    EXPECT_EQ(TextOf(value), "NOT ENOUGH");
    EXPECT_EQ(value->GetColor(), page.colorError);
    // More presses while the warning shows do nothing, coins given meanwhile or not.
    Modules::totalCoin = 1000000;
    p.board ? page.ButtonCoinSkisClick() : page.ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 1000000);
    EXPECT_EQ(owned, std::vector<std::string>{"001"});
    // A second later the price is back.
    vxtest::Seconds(1.1);
    EXPECT_EQ(TextOf(value), price);
    EXPECT_EQ(value->GetColor(), (p.board ? page.colorOriginButBuySkis : page.colorOriginButBuyHero));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HeroPagePurchase, ::testing::Values(
    Purchase{"character_exact_price", false, "002", 8000, true, 0},
    Purchase{"character_with_change", false, "003", 12345, true, 345},
    Purchase{"character_one_coin_short", false, "002", 7999, false, 7999},
    Purchase{"board_exact_price", true, "002", 6000, true, 0},
    Purchase{"board_short", true, "010", 24999, false, 24999}));
// clang-format on

TEST_F(HeroPageTest, EachTileHasItsSmallModelLitAndTurningOnlyWhenHighlighted) {
  PageConstructHero& page = Open();
  const std::vector<ChangeImageClick*> tiles = Tiles(page.contentHero);
  ASSERT_EQ(tiles.size(), 7u);
  std::vector<Handle<Object>> models;
  for (ChangeImageClick* tile : tiles) {
    ASSERT_TRUE(tile->model);
    EXPECT_EQ(tile->model->GetComponentPtr<HeroController>()->idHero, tile->codeObject);
    EXPECT_EQ(tile->model->Layer(), engine::NameToLayer(tile->Highlighted() ? "Default" : "RNX-Night"));
    models.push_back(tile->model);
  }
  const engine::Quaternion lit = tiles[0]->model->Rotation(), still = tiles[1]->model->Rotation();
  vxtest::Frames(10);
  EXPECT_NE(tiles[0]->model->Rotation(), lit);
  EXPECT_EQ(tiles[1]->model->Rotation(), still);
  tiles[1]->Click();
  EXPECT_EQ(tiles[1]->model->Layer(), engine::NameToLayer("Default"));
  EXPECT_EQ(tiles[0]->model->Layer(), engine::NameToLayer("RNX-Night"));
  // A row built again takes its old models with its old tiles.
  page.ButtonBuyHeroClick(false);
  vxtest::Steps(12);
  for (Handle<Object> m : models) EXPECT_FALSE(m.Get());
}

TEST_F(HeroPageTest, ASaleBadgeShowsOnItsTileAndWithItsModelOnly) {
  engine::SpriteRef sale = engine::Sprite::Create(engine::Picture::Create(8, 8), {0, 0, 8, 8}, {0.5f, 0.5f});
  Modules::listHeroUse[2]->GetComponentPtr<HeroController>()->iconSale = sale;
  PageConstructHero& page = Open();
  auto badgeAlpha = [](const ChangeImageClick& tile) {
    return tile.GetObject().ChildrenView().front()->GetComponentPtr<engine::Image>()->GetColor().a;
  };
  EXPECT_EQ(badgeAlpha(*Tile(page.contentHero, "003")), 1.0f);
  EXPECT_EQ(badgeAlpha(*Tile(page.contentHero, "002")), 0.0f);
  EXPECT_EQ(page.iconHeroSale->GetColor().a, 0.0f);
  Tile(page.contentHero, "003")->Click();
  EXPECT_EQ(page.iconHeroSale->GetColor().a, 1.0f);
  EXPECT_EQ(page.iconHeroSale->GetSprite(), sale);
  Tile(page.contentHero, "004")->Click();
  EXPECT_EQ(page.iconHeroSale->GetColor().a, 0.0f);
}

TEST_F(HeroPageTest, ALanguageChangeRedrawsThePageAndKeepsWhatIsOnShow) {
  PageConstructHero& page = Open();
  Tile(page.contentHero, "004")->Click();
  Modules::indexLanguage = 7;  // Japanese
  page.ChangeAllLanguage();
  vxtest::Steps(12);
  EXPECT_EQ(page.codeHeroChoose, "004");
  EXPECT_EQ(page.heroChooseShow->GetComponentPtr<HeroController>()->idHero, "004");
  EXPECT_EQ(TextOf(page.textNoteHero), AllLanguages::heroInfoHero[3][7]);
  EXPECT_EQ(TextOf(page.textPlay), AllLanguages::menuPlay[7]);
  EXPECT_TRUE(Tile(page.contentHero, "004")->Highlighted());
  EXPECT_EQ(Tiles(page.contentHero).size(), 7u);
}

TEST_F(HeroPageTest, AnOwnedCharacterIsChosenWithoutPaying) {
  Modules::listHeroUnlock = {"001", "004"};
  Modules::totalCoin = 50;
  PageConstructHero& page = Open();
  Tile(page.contentHero, "004")->Click();
  EXPECT_EQ(TextOf(page.textValueHero), "UNLOCKED");
  page.ButtonCoinHeroClick();
  EXPECT_EQ(Modules::codeHeroUse, "004");
  EXPECT_EQ(Saved("SaveBodyHero"), "004");
  EXPECT_EQ(Modules::totalCoin, 50);
  EXPECT_EQ(TextOf(page.textValueHero), "SELECTED");
}

TEST_F(HeroPageTest, TheBackKeyAndHomeReturnToAMenuBuiltWithTheChoice) {
  Modules::totalCoin = 40000;
  PageConstructHero& page = Open();
  Tile(page.contentHero, "005")->Click();
  page.ButtonCoinHeroClick();
  page.ButtonBuySkisClick(false);
  vxtest::Steps(12);
  Tile(page.contentSkis, "003")->Click();
  page.ButtonCoinSkisClick();
  ASSERT_EQ(Modules::codeSkisUse, "003");
  ASSERT_TRUE(engine::Ui::DeliverBackKey());
  vxtest::Frames(2);
  EXPECT_FALSE(Modules::containHeroConstruct->ActiveSelf());
  EXPECT_TRUE(Modules::containMainGame->ActiveSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FALSE(page.heroChooseShow) << "the model on show goes with the page";
  Object* hero = Modules::mainCharacter.Get();
  ASSERT_NE(hero, nullptr);
  const auto* controller = hero->GetComponentPtr<HeroController>();
  EXPECT_EQ(controller->idHero, "005");
  ASSERT_TRUE(controller->mySkis);
  EXPECT_EQ(controller->mySkis->GetComponentPtr<SkisController>()->idSkis, "003");
  // Opened again and left by the home button: the same menu.
  Open().ButtonGoHomeClick();
  vxtest::Frames(2);
  EXPECT_TRUE(Modules::containMainGame->ActiveSelf());
  EXPECT_EQ(Modules::mainCharacter->GetComponentPtr<HeroController>()->idHero, "005");
}

TEST_F(HeroPageTest, AnEditedSaveShowsOnlyWhatExistsAndBuyingStillWorks) {
  Modules::listHeroUnlock = {"zzz", "003", "003", ""};
  Modules::codeHeroUse = "999";
  Modules::listSkisUnlock = {"042"};
  Modules::codeSkisUse = "042";
  Modules::totalCoin = 8000;
  PageConstructHero& page = Open();
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::codeSkisUse, "001");
  ASSERT_EQ(Tiles(page.contentHero).size(), 7u);
  EXPECT_TRUE(Tile(page.contentHero, "001")->Highlighted());
  EXPECT_EQ(ChildText(*Tile(page.contentHero, "003"), "TextPrice"), "\u2714");
  // A tile click with a code no template has is ignored.
  page.ButtonHeroClick("999");
  EXPECT_EQ(page.codeHeroChoose, "001");
  Tile(page.contentHero, "002")->Click();
  page.ButtonCoinHeroClick();
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003", "002"}));
  EXPECT_EQ(Saved("SaveHeroUnlock"), "001;003;002");
  EXPECT_EQ(Modules::totalCoin, 0);
}

}  // namespace
}  // namespace vxheroes
