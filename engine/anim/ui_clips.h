// Ready-made UI motion that content/ puts on every dialog, page and banner: the dialog pop open
// and closed, page fades, the banner slide, and the standard dialog controller ("Idle", "Open",
// "Close"; "TriOpen" and "TriClose" from any state).
// Builds new assets and keeps none: call once per kind of dialog at start-up and share the
// result between copies. The events name methods the game's dialog components register.
#pragma once

#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/core/math.h"

namespace engine {

// The game's dialog convention.
inline constexpr const char* kTriggerOpen = "TriOpen";
inline constexpr const char* kTriggerClose = "TriClose";
inline constexpr const char* kEventPlayAudioShow = "PlayAudioShow";  // first moment of an open
inline constexpr const char* kEventDeactiveBox = "DeactiveBox";      // last moment of a close

struct DialogPop {
  std::string box;    // path of the object that scales ("" = the dialog itself)
  std::string group;  // path of the CanvasGroup that fades
  float openSeconds = 0.25f;
  float closeSeconds = 0.2f;
};

// "Open", once: scale 0.6 -> 1.08 (at 60 %) -> 1, alpha 0 -> 1, PlayAudioShow at 0.
ClipRef MakeDialogOpenClip(const DialogPop& pop = {});
// "Close", once: scale 1 -> 0.6, alpha 1 -> 0, DeactiveBox at the end.
ClipRef MakeDialogCloseClip(const DialogPop& pop = {});

// States "Idle" (default, empty), "Open", "Close"; any state -> Open on TriOpen, any state ->
// Close on TriClose, in that order. Open and Close are once: they hold their end pose.
ControllerRef MakeDialogController(const DialogPop& pop = {});
ControllerRef MakeDialogController(ClipRef open, ClipRef close);

struct PageFade {
  bool fadeIn = true;
  float seconds = 0.3f;
  std::string group;     // path of the CanvasGroup
  std::string endEvent;  // fired at the end when not empty (a page hiding itself)
};
// Named "FadeIn" or "FadeOut", once.
ClipRef MakePageFadeClip(const PageFade& fade = {});

struct BannerSlide {
  std::string path;                // the text object that moves
  Vector3 rest{0, 0, 0};           // where it holds, local
  Vector3 enterOffset{600, 0, 0};  // from rest + this it slides in
  Vector3 exitOffset{-600, 0, 0};  // to rest + this it slides out
  float slideIn = 0.3f;
  float hold = 1.2f;
  float slideOut = 0.3f;
  std::string endEvent;  // fired at the end when not empty
};
// Once: slide in, hold, slide out.
ClipRef MakeBannerClip(std::string name, const BannerSlide& banner);

}  // namespace engine
