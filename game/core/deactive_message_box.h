// DeactiveMessageBox: the two moments of a dialog's animations that need game code. The engine's
// dialog clips fire "PlayAudioShow" as an opening starts and "DeactiveBox" as a closing ends;
// this component answers them on the dialog's root: the dialog sound, and hiding the dialog.
// Owns nothing. Lifetime: a component on every animated dialog's root, next to its Animator.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/modules.h"

class DeactiveMessageBox : public engine::ComponentT<DeactiveMessageBox> {
 public:
  const char* TypeName() const override { return "DeactiveMessageBox"; }
  static void RegisterMethods(engine::MethodTable<DeactiveMessageBox>& t) {
    t.Add("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
    t.Add("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
  }

  // The end of a "TriClose" animation: the dialog is gone.
  void DeactiveBox() { GetObject().SetActive(false); }
  // The start of a "TriOpen" animation.
  void PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }
};
