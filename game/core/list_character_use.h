// ListCharacterUse: the holder of the character and hoverboard templates. It outlives the
// loading scene, and on its first frame hands both lists to the global record, where the main
// page, the shop and the characters page find them. Owns nothing: the templates live under the
// engine's template root.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/core/modules.h"

class ListCharacterUse : public engine::ComponentT<ListCharacterUse> {
 public:
  const char* TypeName() const override { return "ListCharacterUse"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(listHeroUse);
    v(listSkisUse);
  }
  void Awake() override { GetObject().KeepOnSceneChange(); }
  void Start() override {
    Modules::listHeroUse = listHeroUse;
    Modules::listSkisUse = listSkisUse;
  }

  std::vector<engine::Handle<engine::Object>> listHeroUse;
  std::vector<engine::Handle<engine::Object>> listSkisUse;
};
