// PageOpenMysteryBox: the page that opens the mystery boxes of a run. It is the plain after-run
// page without a title: it opens no boxes.
// Lifetime: a component on the child "MainCamera" of Modules::containOpenBox.
#pragma once

#include "game/core/run_result_page.h"

class PageOpenMysteryBox : public engine::ComponentT<PageOpenMysteryBox, RunResultPage> {
 public:
  const char* TypeName() const override { return "PageOpenMysteryBox"; }
};
