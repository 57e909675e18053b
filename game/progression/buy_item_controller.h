// BuyItemController: the count label of a shop row ("Total 3"; for the mystery box, the note
// that it opens at once), and the label steps the shop's rows share.
// Owns nothing; the counters are Modules'.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class BuyItemController : public engine::ComponentT<BuyItemController> {
 public:
  const char* TypeName() const override { return "BuyItemController"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(textTotal); }
  static void RegisterMethods(engine::MethodTable<BuyItemController>& t);

  void Start() override { LoadDataNow(); }
  void LoadDataNow();

  // What the normal note of item `codeItem` reads in the current language.
  static std::string NormalNote(int codeItem);

  int codeItem = 0;
  engine::Handle<engine::Text> textTotal;
};

// The current language's font B on a row's note (kept when the language has none).
void SetNoteFontB(engine::Text* text);
