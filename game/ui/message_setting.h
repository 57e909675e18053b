// MessageSetting: the settings dialog. It shows the player's settings as they stand in Modules
// (language, music, game sounds, level of effects, sensitivity, competitor, curved world, and
// the sky-effects line that nothing changes) and changes them: every press applies at once and
// writes all the settings to the save store. It also opens the language list, the privacy page
// in the browser, and quits the game.
// Owns nothing: it keeps no state of its own and is filled afresh each time it opens or the
// language changes. The language list and the curved-world object belong to the scene.
// Lifetime: a component on the settings dialog's root, which the scene builds once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

class MessageSetting : public engine::ComponentT<MessageSetting> {
 public:
  const char* TypeName() const override { return "MessageSetting"; }
  static void RegisterMethods(engine::MethodTable<MessageSetting>& t);
  void VisitHandles(engine::HandleVisitor& v) override;

  // Fills every label and value in the current language; the language list calls it after a
  // change, and every opening does.
  void StartShowMessage();

  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  // The slider's value-changed event: its value (0 to 1) becomes the sensitivity.
  void SliderSensitivity();
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();
  // While the dialog shows (and is not already closing) the key closes it.
  bool OnBackKey() override;

  // The page ButtonPrivacyPolicy opens.
  std::string PrivacyPolicyUrl() const;

  engine::Handle<engine::Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect,
      valueCountryEnemy, valueCurvedWorld;
  engine::Handle<engine::Image> iconFlag;
  engine::Handle<engine::Slider> sliderSensitivity;
  engine::Handle<engine::Object> listLanguages;
  engine::Handle<engine::Object> curvedWorld;
  engine::Handle<engine::Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect,
      textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;
  // The maker's web site, a setting; the privacy page is a fixed path on it.
  std::string makerSite = "https://www.vexadrome.com";

 private:
  // Shows the values only (labels stay), after a press.
  void ShowValues();
};
