// The air trail laid while the hero flies, and the pooled pickup effects.
#include "game/runner/high_items_controller.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"
#include "game/runner/item_information.h"
#include "game/runner/move_to_magnet.h"
#include "game/track/terrain_controller.h"
#include "game/ui/play_particle.h"

namespace {

constexpr float kLaneWidth = 5.0f;

bool IsFlying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

// Free for a new lay: hidden, or carried off with a piece the track has already recycled.
bool IsFree(const engine::Object& o) { return !o.ActiveInHierarchy(); }

// The farthest piece on show ahead, which the track will carry towards the hero longest.
engine::Handle<engine::Object> LastPieceOnShow() {
  auto* terrain = TerrainController::Find();
  if (!terrain) return {};
  for (auto it = terrain->listShowTerrain.rbegin(); it != terrain->listShowTerrain.rend(); ++it) {
    if (engine::Object* piece = it->Get(); piece && piece->ActiveInHierarchy()) return *it;
  }
  return {};
}

}  // namespace

void HighItemsController::VisitHandles(engine::HandleVisitor& v) {
  v(listCoins);
  v(listItems);
  v(listParCoins);
  v(listParEatCoins);
  v(listParEatItems);
}

HighItemsController* HighItemsController::Find() {
  engine::Object* pool = Modules::poolOthers.Get();
  return pool ? pool->GetComponentPtr<HighItemsController>() : nullptr;
}

int HighItemsController::RoundedChange(float value) const {
  // Halves go to the even neighbour (the default rounding mode).
  return static_cast<int>(std::lrint(value));
}

void HighItemsController::PlaceItem(engine::Object& item, float x) {
  // A trail coin hidden by a reset while a magnet pulled it still counts as pulled; end that
  // pull first (uncounted) or it would fly off again the moment it is laid.
  if (auto* move = item.GetComponentPtr<MoveToMagnet>(); move && move->Enabled()) move->DestroyMe();
  item.SetParent(OwnerHandle(), false);
  item.SetPosition({x, heighItems, farMaxItems});
  item.SetActive(true);
  if (auto* info = item.GetComponentPtr<ItemInformation>()) info->CallStart();
  if (engine::Handle<engine::Object> piece = LastPieceOnShow()) item.SetParent(piece, true);
}

void HighItemsController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!IsFlying()) {
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;

  engine::Object* last = listCoins[static_cast<size_t>(oldIndexCoins)].Get();
  if (!last) return;
  if (IsFree(*last)) {
    // The first coin of a flight.
    PlaceItem(*last, static_cast<float>(indexLane) * kLaneWidth);
    totalCoinLane = engine::RandomRange(RoundedChange(rangeChange.x), RoundedChange(rangeChange.y));
    runCoinLane = 1;
    return;
  }
  if (last->Position().z > farMaxItems - distance) return;

  int free = -1;
  for (size_t i = 0; i < listCoins.size(); ++i) {
    if (engine::Object* c = listCoins[i].Get(); c && IsFree(*c)) {
      free = static_cast<int>(i);
      break;
    }
  }
  if (free < 0) return;
  float x = static_cast<float>(indexLane) * kLaneWidth;
  if (oldLane != indexLane) {
    // The first coin after a lane change sits half-way, so the trail bends rather than jumps.
    x = static_cast<float>(indexLane != 0 ? indexLane : oldLane) * kLaneWidth * 0.5f;
    oldLane = indexLane;
  }
  PlaceItem(*listCoins[static_cast<size_t>(free)], x);
  oldIndexCoins = free;
  runCoinLane += 1;

  if (runCoinLane == RoundedChange(rangeChange.x * 0.5f)) {
    const int draw = engine::RandomRange(0, 100);
    if (draw < percentItems || Modules::useJumper) LayItemsBeside();
  }
  if (runCoinLane >= totalCoinLane) {
    oldLane = indexLane;
    if (indexLane == 0) {
      indexLane = engine::RandomRange(0, 2) == 0 ? -1 : 1;
    } else {
      indexLane = 0;
    }
    totalCoinLane = engine::RandomRange(RoundedChange(rangeChange.x), RoundedChange(rangeChange.y));
    runCoinLane = 1;
  }
}

void HighItemsController::Start() { candidates_.reserve(listItems.size()); }

void HighItemsController::LayItemsBeside() {
  const bool trampoline = Modules::useJumper;
  candidates_.clear();
  for (const ObjectRef& h : listItems) {
    engine::Object* o = h.Get();
    if (!o || !IsFree(*o)) continue;
    // Only a trampoline's jump, which ends of itself, may be turned into a longer flight.
    if (!trampoline) {
      const auto* info = o->GetComponentPtr<ItemInformation>();
      if (info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike)) continue;
    }
    candidates_.push_back(o);
  }
  const bool two = trampoline || engine::RandomRange(0, 2) == 1;
  int lanes[2] = {0, 0};
  int count = 0;
  if (two) {
    if (candidates_.size() < 2) return;
    if (indexLane == -1) {
      lanes[0] = 0, lanes[1] = 1;
    } else if (indexLane == 1) {
      lanes[0] = 0, lanes[1] = -1;
    } else {
      lanes[0] = -1, lanes[1] = 1;
    }
    count = 2;
  } else {
    if (candidates_.empty()) return;
    lanes[0] = indexLane != 0 ? 0 : (engine::RandomRange(0, 2) == 0 ? -1 : 1);
    count = 1;
  }
  for (int i = 0; i < count; ++i) {
    const int pick = engine::RandomRange(0, static_cast<int>(candidates_.size()));
    engine::Object* item = candidates_[static_cast<size_t>(pick)];
    candidates_.erase(candidates_.begin() + pick);
    PlaceItem(*item, static_cast<float>(lanes[i]) * kLaneWidth);
  }
}

void HighItemsController::ResetAllItems() {
  for (const ObjectRef& h : listCoins) {
    if (engine::Object* o = h.Get()) o->SetActive(false);
  }
  for (const ObjectRef& h : listItems) {
    if (engine::Object* o = h.Get()) o->SetActive(false);
  }
}

void HighItemsController::PlayEffectCoin(ObjectRef parent) {
  if (parent.IsNull()) return;
  for (const ObjectRef& h : listParCoins) {
    engine::Object* o = h.Get();
    if (!o) continue;
    auto* ps = o->GetComponentPtr<engine::ParticleSystem>();
    if (!ps || ps->IsPlaying()) continue;
    o->SetParent(parent, false);
    o->SetLocalPosition({0, 0, 0});
    o->SetActive(true);
    ps->Play();
    return;
  }
}

namespace {

void PlayFirstFree(const std::vector<engine::Handle<engine::Object>>& pool, const engine::Vector3& at, bool isCoins) {
  for (const engine::Handle<engine::Object>& h : pool) {
    engine::Object* o = h.Get();
    if (!o) continue;
    auto* effect = o->GetComponentPtr<PlayParticle>();
    if (!effect || effect->IsPlay()) continue;
    o->SetPosition(at);
    o->SetActive(true);
    effect->Play(isCoins);
    return;
  }
}

}  // namespace

void HighItemsController::PlayEffectEatCoins(const engine::Vector3& pointShow) {
  PlayFirstFree(listParEatCoins, pointShow, true);
}

void HighItemsController::PlayEffectEatItems(const engine::Vector3& pointShow) {
  PlayFirstFree(listParEatItems, pointShow, false);
}
