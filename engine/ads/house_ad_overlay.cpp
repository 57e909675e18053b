// The house ad's overlay, built from the engine's own widgets on a canvas above every other.
#include "engine/ads/internal/house_ad_overlay.h"

#include <cmath>
#include <string>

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

// A white ring on a clear picture, drawn once: radial fills of it show the time watched.
const SpriteRef& RingSprite() {
  static const SpriteRef sprite = [] {
    constexpr int kSide = 128;
    auto picture = Picture::Create(kSide, kSide);
    const float c = (kSide - 1) * 0.5f, outer = kSide * 0.5f - 1, inner = outer - 14;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const float d = std::hypot(x - c, y - c);
        const float a = std::fmin(Clamp01(outer - d + 0.5f), Clamp01(d - inner + 0.5f));
        picture->SetPixel(x, y, Color32{255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
      }
    }
    return Sprite::Create(picture, {0, 0, kSide, kSide}, {0.5f, 0.5f});
  }();
  return sprite;
}

Handle<Object> Place(const char* name, Handle<Object> parent, Vector2 anchor, Vector2 at, Vector2 size) {
  Handle<Object> o = CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return o;
}

Image* Fill(Handle<Object> o, const Color& colour, SpriteRef sprite = {}) {
  auto* image = o->AddComponent<Image>();
  image->SetColor(colour);
  image->SetSprite(std::move(sprite));
  image->raycastTarget = false;  // the backdrop alone takes touches, wherever they land
  return image;
}

Text* Label(Handle<Object> o, const std::string& s, const FontRef& font, float size, const Color& colour) {
  auto* text = o->AddComponent<Text>();
  text->SetFont(font);
  text->SetFontSize(size);
  text->SetColor(colour);
  text->alignment = TextAnchor::MiddleCenter;
  text->richText = false;
  text->SetText(s);
  return text;
}

}  // namespace

void HouseAdOverlay::Open(AdKind kind, const HouseAdProvider& provider, std::function<void()> onTap,
                          std::function<void()> onBack) {
  Close();
  HouseAd ad;
  const bool goods = provider && provider(ad);
  const FontRef font = ad.font ? ad.font : Fonts::Default();
  const bool video = kind == AdKind::RewardedVideo;
  const Color white = Color::White(), ink{0.16f, 0.18f, 0.26f, 1};

  root_ = CreateObject("HouseAdOverlay");
  root_->KeepOnSceneChange();
  root_->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
  root_->AddComponent<OverlayBackKey>()->onBack = std::move(onBack);

  // The backdrop takes every touch: a button for the interstitial's tap, a bare picture (which
  // stops touches all the same) under the video.
  Handle<Object> backdrop = CreateObject("Backdrop", root_);
  backdrop->AddComponent<RectTransform>()->Stretch();
  Fill(backdrop, video ? Color{0.35f, 0.3f, 0.86f, 1} : Color{0.22f, 0.7f, 0.98f, 1})->raycastTarget = true;
  if (!video) {
    auto* button = backdrop->AddComponent<Button>();
    button->pressedTint = white;
    button->OnClick(std::move(onTap));
  }

  Handle<Object> card = Place("Card", root_, {0.5f, 0.5f}, {0, 40}, {400, 540});
  Fill(card, white);
  Handle<Object> band = Place("Band", card, {0.5f, 1}, {0, -45}, {400, 90});
  Fill(band, ad.accent);
  Label(band, ad.caption, font, 34, white);
  if (goods && ad.picture) {
    Image* picture = Fill(Place("Picture", card, {0.5f, 0.5f}, {0, 40}, {300, 250}), ad.pictureTint, ad.picture);
    picture->keepRatio = true;
  }
  Label(Place("Title", card, {0.5f, 0}, {0, 140}, {380, 50}), ad.title, font, 36, ink);
  Text* price = Label(Place("Price", card, {0.5f, 0}, {22, 70}, {300, 50}), ad.price, font, 36, ink);
  if (goods && ad.priceIcon) {
    const float left = -price->PreferredWidth() * 0.5f + 22;
    Fill(Place("PriceIcon", card, {0.5f, 0}, {left - 30, 70}, {44, 44}), white, ad.priceIcon);
  }

  if (video) {
    Handle<Object> ring = Place("Ring", root_, {0.5f, 0.5f}, {0, -320}, {120, 120});
    Fill(ring, {1, 1, 1, 0.3f}, RingSprite());
    Handle<Object> fill = CreateObject("Watched", ring);
    fill->AddComponent<RectTransform>()->Stretch();
    Image* watched = Fill(fill, ad.accent, RingSprite());
    watched->filled = true;
    watched->fillMethod = Image::FillMethod::Radial;
    watched->SetFillAmount(0);
    ring_ = HandleOf(watched);
    Handle<Object> count = CreateObject("Count", ring);
    count->AddComponent<RectTransform>()->Stretch();
    count_ = HandleOf(Label(count, "", font, 48, white));
    shownSeconds_ = -1;
  } else {
    Label(Place("Hint", root_, {0.5f, 0.5f}, {0, -290}, {440, 50}), ad.hint, font, 28, white);
  }
}

void HouseAdOverlay::SetProgress(float watched, int secondsLeft) {
  if (Image* ring = ring_.Get()) ring->SetFillAmount(watched);
  if (Text* count = count_.Get(); count && secondsLeft != shownSeconds_) {
    shownSeconds_ = secondsLeft;
    count->SetText(std::to_string(secondsLeft));
  }
}

void HouseAdOverlay::Close() {
  if (root_.Get()) Destroy(root_);
  root_ = {};
  ring_ = {};
  count_ = {};
}

bool HouseAdOverlay::IsOpen() const { return root_.Get() != nullptr; }
Object* HouseAdOverlay::Root() const { return root_.Get(); }

}  // namespace engine
