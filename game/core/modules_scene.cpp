// The shared functions of the global record that work on scene objects: the run reset, model
// attachment to the hero's bones, renderer and layer switches, the "+N" pop-ups, the power-up
// timer panels, the head-start lock and the saved track position.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/button_status.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/panel_show_use_item.h"
#include "game/track/terrain_controller.h"

using engine::Handle;
using engine::Object;

namespace {

void SetActiveIfAny(Handle<Object> object, bool active) {
  if (Object* o = object.Get()) o->SetActive(active);
}

void DestroyChildren(Handle<Object> parent) {
  Object* p = parent.Get();
  if (!p) return;
  for (Handle<Object> child : p->Children()) engine::Destroy(child);
}

template <class T>
T* ComponentOfChild(Handle<Object> parent, std::string_view child) {
  Object* p = parent.Get();
  if (!p) return nullptr;
  Handle<Object> c = p->FindChild(child);
  return c ? c->GetComponentPtr<T>() : nullptr;
}

}  // namespace

void Modules::ResetGame() {
  ResetRunValues();
  // The day's mission and challenge progress is re-read by the missions code when it lands;
  // the rivals loader on listResources likewise (see the issue notes).
  SetActiveIfAny(panelCrackGlass, false);
  for (Handle<Object> panel : {panelHighScoreNow, panelViewEnemy, panelBonus, panelBGEffectBonus,
                                panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline}) {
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
  DestroyChildren(containButtonBuy);
  DestroyChildren(containMesItems);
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
  Handle<Object> copy = engine::Instantiate(itemAdd, bone->Position());
  copy->SetName(nameItem);
  copy->SetParent(bone);
  copy->SetLocalPosition(place.localPoint);
  copy->SetLocalEulerAngles(place.localAngle);
  if (autoScale) copy->SetLocalScale(copy->LocalScale() * place.localScale);
  return copy;
}

void Modules::RemoveModelUseItem(Handle<Object> tran, std::string_view nameItem) {
  if (Handle<Object> found = GetChildGameObject(tran, nameItem)) engine::Destroy(found);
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
  Handle<Object> copy = engine::Instantiate(panelEffectAddPoint, location);
  copy->SetParent(parent, false);
  if (Handle<Object> label = GetChildGameObject(copy, "TextXPoint")) {
    if (auto* text = label->GetComponentPtr<engine::Text>()) text->SetText("+" + std::to_string(pointAdd));
  }
  engine::Destroy(copy, timeDestroy);
}

int Modules::ChoosePanelSlot(std::vector<int> usedSlots, bool oddOnly) {
  int first = oddOnly ? 1 : 0;
  if (usedSlots.empty()) return first;
  std::sort(usedSlots.begin(), usedSlots.end());
  int last = usedSlots.back() + 2;
  for (int i = 0; i <= last; ++i) {
    if (oddOnly && i % 2 == 0) continue;
    if (!std::binary_search(usedSlots.begin(), usedSlots.end(), i)) return i;
  }
  return last + (oddOnly && last % 2 == 0 ? 1 : 0);
}

void Modules::SetPanelShowItem(TypeItems codeItem, const engine::SpriteRef& icon) {
  Object* container = containMesItems.Get();
  if (!container) return;
  std::vector<int> used;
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
    used.push_back(panel->numberSlot);
  }
  // The left column holds the buy buttons while the player owns any of those items.
  bool oddOnly = totalHeadStart > 0 || totalScoreBooster > 0;
  int slot = ChoosePanelSlot(std::move(used), oddOnly);
  bool right = slot % 2 == 1;
  Handle<Object> source = right ? panelShowEatItemsRight : panelShowEatItemsLeft;
  if (source.IsNull()) return;
  engine::Vector3 place(right ? 250.0f : -490.0f, static_cast<float>(slot / 2) * 60.0f, 0.0f);
  Handle<Object> copy = engine::Instantiate(source, place);
  copy->SetParent(containMesItems, false);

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
  Handle<Object> camera = engine::MainCamera();
  auto* terrain = camera ? camera->GetComponentPtr<TerrainController>() : nullptr;
  if (!terrain) {
    engine::Log("GAME", "UpdateIndexRunTerrain: no track generator in this scene; nothing saved", engine::LogLevel::Debug);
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
  // Without a recording service there is never a video to share.
  Object* o = objButton.Get();
  if (!o) return;
  if (auto* status = o->GetComponentPtr<ButtonStatus>()) status->Disable();
}
