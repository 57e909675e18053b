#include "game/progression/change_image_click.h"

#include "engine/core/world.h"
#include "game/core/modules.h"

void ChangeImageClick::RegisterMethods(engine::MethodTable<ChangeImageClick>& t) {
  t.Add("ButtonClick", &ChangeImageClick::ButtonClick);
  t.Add("Click", &ChangeImageClick::Click);
}

void ChangeImageClick::ButtonClick(const std::string& message) {
  // The page may rebuild the row in answer, destroying this tile: nothing of it is read after.
  const engine::Handle<ChangeImageClick> self(Self().Index(), Self().Generation());
  if (!target.IsNull()) engine::SendMessage(target, message, codeObject);
  if (ChangeImageClick* tile = self.Get()) tile->SetHighlighted(true);
}

void ChangeImageClick::OnDestroy() {
  if (!model.IsNull()) engine::Destroy(model);
}

void ChangeImageClick::SetHighlighted(bool on) {
  highlighted_ = on;
  // A normal tile's model stands darkened; the highlighted one is lit (and the page turns it).
  if (!model.IsNull()) Modules::SetLayer(model, on ? "Default" : "RNX-Night", true);
  if (engine::Image* image = imageTile.Get()) {
    image->SetSprite(on ? frontSprite : originSprite);
    image->SetColor(on ? frontColor : originColor);
  }
}
