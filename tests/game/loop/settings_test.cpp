// The settings dialog on the main page, as content builds it: what each control changes, shows
// and saves, the sounds it makes, opening from the menu and from the pause dialog, the back key
// from the language list down to the pause dialog, and the redraw after a change of language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/settings_dialog.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/core/deactive_message_box.h"
#include "game/core/message_pause_game.h"
#include "game/core/save_load_data.h"
#include "game/ui/all_languages.h"
#include "game/ui/message_list_language.h"
#include "game/ui/message_setting.h"
#include "page_fixture.h"
#include "support/find_object.h"

namespace pagetest {
namespace {

using engine::AudioSource;
using TextField = engine::Handle<engine::Text> MessageSetting::*;

// Longer than any dialog's pop or close.
constexpr float kPopSeconds = 0.5f;

engine::AudioClipRef Clip(const std::string& name, float seconds) {
  return engine::AudioClip::Create(name, 1, std::vector<float>(static_cast<size_t>(seconds * 48000), 0.1f));
}

Handle<Object> Named(Handle<Object> root, const std::string& name) { return vxtest::FindDescendant(root, name); }

const std::string& Shown(MessageSetting* s, TextField field) { return (s->*field)->GetText(); }

// The eight settings every save writes.
const char* const kSettingKeys[] = {"SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT",  "SaveReducedEffect",
                                    "SaveSkyEffect",   "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld"};

class Settings : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The back key goes to the topmost canvas first, as in the game.
    engine::Ui::InstallFrameHook();
    BuildStage();
    pool = engine::CreateObject("SoundPool");
    for (int i = 0; i < 4; ++i) Modules::audioSource.push_back(engine::HandleOf(pool->AddComponent<AudioSource>()));
    Modules::audioButton = Clip("button", 0.05f);
    Modules::audioBackgrond = Clip("music", 2.0f);
    curved = Plain("CurvedWorld");
    const content::SettingsDialog d = content::BuildSettingsDialog(0, pauseDialog, curved);
    d.mesSetting->AddComponent<DeactiveMessageBox>();
    d.listLanguageBox->AddComponent<DeactiveMessageBox>();
    dialog = d.mesSetting;
    list = d.listLanguageBox;
    setting = d.setting.Get();
    page->mesSetting = dialog;
    page->listLanguageBox = list;
    pauseTitle = engine::HandleOf(Plain("Title", true, pauseDialog)->AddComponent<engine::Text>());
    pauseDialog->GetComponentPtr<MessagePauseGame>()->textPause = pauseTitle;
    tapToPlay = engine::HandleOf(Plain("TapToPlay", true, menu)->AddComponent<engine::Text>());
    page->textTapToPlay = tapToPlay;
    BuildPage();
  }

  void Press(const char* object) {
    Handle<Object> o = Named(dialog, object);
    ASSERT_TRUE(o) << object;
    o->GetComponentPtr<engine::Button>()->Click();
  }
  static void Silence() {
    for (auto h : Modules::audioSource) h->Stop();
  }
  static bool ClickSounded() {
    for (auto h : Modules::audioSource) {
      if (h->IsPlaying() && h->Clip() == Modules::audioButton) return true;
    }
    return false;
  }
  static std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }
  AudioSource* Music() const { return camera->GetComponentPtr<AudioSource>(); }

  Handle<Object> pool, curved, dialog, list;
  MessageSetting* setting = nullptr;
  engine::Handle<engine::Text> pauseTitle, tapToPlay;
};

// ---- The controls ------------------------------------------------------------------------------

struct ControlCase {
  const char* button;
  int32_t* field;
  int32_t before, after;
  TextField value;
  const std::vector<std::string>* shows;
  const char* key;
};

class SettingsControl : public Settings, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(SettingsControl, ChangesShowsAndSavesEverySettingAtOnce) {
  const ControlCase c = GetParam();
  *c.field = c.before;
  page->ButtonSettingClick();
  Press(c.button);
  EXPECT_EQ(*c.field, c.after) << c.button << " from " << c.before;
  EXPECT_EQ(Shown(setting, c.value), (*c.shows)[0]) << c.button << " from " << c.before;
  EXPECT_EQ(Stored(c.key), std::to_string(c.after)) << c.button;
  for (const char* key : kSettingKeys) EXPECT_NE(Stored(key), "") << key << " is written with the others";
}

