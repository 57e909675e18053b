// The shared functions of the global record that work on scene objects: the run reset, model
// attachment to the hero's bones, renderer and layer switches, the "+N" pop-ups, the power-up
// timer panels, the head-start lock and the saved track position.
// The timer panels, the "+N" labels and the worn models are lent by pools (copy_pool.h) kept
// here for the whole process: a run takes and gives them back instead of copying and destroying.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/button_status.h"
#include "game/core/copy_pool.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_objects.h"
#include "game/online/load_list_enemy.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"
#include "game/runner/magnet_controller.h"
#include "game/runner/panel_show_use_item.h"
#include "game/services/recorder.h"
#include "game/track/terrain_controller.h"

using engine::Handle;
using engine::Object;

namespace {

// Pooled children go back to their pools, the others are destroyed. Both leave the parent's list
// at once, so the walk goes from the back and reads the size again each time.
void ReturnChildren(Handle<Object> parent) {
  Object* p = parent.Get();
  if (!p) return;
  const auto& children = p->ChildrenView();
  for (size_t i = children.size(); i-- > 0;) {
    if (i >= children.size()) continue;
    Object* child = children[i];
    if (child->GetComponentPtr<PanelShowUseItem>()) {
      PanelShowUseItem::Retire(*child);
    } else {
      CopyPool::GiveBack(child->Self());
    }
  }
}

// Copies waiting in each pool after a reset: a run rarely shows more at once, and more are made
// when it does.
constexpr int kPanelsPerColumn = 3;
constexpr int kLabelsWaiting = 3;
// Every kind of power-up with a panel at once, and more labels than a run ever shows together.
constexpr int kPanelRoom = 16;
constexpr int kLabelRoom = 8;

CopyPool& PanelPool(bool right) {
  static CopyPool left, rightColumn;
  return right ? rightColumn : left;
}

CopyPool& LabelPool() {
  static CopyPool labels;
  return labels;
}

// One pool per worn template (each sneaker, the magnet, the jetpack, the hoverbike, every board):
// a handful of templates, so a short table. A slot whose template is gone is taken over; with
// every slot in use the copy is made and destroyed as it comes.
constexpr size_t kModelPools = 16;

CopyPool* ModelPool(Handle<Object> itemAdd) {
  static std::array<CopyPool, kModelPools> pools;
  CopyPool* spare = nullptr;
  for (CopyPool& pool : pools) {
    if (pool.Source() == itemAdd) return &pool;
    if (!spare && pool.Source().IsNull()) spare = &pool;
  }
  return spare;
}

}  // namespace

void Modules::PrepareRunCopies() {
  // Room in the containers too: a panel or label joining one must not grow its list in a run.
  if (Object* panels = containMesItems.Get()) panels->ReserveChildren(kPanelRoom);
  if (Object* labels = containEffectAddPoint.Get()) labels->ReserveChildren(kLabelRoom);
  PanelPool(false).Fill(panelShowEatItemsLeft, kPanelsPerColumn, true);
  PanelPool(true).Fill(panelShowEatItemsRight, kPanelsPerColumn, true);
  LabelPool().Fill(panelEffectAddPoint, kLabelsWaiting, true);
  // Worn models wake at their first take: their particles and sounds start with them.
  for (Handle<Object> model : {itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable}) {
    if (!model) continue;
    if (CopyPool* pool = ModelPool(model)) pool->Fill(model, 1);
  }
  if (PageMainGame* page = PageMainGame::Find()) page->PrepareButtonItemBuys();
  // The models of the day's goals wait hidden on every mission item and letter of the pool.
  if (Object* pool = poolTerrains.Get()) ItemInformation::PrepareShownModelsUnder(*pool);
  // What a run switches on or lifts out at once, made room for here: a whole stretch of other
  // pieces drawn (a bonus road's loose tiles, a new scene under the balloon), the pooled pieces'
  // components that never started yet queued for Start, and the coins a magnet pulls, each a
  // scene root while it flies.
  engine::World& world = engine::World::Get();
  world.ReserveStartRoom();
  if (TerrainController* terrain = TerrainController::Find()) {
    const TerrainController::PiecesLoad most = terrain->MostOnShow();
    engine::MeshRenderer::ReserveDrawable(engine::MeshRenderer::Drawable().size() + most.renderers);
    size_t airCoins = 0;
    if (HighItemsController* air = HighItemsController::Find()) airCoins = air->listCoins.size();
    world.ReserveRootRoom(world.RootCount() + most.coins + airCoins);
  }
  // A power-up's timer is a new component at every pickup. Its blocks in the component pool are
  // shared with every other component of that size a run makes, so the room kept is several
  // times the kinds (measured: a quarter of this still ran out on the bonus road with seed 3).
  world.ReserveComponents<PanelShowUseItem>(8 * kTypeItemsCount);
}

