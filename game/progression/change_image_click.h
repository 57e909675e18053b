// ChangeImageClick: one tile of the characters page's rows. It knows the code it stands for,
// tells the page when it is tapped (by the message it was given, with its code) and shows itself
// highlighted or normal with its front or origin look, and its small copy of the model lit and
// turning or darkened and still.
// Owns its looks and the small model (destroyed with the tile); the page owns the row. Lifetime: on a tile copied by the page.
#pragma once

#include <string>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

class ChangeImageClick : public engine::ComponentT<ChangeImageClick> {
 public:
  const char* TypeName() const override { return "ChangeImageClick"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(imageTile);
    v(target);
    v(model);
  }
  void OnDestroy() override;
  static void RegisterMethods(engine::MethodTable<ChangeImageClick>& t);

  // Sends `nameMessage` with the tile's code to the page, then highlights the tile.
  void ButtonClick(const std::string& nameMessage);
  // The button's click: the message the page built the tile for.
  void Click() { ButtonClick(nameMessage); }
  void SetHighlighted(bool on);
  bool Highlighted() const { return highlighted_; }

  std::string codeObject;
  std::string nameMessage;                // "ButtonHeroClick" or "ButtonSkisClick"
  engine::Handle<engine::Object> target;  // the page's object
  engine::Handle<engine::Image> imageTile;
  // The small copy of the character or board, in the world where the row's camera sees it.
  engine::Handle<engine::Object> model;
  engine::SpriteRef frontSprite, originSprite;
  engine::Color frontColor{1, 0.8f, 0.16f, 1}, originColor{0.2f, 0.52f, 0.95f, 1};

 private:
  bool highlighted_ = false;
};