// Out-of-range values (an altered store) show by the same rules and the next press brings them
// into range.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsControl,
    ::testing::Values(
        ControlCase{"ButtonVolumeBG", &Modules::volumeBackground, 1, 0, &MessageSetting::valueVolumeBG, &AllLanguages::menuOff, "SaveSetVolumeBG"},
        ControlCase{"ButtonVolumeBG", &Modules::volumeBackground, 0, 1, &MessageSetting::valueVolumeBG, &AllLanguages::menuOn, "SaveSetVolumeBG"},
        ControlCase{"ButtonVolumeBG", &Modules::volumeBackground, 7, 1, &MessageSetting::valueVolumeBG, &AllLanguages::menuOn, "SaveSetVolumeBG"},
        ControlCase{"ButtonVolumeAT", &Modules::volumeAction, 1, 0, &MessageSetting::valueVolumeAT, &AllLanguages::menuOff, "SaveSetVolumeAT"},
        ControlCase{"ButtonVolumeAT", &Modules::volumeAction, -2, 1, &MessageSetting::valueVolumeAT, &AllLanguages::menuOn, "SaveSetVolumeAT"},
        ControlCase{"ButtonReducedEffects", &Modules::reducedEffect, 0, 2, &MessageSetting::valueReducedEffect, &AllLanguages::menuLow, "SaveReducedEffect"},
        ControlCase{"ButtonReducedEffects", &Modules::reducedEffect, 2, 1, &MessageSetting::valueReducedEffect, &AllLanguages::menuMedium, "SaveReducedEffect"},
        ControlCase{"ButtonReducedEffects", &Modules::reducedEffect, 1, 0, &MessageSetting::valueReducedEffect, &AllLanguages::menuHigh, "SaveReducedEffect"},
        ControlCase{"ButtonReducedEffects", &Modules::reducedEffect, 9, 2, &MessageSetting::valueReducedEffect, &AllLanguages::menuLow, "SaveReducedEffect"},
        ControlCase{"ButtonCountryEnemy", &Modules::countryEnemy, 1, 0, &MessageSetting::valueCountryEnemy, &AllLanguages::menuFriend, "SaveCountryEnemy"},
        ControlCase{"ButtonCountryEnemy", &Modules::countryEnemy, 0, 1, &MessageSetting::valueCountryEnemy, &AllLanguages::menuCountry, "SaveCountryEnemy"},
        ControlCase{"ButtonCountryEnemy", &Modules::countryEnemy, 5, 0, &MessageSetting::valueCountryEnemy, &AllLanguages::menuFriend, "SaveCountryEnemy"},
        ControlCase{"ButtonCurvedWorld", &Modules::curvedWorld, 1, 0, &MessageSetting::valueCurvedWorld, &AllLanguages::menuOff, "SaveCurvedWorld"},
        ControlCase{"ButtonCurvedWorld", &Modules::curvedWorld, 3, 1, &MessageSetting::valueCurvedWorld, &AllLanguages::menuOn, "SaveCurvedWorld"}));
// clang-format on

TEST_F(Settings, ThreePressesOnTheEffectsFromHighGiveLowMediumHigh) {
  Modules::reducedEffect = 0;
  page->ButtonSettingClick();
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    Press("ButtonReducedEffects");
    shown.push_back(Shown(setting, &MessageSetting::valueReducedEffect));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Low", "Medium", "High"}));
}

TEST_F(Settings, TheCurvedWorldSwitchShowsAndHidesTheBend) {
  page->ButtonSettingClick();
  Press("ButtonCurvedWorld");
  EXPECT_FALSE(curved->ActiveSelf());
  Press("ButtonCurvedWorld");
  EXPECT_TRUE(curved->ActiveSelf());
}