namespace {

template <class T>
T* ComponentOfChild(Handle<Object> parent, std::string_view child) {
  Object* p = parent.Get();
  if (!p) return nullptr;
  Handle<Object> c = p->FindChild(child);
  return c ? c->GetComponentPtr<T>() : nullptr;
}

}  // namespace

void Modules::ResetGame() {
  // Boxes dropped with an abandoned run leave the store too (a run's are saved only at its end).
  const bool boxesDropped = totalMysteryBox != 0;
  ResetRunValues();
  if (boxesDropped) SaveMysteryBox();
  ResetMissions();
  ResetChallenge();
  SetActiveIfAny(panelCrackGlass, false);
  if (LoadListEnemy* rivals = LoadListEnemy::Find()) rivals->CallStart();
  for (Handle<Object> panel : {panelHighScoreNow, panelViewEnemy, panelBonus, panelBGEffectBonus, panelTextEffectBonus,
                               panelTextEffectWinLose, parentResultOnline}) {
    SetActiveIfAny(panel, false);
  }
  if (InTutorial()) {
    stepGuide = 0;
    if (Object* guide = panelGameGuide.Get()) {
      for (Handle<Object> child : guide->Children()) child->SetActive(true);
      if (auto* text = ComponentOfChild<engine::Text>(panelGameGuide, "TextGuide")) text->SetText("Swipe left");
      if (Handle<Object> arrow = guide->FindChild("ArrowGuide")) arrow->SetRotation({1, 0, 0, 0});
      if (auto* icon = ComponentOfChild<engine::Image>(panelGameGuide, "IconItemBuy")) icon->SetEnabled(false);
    }
  }
  ReturnChildren(containButtonBuy);
  ReturnChildren(containMesItems);
  PrepareRunCopies();
  if (auto* text = textXPointPlay.Get()) text->SetText("x" + std::to_string(xPointPlayer));
  if (HighItemsController* highItems = HighItemsController::Find()) highItems->ResetAllItems();
  startViewOnline = false;
}

void Modules::SetAllowHoverbike(bool valueSet) {
  if (allowUseHoverbike == valueSet) return;
  allowUseHoverbike = valueSet;
  Object* container = containButtonBuy.Get();
  if (!container) return;
  for (Object* child : container->ChildrenView()) {
    auto* button = child->GetComponentPtr<ButtonItemBuy>();
    if (!button || button->codeItem != "headStart") continue;
    Handle<Object> lock = child->FindChild("IconLock");
    if (!lock) continue;
    if (auto* image = lock->GetComponentPtr<engine::Image>()) image->SetEnabled(!valueSet);
    for (Handle<Object> part : lock->Children()) part->SetActive(!valueSet);
  }
}

Handle<Object> Modules::GetChildGameObject(Handle<Object> obj, std::string_view name) {
  Object* o = obj.Get();
  if (!o) return {};
  for (Object* child : o->ChildrenView()) {
    if (child->Name() == name) return child->Self();
    if (child->ChildCount() > 0) {
      if (Handle<Object> found = GetChildGameObject(child->Self(), name)) return found;
    }
  }
  return {};
}

