// Collecting a piece's obstacles, items and alternatives once, and putting them back into their
// starting state each time the generator lays the piece: at once for the piece under the hero,
// ten objects a frame for pieces laid far ahead during a run.
#include "game/track/terrain_information.h"

#include "engine/core/object.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/item_information.h"

using engine::Handle;
using engine::Object;

namespace {

// The lowest graphics level drops the extra scenery.
constexpr int kLowestEffects = 2;

void AppendChildren(Handle<Object> parent, std::vector<Handle<Object>>& out) {
  Object* p = parent.Get();
  if (!p) return;
  for (Object* child : p->ChildrenView()) out.push_back(child->Self());
}

void AppendGrandChildren(Handle<Object> parent, std::vector<Handle<Object>>& out) {
  Object* p = parent.Get();
  if (!p) return;
  for (Object* group : p->ChildrenView()) AppendChildren(group->Self(), out);
}

bool IsStartable(const Object& o) {
  return o.GetComponentPtr<BarrierController>() != nullptr || o.GetComponentPtr<ItemInformation>() != nullptr;
}

void HideAt(Handle<Object> instead, const engine::Vector3& origin) {
  Object* o = instead.Get();
  if (!o) return;
  o->SetLocalPosition(origin);
  o->SetActive(false);
}

// Shown first, then started: starting may hide it again or show its alternative.
void ShowAndStart(Handle<Object> display, const engine::Vector3& origin) {
  Object* o = display.Get();
  if (!o) return;
  o->SetLocalPosition(origin);
  o->SetActive(true);
  if (auto* barrier = o->GetComponentPtr<BarrierController>()) {
    barrier->CallStart();
  } else if (auto* item = o->GetComponentPtr<ItemInformation>()) {
    item->CallStart();
  }
}

}  // namespace

void TerrainInformation::VisitHandles(engine::HandleVisitor& v) {
  v(objectTwoSide);
  v(containDisplays);
  v(containInsteads);
  v(coinDisplays);
  v(coinInsteads);
  v(listObjectChilds);
  v(listDisplays);
  v(listInsteads);
}

void TerrainInformation::GetStart() {
  // The order of the lists is the order of the reset; a second call starts the lists afresh.
  listDisplays.clear();
  listInsteads.clear();
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();

  AppendChildren(containDisplays, listDisplays);
  AppendChildren(containInsteads, listInsteads);
  AppendGrandChildren(coinDisplays, listDisplays);
  AppendGrandChildren(coinInsteads, listInsteads);
  for (Handle<Object> element : listObjectChilds) {
    Object* o = element.Get();
    if (!o) continue;
    if (IsStartable(*o)) {
      listDisplays.push_back(element);
    } else {
      AppendChildren(element, listDisplays);
    }
  }

  listOriginPointDisplays.reserve(listDisplays.size());
  for (Handle<Object> d : listDisplays) listOriginPointDisplays.push_back(d->LocalPosition());
  listOriginPointInsteads.reserve(listInsteads.size());
  for (Handle<Object> i : listInsteads) listOriginPointInsteads.push_back(i->LocalPosition());
}

void TerrainInformation::Restart(bool handleSafe) {
  if (Object* twoSide = objectTwoSide.Get()) twoSide->SetActive(Modules::reducedEffect != kLowestEffects);

  if (handleSafe) {
    runReset = 0;
    typeReset = 0;
    startReset = true;
    return;
  }
  // Every alternative is hidden before the first display starts, so a display that shows its
  // alternative is not undone by this same reset.
  for (size_t i = 0; i < listInsteads.size(); ++i) HideAt(listInsteads[i], listOriginPointInsteads[i]);
  for (size_t i = 0; i < listDisplays.size(); ++i) ShowAndStart(listDisplays[i], listOriginPointDisplays[i]);
  // An at-once reset supersedes a spread one still under way.
  runReset = 0;
  typeReset = 0;
  startReset = false;
}

void TerrainInformation::Update() {
  if (!startReset) return;
  const int insteads = static_cast<int>(listInsteads.size());
  const int displays = static_cast<int>(listDisplays.size());
  // Each step is one object, the phase change, or the finish: the budget counts all three.
  for (int step = 0; step < handelPerTime; ++step) {
    if (typeReset == 0) {
      if (runReset < insteads) {
        const auto i = static_cast<size_t>(runReset);
        HideAt(listInsteads[i], listOriginPointInsteads[i]);
        ++runReset;
      } else {
        runReset = 0;
        typeReset = 1;
      }
    } else if (runReset < displays) {
      const auto i = static_cast<size_t>(runReset);
      ShowAndStart(listDisplays[i], listOriginPointDisplays[i]);
      ++runReset;
    } else {
      runReset = 0;
      typeReset = 0;
      startReset = false;
      return;
    }
  }
}
