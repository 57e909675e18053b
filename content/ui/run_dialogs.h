// The dialogs a run opens over the main page: save me, pause, the resume count-down (with its
// number effect template), the first-run bonus and not-enough-keys. Each is its own canvas above
// the page, hidden at start, with a full-screen dim that takes the touches the panel does not and
// an Animator running the dialog controller ("TriOpen" pops the panel in, "TriClose" out and
// fires "DeactiveBox").
// It builds objects only; the dialog components are attached by the scene, which owns every
// object made here (the count-down effect lives under the world's template root).
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct SaveMeDialog {
  engine::Handle<engine::Object> mesSaveMeBox;
  engine::Handle<engine::Text> textSaveMe;
  // Radial fill from the top, clockwise: 1 is the whole ring.
  engine::Handle<engine::Image> iconCooldown;
  engine::Handle<engine::Text> textKey, totalTextKey, textButUpVideo;
  engine::Handle<engine::Button> buttonSaveMe;
  engine::Handle<engine::Object> butShareVideo;
  engine::Handle<engine::Button> butShareVideoButton;
  // The dim around the panel: a tap there declines.
  engine::Handle<engine::Button> outside;
};

struct PauseDialog {
  engine::Handle<engine::Object> mesPauseGame;
  engine::Handle<engine::Text> textPause;
  engine::Handle<engine::Button> buttonResume, buttonHome, buttonSetting;
  engine::Handle<engine::Text> textGoHome, textSetting, textButUpVideo;
  engine::Handle<engine::Object> butShareVideo;
  engine::Handle<engine::Button> butShareVideoButton;
};

struct CountTimeDialog {
  engine::Handle<engine::Object> mesCountTime;
  engine::Handle<engine::Text> textStartIn;
  // Template: a big number on its own object whose Animator (unscaled time) pops it each second
  // and fires "UpdateValueCount" at the end of every one-second cycle. A copy made a child of
  // mesCountTime shows where its local position puts it (the count-down sets (0, -35, 0)).
  engine::Handle<engine::Object> effectCount;
};

struct BonusFirstDialog {
  engine::Handle<engine::Object> bonusFirstBox;
  engine::Handle<engine::Text> textTitleBonusFirst, textContentBonusFirst, textButtonBonusFirst;
  engine::Handle<engine::Button> buttonBonusFirst;
};

struct NotEnoughKeyDialog {
  engine::Handle<engine::Object> mesNotEnoughKey;
  engine::Handle<engine::Text> textNeedKeys, textTotalKeySave, textButApply, textButCancel;
  engine::Handle<engine::Button> buttonApply, buttonCancel;
};

struct RunDialogs {
  SaveMeDialog saveMe;
  PauseDialog pause;
  CountTimeDialog countTime;
  BonusFirstDialog bonusFirst;
  NotEnoughKeyDialog notEnoughKey;
};

// Every dialog, in language `language` (out of range reads as the first).
RunDialogs BuildRunDialogs(int language);
SaveMeDialog BuildSaveMeDialog(int language);
PauseDialog BuildPauseDialog(int language);
CountTimeDialog BuildCountTimeDialog(int language);
BonusFirstDialog BuildBonusFirstDialog(int language);
NotEnoughKeyDialog BuildNotEnoughKeyDialog(int language);

// Canvas orders: dialogs above the banners, the not-enough-keys offer above the save-me it
// interrupts, the count-down above the pause it follows.
inline constexpr int kRunDialogSortOrder = 40;

// The count-down number's pace: one number a second.
inline constexpr float kCountStepSeconds = 1.0f;

}  // namespace content