Handle<Object> Modules::SetModelUseItem(Handle<Object> tran, const std::string& codeBody, Handle<Object> itemAdd,
                                        const std::string& nameItem, bool autoScale) {
  Object* item = itemAdd.Get();
  if (!item || tran.IsNull()) return {};
  auto* setups = item->GetComponentPtr<ItemAddHero>();
  if (!setups) return {};
  auto setup = std::find_if(setups->listSetup.begin(), setups->listSetup.end(),
                            [&](const SetupItemBody& s) { return s.codeBody == codeBody; });
  if (setup == setups->listSetup.end()) return {};
  Handle<Object> bone = GetChildGameObject(tran, setup->nameBoneAdd);
  if (!bone) return {};
  // Copy the setup out: the copy below may move the template's component list.
  SetupItemBody place = *setup;
  Handle<Object> copy;
  if (CopyPool* pool = ModelPool(itemAdd)) {
    // A root first, placed as a new copy would be, so the move onto the bone gives the same scale.
    copy = pool->Take(itemAdd, {});
    copy->SetPosition(bone->Position());
    copy->SetRotation({1, 0, 0, 0});
    // The pull search starts afresh, as on a new model.
    if (auto* magnet = copy->GetComponentPtr<MagnetController>()) {
      if (const auto* fresh = item->GetComponentPtr<MagnetController>()) magnet->oldTime = fresh->oldTime;
    }
  } else {
    copy = engine::Instantiate(itemAdd, bone->Position());
  }
  copy->SetName(nameItem);
  copy->SetParent(bone);
  copy->SetLocalPosition(place.localPoint);
  copy->SetLocalEulerAngles(place.localAngle);
  if (autoScale) copy->SetLocalScale(copy->LocalScale() * place.localScale);
  return copy;
}

void Modules::RemoveModelUseItem(Handle<Object> tran, std::string_view nameItem) {
  if (Handle<Object> found = GetChildGameObject(tran, nameItem)) CopyPool::GiveBack(found);
}

Handle<Object> Modules::HideModelUseItem(Handle<Object> tran, std::string_view nameItem) {
  Handle<Object> found = GetChildGameObject(tran, nameItem);
  if (found) found->SetActive(false);
  return found;
}

void Modules::SetAllRenderer(Handle<Object> tran, const std::vector<std::string>& nameStop, bool status) {
  Object* o = tran.Get();
  if (!o) return;
  if (auto* renderer = o->GetComponentPtr<engine::Renderer>()) renderer->SetEnabled(status);
  for (Object* child : o->ChildrenView()) {
    if (std::find(nameStop.begin(), nameStop.end(), child->Name()) != nameStop.end()) continue;
    SetAllRenderer(child->Self(), nameStop, status);
  }
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, const engine::Vector3& location, Handle<Object> parent,
                                      float timeDestroy) {
  if (panelEffectAddPoint.IsNull()) return;
  Handle<Object> copy = LabelPool().Take(panelEffectAddPoint, parent);
  copy->SetLocalPosition(location);
  copy->SetLocalRotation({1, 0, 0, 0});
  if (Handle<Object> label = GetChildGameObject(copy, "TextXPoint")) {
    if (auto* text = label->GetComponentPtr<engine::Text>()) {
      // "+" and at most eleven characters of a number: within a string's own buffer.
      std::array<char, 16> digits{};
      digits[0] = '+';
      const auto written = std::to_chars(digits.data() + 1, digits.data() + digits.size(), pointAdd);
      text->SetText(std::string(digits.data(), written.ptr));
    }
  }
  if (auto* pooled = copy->GetComponentPtr<PooledCopy>()) pooled->Invoke("GiveBack", timeDestroy);
}

int Modules::ChoosePanelSlot(std::span<const int> usedSlots, bool oddOnly) {
  // A handful of panels at most: a plain search, nothing sorted or copied.
  const int step = oddOnly ? 2 : 1;
  for (int i = oddOnly ? 1 : 0;; i += step) {
    if (std::find(usedSlots.begin(), usedSlots.end(), i) == usedSlots.end()) return i;
  }
}

