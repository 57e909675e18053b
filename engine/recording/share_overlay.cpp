// The share dialog, built from the engine's own widgets on a canvas above every other.
#include "engine/recording/internal/share_overlay.h"

#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/overlay_back_key.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

Handle<Object> Place(const char* name, Handle<Object> parent, Vector2 at, Vector2 size) {
  Handle<Object> o = CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return o;
}

void Label(Handle<Object> o, const std::string& s, float size, const Color& colour) {
  auto* text = o->AddComponent<Text>();
  text->SetFont(Fonts::Default());
  text->SetFontSize(size);
  text->SetColor(colour);
  text->alignment = TextAnchor::MiddleCenter;
  text->richText = false;
  text->SetText(s);
}

}  // namespace

void ShareOverlay::Open(std::shared_ptr<Picture> firstPicture, double seconds, const std::string& place) {
  Close();
  const Color white = Color::White(), ink{0.16f, 0.18f, 0.26f, 1};
  root_ = CreateObject("ShareVideoOverlay");
  root_->KeepOnSceneChange();
  root_->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
  root_->AddComponent<OverlayBackKey>()->onBack = [this] { Close(); };

  Handle<Object> backdrop = CreateObject("Backdrop", root_);
  backdrop->AddComponent<RectTransform>()->Stretch();
  auto* dim = backdrop->AddComponent<Image>();
  dim->SetColor({0.1f, 0.12f, 0.2f, 0.85f});
  auto* button = backdrop->AddComponent<Button>();
  button->pressedTint = white;
  button->OnClick([this] { Close(); });

  Handle<Object> card = Place("Card", root_, {0, 20}, {440, 640});
  card->AddComponent<Image>()->raycastTarget = false;
  if (firstPicture) {
    const auto w = static_cast<float>(firstPicture->Width()), h = static_cast<float>(firstPicture->Height());
    Handle<Object> shot = Place("FirstFrame", card, {0, 60}, {400, 440});
    auto* image = shot->AddComponent<Image>();
    image->SetSprite(Sprite::Create(firstPicture, {0, 0, w, h}, {0.5f, 0.5f}));
    image->keepRatio = true;
    image->raycastTarget = false;
  }
  char length[48];
  std::snprintf(length, sizeof length, "%.1f s", seconds);
  Label(Place("Length", card, {0, -200}, {420, 40}), length, 32, ink);
  Label(Place("Place", card, {0, -250}, {420, 60}), place, 16, ink);
  Label(Place("Hint", root_, {0, -360}, {440, 40}), "Tap to close", 26, white);
}

void ShareOverlay::Close() {
  if (root_.Get()) Destroy(root_);
  root_ = {};
}

bool ShareOverlay::IsOpen() const { return root_.Get() != nullptr; }
Object* ShareOverlay::Root() const { return root_.Get(); }

}  // namespace engine
