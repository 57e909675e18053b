// What the files of PageMainGame share (page_main_game*.cpp, and no one else): the hero the
// page made for this menu, and the null-safe steps on the scene objects and labels the page is
// given that no other code needs (the shared ones are game/core/scene_objects.h and
// game/ui/language_text.h). The scene may lack any of them (a test scene, a page content/ has not
// built yet), so every step skips what is not there.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"

namespace main_page {

inline void TriggerIfAny(engine::Handle<engine::Object> object, std::string_view trigger) {
  engine::Object* o = object.Get();
  if (!o) return;
  if (auto* animator = o->GetComponentPtr<engine::Animator>()) animator->SetTrigger(trigger);
}

inline HeroController* MainHero() {
  engine::Object* o = Modules::mainCharacter.Get();
  return o ? o->GetComponentPtr<HeroController>() : nullptr;
}

inline void SetTextIfAny(engine::Handle<engine::Text> label, std::string value) {
  if (engine::Text* text = label.Get()) text->SetText(std::move(value));
}

template <class T>
T* ComponentOfDescendant(engine::Handle<engine::Object> root, std::string_view name) {
  engine::Handle<engine::Object> found = Modules::GetChildGameObject(root, name);
  return found ? found->GetComponentPtr<T>() : nullptr;
}

}  // namespace main_page