void Modules::SetPanelShowItem(TypeItems codeItem, const engine::SpriteRef& icon) {
  Object* container = containMesItems.Get();
  if (!container) return;
  // One panel a kind of power-up at most, so the kinds bound the slots in use.
  std::array<int, kTypeItemsCount> used{};
  size_t usedCount = 0;
  for (Object* child : container->ChildrenView()) {
    auto* panel = child->GetComponentPtr<PanelShowUseItem>();
    if (!panel) continue;
    if (panel->codeItemNow == codeItem) {
      if (auto* animator = child->GetComponentPtr<engine::Animator>()) {
        animator->ResetTrigger("TriOpen");
        animator->ResetTrigger("TriClose");
        animator->SetTrigger("TriOpen");
      }
      // Restarting also calls off a close already under way.
      panel->ResetTime(GetTimeItemUse(codeItem));
      return;
    }
    if (usedCount < used.size()) used[usedCount++] = panel->numberSlot;
  }
  // The left column holds the buy buttons while the player owns any of those items.
  bool oddOnly = totalHeadStart > 0 || totalScoreBooster > 0;
  int slot = ChoosePanelSlot(std::span<const int>(used.data(), usedCount), oddOnly);
  bool right = slot % 2 == 1;
  Handle<Object> source = right ? panelShowEatItemsRight : panelShowEatItemsLeft;
  if (source.IsNull()) return;
  engine::Vector3 place(right ? 250.0f : -490.0f, static_cast<float>(slot / 2) * 60.0f, 0.0f);
  Handle<Object> copy = PanelPool(right).Take(source, containMesItems);
  copy->SetLocalPosition(place);
  copy->SetLocalRotation({1, 0, 0, 0});
  // The body falls from where the panel shows; a used copy's rectangle is still where it landed.
  if (auto* rect = copy->GetComponentPtr<engine::RectTransform>()) rect->SetLocalPosition({place.x, place.y});

  // A new timer each time (the pool reuses the panel, not its count): it starts and steps exactly
  // as the timer of a new copy, after everything made before it.
  auto* panel = copy->AddComponent<PanelShowUseItem>();
  panel->numberSlot = slot;
  panel->codeItemNow = codeItem;
  // The panel draws its duration from this range when it starts.
  panel->timeUseItem = GetTimeItemUse(codeItem);
  if (auto* image = ComponentOfChild<engine::Image>(copy, "Icon")) image->SetSprite(icon);
  if (auto* bar = ComponentOfChild<engine::Image>(copy, "RunTime")) bar->SetFillAmount(1);
  if (auto* number = ComponentOfChild<engine::Text>(copy, "Number")) {
    number->SetText(codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : std::string());
  }
  if (auto* animator = copy->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
}

void Modules::UpdateIndexRunTerrain() {
  // The track generator lives on the main camera; the code list the menu will replay is the one
  // it leaves after reporting the position.
  auto* terrain = TerrainController::Find();
  if (!terrain) {
    engine::Log("GAME", "UpdateIndexRunTerrain: no track generator in this scene; nothing saved",
                engine::LogLevel::Debug);
    return;
  }
  const engine::Vector4 position = terrain->GetPointRunTerrain();
  SaveRunTerrainPosition(position, terrain->listCodeTerrain);
}

void Modules::SaveRunTerrainPosition(const engine::Vector4& position, const std::string& codes) {
  int index = engine::RoundToInt(position.y);
  if (index < 0) return;
  indexTypeTerrain = engine::RoundToInt(position.x);
  indexRunTerrain = index;
  pointRunTerrain = position.z;
  pointHeroTerrain = position.w;
  listCodeTerrain = codes;
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

void Modules::SetLayer(Handle<Object> parent, std::string_view layerName, bool includeChildren) {
  Object* o = parent.Get();
  if (!o) return;
  int layer = engine::NameToLayer(layerName);
  if (layer < 0) {
    engine::Log("GAME", "SetLayer: no layer named \"" + std::string(layerName) + "\"", engine::LogLevel::Warn);
    return;
  }
  o->SetLayer(layer);
  if (!includeChildren) return;
  for (Object* child : o->ChildrenView()) SetLayer(child->Self(), layerName, true);
}

void Modules::SetStatusButShareVideo(Handle<Object> objButton) {
  Object* o = objButton.Get();
  if (!o) return;
  auto* status = o->GetComponentPtr<ButtonStatus>();
  if (!status) return;
  if (Recorder::Instance && Recorder::Instance->isAvailableVideo) {
    status->Enable();
  } else {
    status->Disable();
  }
}
