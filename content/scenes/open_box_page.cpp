// The mystery-box page's wiring (see open_box_page.h).
#include "content/scenes/open_box_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/characters/character_kit.h"
#include "content/ui/open_box_view.h"
#include "content/ui/view_kit.h"
#include "content/world/city_kit.h"
#include "content/world/obstacle_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/progression/item_bonus_information.h"
#include "game/progression/page_open_mystery_box.h"

namespace content {

using engine::Handle;
using engine::Object;
using engine::Vector2;
using engine::Vector3;
using view::BindMethod;

namespace {

struct PrizeEntry {
  const char* name;
  int codeItem;
  // What a box may hold: a coin package is hundreds of coins, the rest a few.
  Vector2 valueItem;
};

// clang-format off
constexpr PrizeEntry kPrizes[] = {
    {"ItemBonusCoin",         0, {100, 1500}},
    {"ItemBonusKey",          1, {1, 3}},
    {"ItemBonusHoverboard",   2, {1, 3}},
    {"ItemBonusHeadStart",    3, {1, 2}},
    {"ItemBonusScoreBooster", 4, {1, 2}},
};
// clang-format on

// The prize's root carries its information; its meshes hang under "Model", each turning on the
// spot (a group turning about one axis would sweep the coins through each other), tilted where a
// flat model would show only its edge.
Handle<Object> PrizeTemplate(const PrizeEntry& e) {
  Handle<Object> root = engine::World::Get().CreateTemplate(e.name);
  auto* info = root->AddComponent<ItemBonusInformation>();
  info->codeItem = e.codeItem;
  info->indexInfo = e.codeItem;
  info->valueItem = e.valueItem;
  Handle<Object> model = engine::CreateObject("Model", root);
  auto part = [&](const char* name, engine::MeshRef mesh, engine::MaterialRef material, Vector3 at, Vector3 angles,
                  float scale) {
    Handle<Object> o = engine::CreateObject(name, model);
    o->SetLocalPosition(at);
    o->SetLocalEulerAngles(angles);
    o->SetLocalScale({scale, scale, scale});
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    o->AddComponent<SpinModel>()->degreesPerSecond = 75;
  };
  switch (e.codeItem) {
    case 0:  // a small stack of coins
      part("Coin0", CoinMesh(), Materials().coin, {-0.95f, -0.35f, 0.6f}, {0, 60, 0}, 1.0f);
      part("Coin1", CoinMesh(), Materials().coin, {0.95f, -0.35f, 0.6f}, {0, -60, 0}, 1.0f);
      part("Coin2", CoinMesh(), Materials().coin, {0, 0.25f, -0.3f}, {0, 0, 0}, 1.7f);
      break;
    case 1: part("Key", ItemMesh(TypeItems::key), KitMaterials().world, {0, 0.1f, 0}, {0, 0, 0}, 2.2f); break;
    case 2: {
      // The red Splitex G Force: it stands out on the page's blue, where the first board would not.
      const std::vector<BoardTemplate>& boards = BuildBoardTemplates();
      const BoardTemplate& board = boards[std::min<size_t>(2, boards.size() - 1)];
      part("Board", board.mesh, board.material, {0, 0.1f, 0}, {-62, 0, 0}, 1.6f);
      break;
    }
    case 3:
      part("HeadStart", ItemMesh(TypeItems::headStart), KitMaterials().world, {0, 0.1f, 0}, {0, 0, 0}, 2.2f);
      break;
    default:
      part("ScoreBooster", ItemMesh(TypeItems::scoreBooster), KitMaterials().world, {0, 0.1f, 0}, {0, 0, 0}, 2.2f);
      break;
  }
  return root;
}

}  // namespace

Handle<Object> BuildOpenBoxPage(int language) {
  OpenBoxView v = BuildOpenBoxView(language);
  auto* page = v.mainCamera->AddComponent<PageOpenMysteryBox>();
  page->stage = v.stage;
  page->containItemBonus = v.itemBonus;
  page->containMysteryBox = v.pointBox;
  page->containEffectAura = v.auraParent;
  page->containEffectExplosion = v.explosionParent;
  page->mysteryBox = v.mysteryBox;
  page->effectAura = v.effectAura;
  page->effectExplosion = v.effectExplosion;
  page->textKey = v.textKey;
  page->textCoin = v.textCoin;
  page->textBox = v.textBox;
  page->textStatus = v.textStatus;
  page->textTitleItem = v.textTitleItem;
  page->textNoteItem = v.textNoteItem;
  engine::World& world = engine::World::Get();
  for (const PrizeEntry& e : kPrizes) {
    page->listItemBonus.push_back(PrizeTemplate(e));
    world.ReserveCopyRoom(page->listItemBonus.back());
  }
  // The page copies these at every box: the first box's copies find their room made while the
  // scene loads (the page comes after a run, never during one).
  world.ReserveCopyRoom(v.mysteryBox);
  world.ReserveCopyRoom(v.effectAura);
  world.ReserveCopyRoom(v.effectExplosion, 2);
  BindMethod(v.tapScene, page, "TapScene");
  return v.root;
}

}  // namespace content
