// The power-up timer column as the interface builds it, for the tests of the panels: the
// container the panels hang in and the left and right column templates (a falling root, the
// icon, the bar and the number). `animated` adds the fading group and the open and close
// animations the real panels play; without it the animator has no controller and nothing moves.
#pragma once

#include "engine/anim/animator.h"
#include "engine/anim/canvas_group.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"

namespace vxtest {

inline engine::Handle<engine::Object> MakePanelTemplate(const char* name, bool animated) {
  engine::Handle<engine::Object> t = engine::World::Get().CreateTemplate(name);
  t->AddComponent<engine::RectTransform>()->sizeDelta = {0, 0};
  if (animated) t->AddComponent<engine::CanvasGroup>();
  t->AddComponent<engine::UiBody>();
  auto* animator = t->AddComponent<engine::Animator>();
  if (animated) animator->SetController(engine::MakeDialogController(engine::DialogPop{"Icon", ""}));
  engine::CreateObject("Icon", t)->AddComponent<engine::Image>();
  engine::CreateObject("RunTime", t)->AddComponent<engine::Image>()->filled = true;
  engine::CreateObject("Number", t)->AddComponent<engine::Text>();
  return t;
}

// Modules' container and column templates, made afresh (after the engine was cleaned).
inline void BuildPanelColumn(bool animated) {
  Modules::containMesItems = engine::CreateObject("ContainMesItems");
  Modules::containMesItems->AddComponent<engine::RectTransform>();
  Modules::panelShowEatItemsLeft = MakePanelTemplate("PanelLeft", animated);
  Modules::panelShowEatItemsRight = MakePanelTemplate("PanelRight", animated);
}

}  // namespace vxtest
