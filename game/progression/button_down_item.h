// ButtonDownItem: the expand button of a shop row. A press opens a closed row (80 → 160 reference
// px in timeRun physics steps) and closes the other open rows of listItems, or closes an open
// one. While a row moves the scroll list's elasticity and deceleration are off, so the list
// does not spring against the growing row; they come back when it has opened.
// Owns only its motion; the row, the list and the scroll list are the scene's.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class ButtonDownItem : public engine::ComponentT<ButtonDownItem> {
 public:
  const char* TypeName() const override { return "ButtonDownItem"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(listItems);
    v(objParent);
    v(myScrollrect);
    v(layoutEdit);
  }
  static void RegisterMethods(engine::MethodTable<ButtonDownItem>& t);

  void ButtonClick();
  void FixedUpdate() override;
  // Opening (1) or closing (-1), from the row's present height.
  void StartRun(int direction);
  bool IsStill() const { return runTime <= 0; }

  engine::Handle<engine::Object> listItems;
  float minHeightItem = 80;
  float maxHeightItem = 160;
  int timeRun = 10;
  bool statusOpen = false;
  engine::Handle<engine::Object> objParent;
  engine::Handle<engine::ScrollList> myScrollrect;
  // A touch below this height (reference px from the bottom) also lifts objParent; −1 never.
  float pointWorld = -1;
  engine::Handle<engine::RectTransform> layoutEdit;
  float stepRun = 8;
  bool mesRun = false;
  int runTime = 0;
  int typeRun = 1;
  bool pullUp = false;
  float saveElasticity = 0.1f;
  float saveDeceleration = 0.135f;

 private:
  void ShowDetail(bool shown);
};
