// ItemAddHero: on a power-up model template (sneakers, magnet, jetpack, boards), where the model
// sits on each character's body: one SetupItemBody per body code, naming the bone and the local
// placement. Modules::SetModelUseItem reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

struct SetupItemBody {
  std::string codeBody;     // the character's body code
  std::string nameBoneAdd;  // bone the model hangs from
  engine::Vector3 localPoint{0, 0, 0};
  engine::Vector3 localAngle{0, 0, 0};
  engine::Vector3 localScale{1, 1, 1};
};

class ItemAddHero : public engine::ComponentT<ItemAddHero> {
 public:
  const char* TypeName() const override { return "ItemAddHero"; }
  std::vector<SetupItemBody> listSetup;
};
