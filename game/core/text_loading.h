// TextLoading: the "Loading" label of pages that wait for the server: the word followed by one,
// two, three and no dots, changing once a second until the page hides it.
// Owns nothing; the label is a child of the page.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class TextLoading : public engine::ComponentT<TextLoading> {
 public:
  const char* TypeName() const override { return "TextLoading"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(textLoading); }
  static void RegisterMethods(engine::MethodTable<TextLoading>& t) { t.Add("UpdateText", &TextLoading::UpdateText); }

  // Starts the dots again from none; the first appears a quarter of a second later.
  void CallStart();
  void UpdateText();

  engine::Handle<engine::Text> textLoading;
  std::string originText = "Loading";
  int numDots = 0;
};
