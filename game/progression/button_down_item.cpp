// A shop row that opens to show its note.
#include "game/progression/button_down_item.h"

#include <cmath>

void ButtonDownItem::RegisterMethods(engine::MethodTable<ButtonDownItem>& t) {
  t.Add("ButtonClick", &ButtonDownItem::ButtonClick);
}

void ButtonDownItem::ButtonClick() {
  if (!IsStill()) return;
  if (statusOpen) {
    StartRun(-1);
    return;
  }
  StartRun(1);
  if (engine::ScrollList* scroll = myScrollrect.Get()) {
    // While another row is still opening the list's settings are already off: keep the ones
    // saved before, or this row would bring back the zeros.
    if (scroll->elasticity > 0 || scroll->decelerationRate > 0) {
      saveElasticity = scroll->elasticity;
      saveDeceleration = scroll->decelerationRate;
    }
    scroll->elasticity = 0;
    scroll->decelerationRate = 0;
  }
  engine::Object* list = listItems.Get();
  if (!list) return;
  for (engine::Object* row : list->ChildrenView()) {
    engine::Handle<engine::Object> elements = row->FindChild("AllElements");
    engine::Handle<engine::Object> down = elements.IsNull() ? elements : elements->FindChild("ButDown");
    auto* other = down.IsNull() ? nullptr : down->GetComponentPtr<ButtonDownItem>();
    if (other && other != this && other->statusOpen && other->IsStill()) other->StartRun(-1);
  }
}

void ButtonDownItem::StartRun(int direction) {
  typeRun = direction;
  runTime = timeRun;
  mesRun = true;
  stepRun = (maxHeightItem - minHeightItem) / static_cast<float>(timeRun > 0 ? timeRun : 1);
  // A finger's height is not known to a click; pointWorld −1 keeps the lift off, as shipped.
  pullUp = direction > 0 && pointWorld > 0;
  if (direction < 0) ShowDetail(false);
}

// The row's "Detail" shows only while the row is open: there is room for it then.
void ButtonDownItem::ShowDetail(bool shown) {
  if (engine::RectTransform* row = layoutEdit.Get()) {
    if (engine::Object* detail = row->GetObject().FindChild("Detail").Get()) detail->SetActive(shown);
  }
}

void ButtonDownItem::FixedUpdate() {
  if (!mesRun) return;
  engine::RectTransform* row = layoutEdit.Get();
  if (!row) {
    mesRun = false;
    runTime = 0;
    return;
  }
  row->sizeDelta.y += stepRun * static_cast<float>(typeRun);
  if (pullUp) {
    if (auto* parent = objParent.IsNull() ? nullptr : objParent->GetComponentPtr<engine::RectTransform>()) {
      parent->anchoredPosition.y += stepRun;
    }
  }
  if (--runTime > 0) return;
  mesRun = false;
  statusOpen = typeRun > 0;
  row->sizeDelta.y = statusOpen ? maxHeightItem : minHeightItem;
  if (statusOpen) {
    ShowDetail(true);
    if (engine::ScrollList* scroll = myScrollrect.Get()) {
      scroll->elasticity = saveElasticity;
      scroll->decelerationRate = saveDeceleration;
    }
  }
}
