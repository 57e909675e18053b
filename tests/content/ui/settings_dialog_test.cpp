// The settings dialog as content builds it: hidden, each control's object named after the
// handler it calls and bound to it, every label of MessageSetting given, the language list on a
// canvas above it; and the pause dialog's title in each language.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/run_dialogs.h"
#include "content/ui/settings_dialog.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/ui/all_languages.h"
#include "game/ui/message_setting.h"
#include "support/find_object.h"
#include "support/reset_process.h"

namespace {

using engine::Handle;
using engine::Object;

Handle<Object> Named(Handle<Object> root, const std::string& name) { return vxtest::FindDescendant(root, name); }

class SettingsDialogBuild : public ::testing::Test {
 protected:
  void SetUp() override { vxtest::ResetProcess(); }
  void TearDown() override { vxtest::ResetProcess(); }
};

TEST_F(SettingsDialogBuild, EveryControlIsNamedAfterAndBoundToItsHandler) {
  const content::SettingsDialog d = content::BuildSettingsDialog(0, {}, {});
  EXPECT_FALSE(d.mesSetting->ActiveSelf()) << "built hidden";
  EXPECT_FALSE(d.listLanguageBox->ActiveSelf()) << "built hidden";
  struct Control {
    const char* object;
    const char* handler;
  };
  const Control controls[] = {
      {"ButtonLanguage", "ButtonLanguageClick"},    {"ButtonVolumeBG", "ButtonVolumeBGClick"},
      {"ButtonVolumeAT", "ButtonVolumeATClick"},    {"ButtonReducedEffects", "ButtonReducedEffects"},
      {"ButtonCountryEnemy", "ButtonCountryEnemy"}, {"ButtonCurvedWorld", "ButtonCurvedWorld"},
      {"ButtonCloseMessage", "ButtonCloseMessage"}, {"ButtonPrivacyPolicy", "ButtonPrivacyPolicy"},
      {"ButtonQuitGame", "ButtonQuitGame"}};
  for (const Control& c : controls) {
    Handle<Object> o = Named(d.mesSetting, c.object);
    ASSERT_TRUE(o) << c.object;
    auto* button = o->GetComponentPtr<engine::Button>();
    ASSERT_NE(button, nullptr) << c.object;
    EXPECT_EQ(button->clickTarget, engine::Handle<engine::Component>(d.setting)) << c.object;
    EXPECT_EQ(button->clickMethod, c.handler) << c.object;
    EXPECT_GE(d.setting->Methods()->IndexOf(c.handler), 0) << c.handler << " is not a method of the dialog";
  }
  Handle<Object> slider = Named(d.mesSetting, "SliderSensitivity");
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->GetComponentPtr<engine::Slider>(), d.setting->sliderSensitivity.Get());
}

TEST_F(SettingsDialogBuild, TheDialogsLabelsAreAllGivenAndTheListSitsAboveIt) {
  const content::SettingsDialog d = content::BuildSettingsDialog(0, {}, {});
  MessageSetting* s = d.setting.Get();
  for (engine::Handle<engine::Text> text :
       {s->valueLanguage, s->valueVolumeBG, s->valueVolumeAT, s->valueReducedEffect, s->valueSkyEffect,
        s->valueCountryEnemy, s->valueCurvedWorld, s->textTitle, s->textLanguage, s->textBGMusic, s->textAGMusic,
        s->textLevelEffect, s->textSkyEffect, s->textSensitivity, s->textCompetitor, s->textCurvedWorld,
        s->textButtonPrivacyPolicy, s->textButtonQuitGame}) {
    EXPECT_TRUE(text.Get()) << "a label of the dialog is missing";
  }
  EXPECT_TRUE(s->iconFlag.Get());
  EXPECT_EQ(s->listLanguages, d.listLanguageBox);
  const auto* below = d.mesSetting->GetComponentPtr<engine::Canvas>();
  const auto* above = d.listLanguageBox->Parent()->GetComponentPtr<engine::Canvas>();
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);
  EXPECT_GT(above->sortOrder, below->sortOrder) << "the back key reaches the list first";
  EXPECT_GT(below->sortOrder, content::kRunDialogSortOrder + 2) << "and the settings before the pause and count-down";
}

TEST_F(SettingsDialogBuild, ThePauseTitleIsInTheDialogsLanguage) {
  for (int language : {0, 6, 7, 10}) {
    const content::PauseDialog p = content::BuildPauseDialog(language);
    EXPECT_EQ(p.textPause->GetText(), AllLanguages::playPause[static_cast<size_t>(language)]) << language;
  }
  EXPECT_EQ(AllLanguages::playPause[1], "ПАУЗА");
}

}  // namespace
