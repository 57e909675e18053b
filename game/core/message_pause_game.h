// MessagePauseGame: the pause dialog. The main page opens it and stops the engine's time; its
// resume button (and the back key while it shows) closes it and starts the 3-2-1 count-down,
// which restarts time; "HOME" saves the run's coins and a new best and goes back to the menu
// without the game-over pages.
// Owns nothing: the count-down dialog and its number effect belong to the scene.
// Lifetime: a component on the pause dialog's root, which the scene builds once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class MessagePauseGame : public engine::ComponentT<MessagePauseGame> {
 public:
  const char* TypeName() const override { return "MessagePauseGame"; }
  static void RegisterMethods(engine::MethodTable<MessagePauseGame>& t) {
    t.Add("UpdateLanguages", &MessagePauseGame::UpdateLanguages);
  }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(countTimeResume);
    v(effectCount);
    v(butShareVideo);
    v(textSetting);
    v(textGoHome);
    v(textButUpVideo);
    v(textPause);
  }

  // Fills the dialog (share button, texts) as it opens.
  void ShowMessageBox();
  void UpdateLanguages();
  // Resume: close the dialog and start the count-down; time stays stopped until it ends.
  void ButtonCloseClick();
  // Abandon the run: save coins and a new best, back to the menu.
  void ButtonHomeClick();
  // Opens the settings dialog over the pause dialog (the page's own opening).
  void ButtonSettingClick();
  // The back key while the dialog shows is the resume button.
  bool OnBackKey() override;
  // The resume count-down is under way (its dialog shows).
  bool CountingDown() const;

  engine::Handle<engine::Object> countTimeResume;  // carries MessageTimeCount
  engine::Handle<engine::Object> effectCount;      // template of the count-down number
  engine::Handle<engine::Object> butShareVideo;
  engine::Handle<engine::Text> textSetting, textGoHome, textButUpVideo;
  engine::Handle<engine::Text> textPause;  // the title
};
