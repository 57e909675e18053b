// DebugController: the optional on-screen debug text. Registers its label as the game's debug
// text, adds a frames-per-second line every second, and keeps only the last 30 lines.
// Owns nothing; the label is part of its scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class DebugController : public engine::ComponentT<DebugController> {
 public:
  const char* TypeName() const override { return "DebugController"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(textDebug); }
  static void RegisterMethods(engine::MethodTable<DebugController>& t) {
    t.Add("ShowFPS", &DebugController::ShowFPS);
    t.Add("ClearText", &DebugController::ClearText);
  }
  void Awake() override;
  void Start() override;

  void ShowFPS();
  void ClearText();

  static constexpr int kMaxLines = 30;

  engine::Handle<engine::Text> textDebug;
  bool checkFPS = true;
};
