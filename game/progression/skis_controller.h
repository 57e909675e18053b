// SkisController: what a hoverboard template says about itself in the shop — its code, price,
// description and sale badge. The board's look and where it sits on each body are the
// template's; buying and choosing boards are the shop's and the characters page's.
// Plain data on the board template's root.
#pragma once

#include <string>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"

class SkisController : public engine::ComponentT<SkisController> {
 public:
  const char* TypeName() const override { return "SkisController"; }

  std::string idSkis = "001";
  float costSkis = 10000;
  int noteSkis = 0;  // index into the boards' descriptions
  engine::SpriteRef iconSale;
};
