// The house ad's overlay: a canvas above every other, built when an ad shows and destroyed when
// it closes. Its backdrop takes every touch, its component the back key before anything else.
// An interstitial is a card with the game's goods and a hint, closed by a tap; a rewarded video
// is the same card on a darker backdrop with a ring that fills over the video's length.
// Owns the overlay's objects (one root, kept across scene switches); the service decides when it
// closes.
#pragma once

#include <functional>

#include "engine/ads/ad_service.h"
#include "engine/core/handle.h"

namespace engine {

class Object;
class Image;
class Text;

class HouseAdOverlay {
 public:
  // The callbacks run inside the touch or the back press that closes it.
  void Open(AdKind kind, const HouseAdProvider& provider, std::function<void()> onTap, std::function<void()> onBack);
  // Fraction of the video watched, and the whole seconds left, for the ring.
  void SetProgress(float watched, int secondsLeft);
  void Close();
  bool IsOpen() const;
  Object* Root() const;

 private:
  Handle<Object> root_;
  Handle<Image> ring_;
  Handle<Text> count_;
  int shownSeconds_ = -1;
};

}  // namespace engine
