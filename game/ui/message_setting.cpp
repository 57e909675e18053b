// The settings dialog: filling it and what each of its controls changes.
#include "game/ui/message_setting.h"

#include "engine/anim/animator.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace {

constexpr const char* kPrivacyPath = "/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA/";

// A switch is on only at 1: a value an altered store left anywhere else reads as off, and the
// next press turns it on.
const std::vector<std::string>& OnOff(int value) { return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff; }

const std::vector<std::string>& EffectLevel(int value) {
  if (value == 2) return AllLanguages::menuLow;
  if (value == 1) return AllLanguages::menuMedium;
  return AllLanguages::menuHigh;
}

void Show(engine::Handle<engine::Text> label, const std::vector<std::string>& entry) { lang::SetLabel(label, entry); }

}  // namespace

void MessageSetting::RegisterMethods(engine::MethodTable<MessageSetting>& t) {
  t.Add("StartShowMessage", &MessageSetting::StartShowMessage);
  t.Add("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick);
  t.Add("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick);
  t.Add("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick);
  t.Add("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects);
  t.Add("SliderSensitivity", &MessageSetting::SliderSensitivity);
  t.Add("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy);
  t.Add("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld);
  t.Add("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
  t.Add("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy);
  t.Add("ButtonQuitGame", &MessageSetting::ButtonQuitGame);
}

void MessageSetting::VisitHandles(engine::HandleVisitor& v) {
  v(valueLanguage);
  v(valueVolumeBG);
  v(valueVolumeAT);
  v(valueReducedEffect);
  v(valueSkyEffect);
  v(valueCountryEnemy);
  v(valueCurvedWorld);
  v(iconFlag);
  v(sliderSensitivity);
  v(listLanguages);
  v(curvedWorld);
  v(textTitle);
  v(textLanguage);
  v(textBGMusic);
  v(textAGMusic);
  v(textLevelEffect);
  v(textSkyEffect);
  v(textSensitivity);
  v(textCompetitor);
  v(textCurvedWorld);
  v(textButtonPrivacyPolicy);
  v(textButtonQuitGame);
}

void MessageSetting::StartShowMessage() {
  const int language = Modules::indexLanguage;
  if (engine::Image* flag = iconFlag.Get()) {
    if (language >= 0 && static_cast<size_t>(language) < AllLanguages::listIconLang.size()) {
      flag->SetSprite(AllLanguages::listIconLang[static_cast<size_t>(language)]);
    }
  }
  Show(textTitle, AllLanguages::menuSetting);
  Show(textLanguage, AllLanguages::menuLanguage);
  Show(textBGMusic, AllLanguages::menuBGMusic);
  Show(textAGMusic, AllLanguages::menuActionSound);
  Show(textLevelEffect, AllLanguages::menuLevelEffect);
  Show(textSkyEffect, AllLanguages::menuSkyEffect);
  Show(textSensitivity, AllLanguages::menuSensitivity);
  Show(textCompetitor, AllLanguages::menuCompititor);
  Show(textCurvedWorld, AllLanguages::menuCurvedWorld);
  Show(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy);
  Show(textButtonQuitGame, AllLanguages::menuQuitGame);
  ShowValues();
  // Filling is not a change: the slider's event (which saves) stays quiet.
  if (engine::Slider* slider = sliderSensitivity.Get()) {
    slider->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
  }
}

void MessageSetting::ShowValues() {
  lang::SetTextFontA(valueLanguage.Get(), lang::Entry(AllLanguages::listLanguage));
  Show(valueVolumeBG, OnOff(Modules::volumeBackground));
  Show(valueVolumeAT, OnOff(Modules::volumeAction));
  Show(valueReducedEffect, EffectLevel(Modules::reducedEffect));
  Show(valueSkyEffect, OnOff(Modules::skyEffect));
  Show(valueCountryEnemy, Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
  Show(valueCurvedWorld, OnOff(Modules::curvedWorld));
}

void MessageSetting::ButtonLanguageClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  engine::Object* list = listLanguages.Get();
  if (!list) {
    engine::Log("GAME", "settings: no language list in this scene", engine::LogLevel::Debug);
    return;
  }
  list->SetActive(true);
  if (auto* animator = list->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
  if (engine::TakesMessage(listLanguages, "StartShowMessage")) engine::SendMessage(listLanguages, "StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
  Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
  ShowValues();
  // The loop restarts at the new volume: switching off silences it at once.
  if (PageMainGame* page = PageMainGame::Find()) {
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, page->GetObject().Self());
  }
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonVolumeATClick() {
  Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
  ShowValues();
  Modules::SaveSettingValue();
  // After the change: silent when the sounds were just switched off.
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonReducedEffects() {
  // Low -> Medium -> High -> Low; anything else is shown as High and so goes to Low.
  const int now = Modules::reducedEffect;
  Modules::reducedEffect = now == 2 ? 1 : now == 1 ? 0 : 2;
  ShowValues();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::SliderSensitivity() {
  const engine::Slider* slider = sliderSensitivity.Get();
  if (!slider) return;
  // A drag moves the slider every frame; only a new whole step changes the thresholds and the save.
  const int value = engine::RoundToInt(static_cast<double>(slider->Value()) * 100.0);
  if (value == Modules::valueSensitivity) return;
  Modules::valueSensitivity = value;
  Modules::UpdateValueSensitivity();
  Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
  Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
  ShowValues();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
  if (engine::Object* bend = curvedWorld.Get()) bend->SetActive(Modules::curvedWorld == 1);
  ShowValues();
  Modules::SaveSettingValue();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonCloseMessage() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriClose");
  } else {
    GetObject().SetActive(false);
  }
}

std::string MessageSetting::PrivacyPolicyUrl() const { return makerSite + kPrivacyPath; }

void MessageSetting::ButtonPrivacyPolicy() { engine::Device::OpenUrl(PrivacyPolicyUrl()); }

void MessageSetting::ButtonQuitGame() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  engine::Log("GAME", "settings: quit");
  // The frame ends as usual, then the loop stops and the exit path flushes the store.
  engine::Frame::RequestQuit();
}

bool MessageSetting::OnBackKey() {
  if (!GetObject().ActiveInHierarchy()) return false;
  // Already closing: the key is for whatever lies under the dialog.
  if (const auto* animator = GetObject().GetComponentPtr<engine::Animator>()) {
    if (animator->IsInState("Close")) return false;
  }
  ButtonCloseMessage();
  return true;
}