TEST_F(Settings, TheGameSoundsSwitchSilencesItsOwnClickAndThenPlaysIt) {
  page->ButtonSettingClick();
  Silence();
  Press("ButtonVolumeAT");
  EXPECT_FALSE(ClickSounded()) << "switched off: the confirming click is silent";
  Press("ButtonVolumeAT");
  EXPECT_TRUE(ClickSounded()) << "switched on: it plays";
}

TEST_F(Settings, TheMusicSwitchRestartsTheLoopSilentThenLoud) {
  page->ButtonSettingClick();
  Press("ButtonVolumeBG");
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(Music()->Clip(), Modules::audioBackgrond);
  EXPECT_EQ(Music()->Volume(), 0.0f);
  Press("ButtonVolumeBG");
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(Music()->Volume(), 1.0f);
}

struct SliderCase {
  float value;
  int sensitivity;
  float threshold;
};

class SettingsSlider : public Settings, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SettingsSlider, MovesTheSensitivityAndThePagesThresholdsSilently) {
  const SliderCase c = GetParam();
  page->ButtonSettingClick();
  Silence();
  setting->sliderSensitivity->SetValue(c.value);
  EXPECT_EQ(Modules::valueSensitivity, c.sensitivity);
  EXPECT_FLOAT_EQ(page->minSwipeDistX, c.threshold);
  EXPECT_FLOAT_EQ(page->minSwipeDistY, c.threshold);
  EXPECT_EQ(Stored("SaveSensitivity"), std::to_string(c.sensitivity));
  EXPECT_FALSE(ClickSounded()) << "the slider makes no sound";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSlider,
                         ::testing::Values(SliderCase{0.0f, 0, 60}, SliderCase{1.0f, 100, 40},
                                           SliderCase{0.254f, 25, 55}, SliderCase{0.876f, 88, 42}));

TEST_F(Settings, ThePrivacyButtonOpensThePageInTheBrowserSilently) {
  std::vector<std::string> lines;
  engine::SetLogSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  page->ButtonSettingClick();
  Silence();
  Press("ButtonPrivacyPolicy");
  engine::SetLogSink({});
  const std::string wanted = "open URL " + setting->makerSite + "/Vexadrome-Multiplayer-Runner-Privacy-PolicyEULA/";
  bool opened = false;
  for (const std::string& line : lines) opened = opened || line.find(wanted) != std::string::npos;
  EXPECT_TRUE(opened) << "no line with: " << wanted;
  EXPECT_FALSE(ClickSounded());
}

TEST_F(Settings, QuitClicksAndAsksTheLoopToStop) {
  page->ButtonSettingClick();
  Silence();
  ASSERT_FALSE(engine::Frame::QuitRequested());
  Press("ButtonQuitGame");
  EXPECT_TRUE(engine::Frame::QuitRequested());
  EXPECT_TRUE(ClickSounded());
}

// ---- Opening and closing -------------------------------------------------------------------------

TEST_F(Settings, TheMenuOpensTheDialogFilledWithTheSettingsAsTheyAreWithoutSaving) {
  Modules::volumeBackground = 0;
  Modules::reducedEffect = 1;
  Modules::countryEnemy = 0;
  Modules::valueSensitivity = 30;
  page->ButtonSettingClick();
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_EQ(Shown(setting, &MessageSetting::textTitle), "SETTINGS");
  EXPECT_EQ(Shown(setting, &MessageSetting::valueLanguage), "English");
  EXPECT_EQ(Shown(setting, &MessageSetting::valueVolumeBG), "Off");
  EXPECT_EQ(Shown(setting, &MessageSetting::valueVolumeAT), "On");
  EXPECT_EQ(Shown(setting, &MessageSetting::valueReducedEffect), "Medium");
  EXPECT_EQ(Shown(setting, &MessageSetting::valueSkyEffect), "Off");
  EXPECT_EQ(Shown(setting, &MessageSetting::valueCountryEnemy), "Friend");
  EXPECT_FLOAT_EQ(setting->sliderSensitivity->Value(), 0.3f);
  for (const char* key : kSettingKeys) EXPECT_EQ(Stored(key), "") << key << ": opening is not a change";
}

