// Starting an item when its piece is laid, its step, and the near reveal of waiting coins.
#include "game/runner/item_information.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/move_to_magnet.h"

namespace {

// Decides at each lay whether an item takes part in the run, then drives it until it falls behind.
// CallStart runs its checks in turn, hides the item at the first that fails, and sets startNow
// only when all have passed; FixedUpdate does nothing without that flag. Coins and air items start
// with checkShowItems set, and FixedUpdate keeps calling UpdateShowItems until the reveal clears
// it. ResetItem stops the step again, for instance when MoveToMagnet hands a pulled coin back.
bool IsFlying() { return Modules::useRocket || Modules::useCable || Modules::useJumper; }

}  // namespace

void ItemInformation::CallStart() {
  engine::Object& self = GetObject();
  if (Modules::InTutorial() || !MayStartOnTrack(self.Position().z)) {
    self.SetActive(false);
    return;
  }
  if ((Modules::useRocket || Modules::useCable) && !heightItem) {
    self.SetActive(false);
    return;
  }
  if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
      (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
    self.SetActive(false);
    return;
  }
  if (engine::RandomRange(0, 100) >= percentShow) {
    StartAlternative(objectOther);
    self.SetActive(false);
    return;
  }
  if (typeItem == TypeItems::coin || heightItem) {
    for (engine::Object* child : self.ChildrenView()) child->SetActive(false);
    checkShowItems = true;
  } else if (typeItem == TypeItems::challenge) {
    const size_t n = Modules::listTextColect.size();
    if (n >= Modules::listTextRequire.size()) {
      self.SetActive(false);
      return;
    }
    valueText = Modules::listTextRequire[n];
    indexText = static_cast<int>(n);
    const ListChallengeClass* entry = nullptr;
    for (const ListChallengeClass& c : Modules::listChallenge) {
      if (c.value == valueText) {
        entry = &c;
        break;
      }
    }
    // A letter the game has no model for (bad server data) stays hidden.
    if (!entry || entry->model.IsNull()) {
      self.SetActive(false);
      return;
    }
    ShowModel(entry->model);
  } else if (typeItem == TypeItems::missions) {
    const int index = Modules::indexItemMissions;
    if (index < 0 || index >= static_cast<int>(Modules::listMissions.size()) ||
        Modules::listMissions[static_cast<size_t>(index)].model.IsNull()) {
      self.SetActive(false);
      return;
    }
    ShowModel(Modules::listMissions[static_cast<size_t>(index)].model);
  }
  startNow = true;
}

engine::Handle<engine::Object> ItemInformation::CopyOf(engine::Handle<engine::Object> model) {
  for (size_t i = 0; i < listShownSources.size(); ++i) {
    if (listShownSources[i] == model && listShownModels[i]) return listShownModels[i];
  }
  engine::Handle<engine::Object> copy = engine::Instantiate(model, GetObject().Self());
  if (engine::Object* c = copy.Get()) {
    c->SetLocalPosition({0, 0, 0});
    c->SetActive(false);
  }
  for (size_t i = 0; i < listShownSources.size(); ++i) {
    if (listShownSources[i] == model) {  // its copy was lost: the new one takes its place
      listShownModels[i] = copy;
      return copy;
    }
  }
  listShownSources.push_back(model);
  listShownModels.push_back(copy);
  return copy;
}

void ItemInformation::ShowModel(engine::Handle<engine::Object> model) {
  engine::Handle<engine::Object> copy = CopyOf(model);
  if (meshShow != copy) {
    if (engine::Object* old = meshShow.Get()) old->SetActive(false);
  }
  meshShow = copy;
  if (engine::Object* m = meshShow.Get()) m->SetActive(true);
}

void ItemInformation::PrepareShownModels() {
  if (typeItem == TypeItems::missions) {
    for (const ListMissionsClass& kind : Modules::listMissions) {
      if (kind.model) CopyOf(kind.model);
    }
  } else if (typeItem == TypeItems::challenge) {
    for (const ListChallengeClass& letter : Modules::listChallenge) {
      if (letter.model) CopyOf(letter.model);
    }
  }
}

void ItemInformation::PrepareShownModelsUnder(engine::Object& root) {
  if (auto* item = root.GetComponentPtr<ItemInformation>()) {
    if (item->typeItem == TypeItems::missions || item->typeItem == TypeItems::challenge) {
      // Its children are its own copies: nothing further down is an item.
      item->PrepareShownModels();
      return;
    }
  }
  for (engine::Object* child : root.ChildrenView()) PrepareShownModelsUnder(*child);
}

void ItemInformation::ResetItem() {
  startNow = false;
  if (engine::Object* m = meshShow.Get()) m->SetLocalEulerAngles({0, 0, 0});
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (engine::Object* m = meshShow.Get(); m && m->ActiveInHierarchy()) {
    m->Rotate({0, speedRotate * engine::Time::FixedDeltaTime(), 0});
  }
  engine::Object& self = GetObject();
  if (Modules::statusGame == StatusGame::play && self.Position().z <= -Modules::rangeHireBack) {
    self.SetActive(false);
    return;
  }
  if (typeItem == TypeItems::coin || heightItem) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
  if (!checkShowItems) return;
  // Air items wait for any kind of flight, while ground coins wait only during rocket or cable and
  // still appear during a jumper flight.
  if (heightItem ? !IsFlying() : (Modules::useRocket || Modules::useCable)) return;
  engine::Object& self = GetObject();
  if (MoveToMagnet::IsPulled(self)) return;
  const float z = self.Position().z;
  engine::Object* hero = Modules::mainCharacter.Get();
  const float heroZ = hero ? hero->Position().z : 0.0f;
  if (z > Modules::rangeShowCoin || z <= heroZ) return;
  // A reducedEffect above 1 drops just the sparkle; the coin is revealed either way.
  if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play) {
    if (HighItemsController* effects = HighItemsController::Find()) effects->PlayEffectCoin(self.Self());
  }
  for (engine::Object* child : self.ChildrenView()) child->SetActive(true);
  checkShowItems = false;
}
