#include "engine/anim/ui_clips.h"

#include <memory>

namespace engine {
namespace {
constexpr float kPopSmall = 0.6f;
constexpr float kPopOvershoot = 1.08f;
constexpr float kPopOvershootAt = 0.6f;  // of the open time: the overshoot settles in the rest
}  // namespace

ClipRef MakeDialogOpenClip(const DialogPop& pop) {
  const float t = pop.openSeconds;
  auto clip = std::make_shared<AnimationClip>("Open", t, WrapMode::Once);
  // With the default 0.25 s the box scales from 0.6 at 0 to 1.08 at 0.15 and back to 1 at 0.25.
  clip->AddTrack(pop.box, TrackProperty::LocalScale)
      .Key(0, Vector3(kPopSmall))
      .Key(t * kPopOvershootAt, Vector3(kPopOvershoot))
      .Key(t, Vector3(1));
  clip->AddTrack(pop.group, TrackProperty::GroupAlpha).Key(0, 0.0f).Key(t, 1.0f);
  clip->AddEvent(0, kEventPlayAudioShow);
  return clip;
}

ClipRef MakeDialogCloseClip(const DialogPop& pop) {
  const float t = pop.closeSeconds;
  auto clip = std::make_shared<AnimationClip>("Close", t, WrapMode::Once);
  clip->AddTrack(pop.box, TrackProperty::LocalScale).Key(0, Vector3(1)).Key(t, Vector3(kPopSmall));
  clip->AddTrack(pop.group, TrackProperty::GroupAlpha).Key(0, 1.0f).Key(t, 0.0f);
  // Placed at the clip's length: a once clip's playhead stops exactly there and the range fired
  // includes its end, so the event is still reached.
  clip->AddEvent(t, kEventDeactiveBox);
  return clip;
}

ControllerRef MakeDialogController(const DialogPop& pop) {
  return MakeDialogController(MakeDialogOpenClip(pop), MakeDialogCloseClip(pop));
}

ControllerRef MakeDialogController(ClipRef open, ClipRef close) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle");
  c->AddState("Open", std::move(open), WrapMode::Once);
  c->AddState("Close", std::move(close), WrapMode::Once);
  c->SetDefaultState("Idle");
  c->AddAnyStateTransition("Open", kTriggerOpen);
  c->AddAnyStateTransition("Close", kTriggerClose);
  return c;
}

ClipRef MakePageFadeClip(const PageFade& fade) {
  const float t = fade.seconds;
  auto clip = std::make_shared<AnimationClip>(fade.fadeIn ? "FadeIn" : "FadeOut", t, WrapMode::Once);
  clip->AddTrack(fade.group, TrackProperty::GroupAlpha)
      .Key(0, fade.fadeIn ? 0.0f : 1.0f)
      .Key(t, fade.fadeIn ? 1.0f : 0.0f);
  if (!fade.endEvent.empty()) clip->AddEvent(t, fade.endEvent);
  return clip;
}

ClipRef MakeBannerClip(std::string name, const BannerSlide& banner) {
  const float in = banner.slideIn;
  // Times add up: the defaults 0.3, 1.2 and 0.3 give keys at 0.3, 1.5 and 1.8. The two equal keys
  // at in and held make the hold.
  const float held = in + banner.hold;
  const float end = held + banner.slideOut;
  auto clip = std::make_shared<AnimationClip>(std::move(name), end, WrapMode::Once);
  clip->AddTrack(banner.path, TrackProperty::LocalPosition)
      .Key(0, banner.rest + banner.enterOffset)
      .Key(in, banner.rest)
      .Key(held, banner.rest)
      .Key(end, banner.rest + banner.exitOffset);
  if (!banner.endEvent.empty()) clip->AddEvent(end, banner.endEvent);
  return clip;
}

}  // namespace engine