TEST_F(Settings, ThePauseDialogOpensItOverThePausedRun) {
  ASSERT_TRUE(StartRun());
  page->ButtonPauseGameClick();
  Modules::volumeAction = 0;
  pauseDialog->GetComponentPtr<MessagePauseGame>()->ButtonSettingClick();
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_EQ(Shown(setting, &MessageSetting::valueVolumeAT), "Off") << "filled as it opens";
  Seconds(kPopSeconds);
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_TRUE(pauseDialog->ActiveSelf()) << "the pause dialog waits under it";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the run stays paused";
  Press("ButtonCloseMessage");
  Seconds(kPopSeconds);
  EXPECT_FALSE(dialog->ActiveSelf()) << "its close runs on unscaled time and hides it";
  EXPECT_TRUE(pauseDialog->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(Settings, TheBackKeyClosesTheListThenTheSettingsThenResumes) {
  ASSERT_TRUE(StartRun());
  BackKey();  // pause
  pauseDialog->GetComponentPtr<MessagePauseGame>()->ButtonSettingClick();
  Press("ButtonLanguage");
  ASSERT_TRUE(list->ActiveSelf());
  Seconds(kPopSeconds);

  BackKey();
  Seconds(kPopSeconds);
  EXPECT_FALSE(list->ActiveSelf()) << "the list is on top";
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_FALSE(countDown->ActiveSelf());

  BackKey();
  Seconds(kPopSeconds);
  EXPECT_FALSE(dialog->ActiveSelf()) << "then the settings";
  EXPECT_TRUE(pauseDialog->ActiveSelf());
  EXPECT_FALSE(countDown->ActiveSelf());

  BackKey();
  EXPECT_TRUE(countDown->ActiveSelf()) << "then the pause dialog resumes";
}

TEST_F(Settings, ABackPressWhileTheSettingsCloseGoesToThePauseDialog) {
  ASSERT_TRUE(StartRun());
  page->ButtonPauseGameClick();
  pauseDialog->GetComponentPtr<MessagePauseGame>()->ButtonSettingClick();
  Seconds(kPopSeconds);
  BackKey();
  ASSERT_TRUE(dialog->ActiveSelf()) << "still closing";
  BackKey();
  EXPECT_TRUE(countDown->ActiveSelf());
}

TEST_F(Settings, InTheMenuTheBackKeyOpensAndClosesTheSettings) {
  BackKey();
  EXPECT_TRUE(dialog->ActiveSelf());
  Seconds(kPopSeconds);
  BackKey();
  Seconds(kPopSeconds);
  EXPECT_FALSE(dialog->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "nothing else took the press";
  BackKey();
  EXPECT_TRUE(dialog->ActiveSelf());
}

// ---- Language ---------------------------------------------------------------------------------

TEST_F(Settings, AChosenLanguageRedrawsTheSettingsThePauseDialogAndTheMenu) {
  page->ButtonSettingClick();
  Press("ButtonLanguage");
  auto* languages = list->GetComponentPtr<MessageListLanguage>();
  ASSERT_EQ(languages->contentList->ChildCount(), 11);
  constexpr int kJapanese = 7;
  languages->contentList->Child(kJapanese)->GetComponentPtr<engine::Button>()->Click();

  EXPECT_EQ(Modules::indexLanguage, kJapanese);
  EXPECT_EQ(Stored("SaveSetLanguage"), AllLanguages::listLangShort[kJapanese]);
  EXPECT_EQ(Shown(setting, &MessageSetting::textTitle), AllLanguages::menuSetting[kJapanese]);
  EXPECT_EQ(Shown(setting, &MessageSetting::valueLanguage), AllLanguages::listLanguage[kJapanese]);
  EXPECT_EQ(Shown(setting, &MessageSetting::valueCurvedWorld), AllLanguages::menuOn[kJapanese]);
  EXPECT_EQ(pauseTitle->GetText(), AllLanguages::playPause[kJapanese]);
  EXPECT_EQ(tapToPlay->GetText(), AllLanguages::menuTapToPlay[kJapanese]);
  Seconds(kPopSeconds);
  EXPECT_FALSE(list->ActiveSelf()) << "the list closes after a choice";
  EXPECT_TRUE(dialog->ActiveSelf()) << "the settings stay open";
}

}  // namespace
}  // namespace pagetest
