// The missions and challenge dialogs in each of the game's languages: every label of both, in
// every state (the record shown, none, waiting; Apply and Cancel), fits its rectangle once the
// labels have fitted themselves, and the note stays readable; the mission's row reads in the
// language's direction, and the waiting text follows a language chosen after the build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/record_dialogs.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/find_object.h"
#include "support/label_fits.h"

namespace {

using engine::Handle;
using engine::Object;

class RecordDialogsLayout : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(AllLanguages::Build().empty());
    engine::Device::SetScreenSize(540, 960);
  }

  // Shows every part of the dialog at once: each must fit on its own.
  static void ShowAll(const content::RecordDialog& d) {
    d.root->SetActive(true);
    d.parentContent->SetActive(true);
    d.panelWaiting->SetActive(true);
    d.textNoContent->GetObject().SetActive(true);
  }

  static std::vector<const engine::Text*> Labels(const content::RecordDialog& d) {
    std::vector<const engine::Text*> labels = {d.textTitle.Get(), d.textInfo.Get(), d.textNote.Get(),
                                               d.textNoContent.Get(), d.textApplyCancel.Get()};
    Handle<Object> wait = vxtest::FindDescendant(d.panelWaiting, "TextWaiting");
    labels.push_back(wait ? wait->GetComponentPtr<engine::Text>() : nullptr);
    return labels;
  }
};

TEST_F(RecordDialogsLayout, EveryLabelFitsInEveryLanguage) {
  for (int language = 0; language < static_cast<int>(AllLanguages::kLanguageCount); ++language) {
    Modules::indexLanguage = language;
    const std::string where = "language " + std::to_string(language);
    const content::MissionsDialog m = content::BuildMissionsDialog(language);
    const content::ChallengeDialog c = content::BuildChallengeDialog(language);
    // The widest values the server sends: the longest word, the largest amounts.
    m.numRequire->SetText("x100");
    m.numResult->SetText("x1000");
    c.textValueText->SetText("VEXADROME");
    for (const content::RecordDialog* d :
         {static_cast<const content::RecordDialog*>(&m), static_cast<const content::RecordDialog*>(&c)}) {
      ShowAll(*d);
      for (const auto* entry : {&AllLanguages::menuApply, &AllLanguages::menuCancel}) {
        d->textApplyCancel->SetText((*entry)[static_cast<size_t>(language)]);
        Frames(1);
        for (const engine::Text* t : Labels(*d)) vxtest::ExpectFits(t, where + " " + d->root->Name());
      }
      EXPECT_GE(d->textNote->FontSize(), 16.0f) << where << ": the note is still readable";
    }
    for (const engine::Text* t : {m.numRequire.Get(), m.numResult.Get(), c.textValueText.Get()})
      vxtest::ExpectFits(t, where);
    engine::Destroy(m.root);
    engine::Destroy(c.root);
    Frames(1);
  }
}

TEST_F(RecordDialogsLayout, TheMissionReadsFromItemToRewardInTheLanguagesDirection) {
  Modules::indexLanguage = 0;
  const content::MissionsDialog m = content::BuildMissionsDialog(0);
  auto x = [](Handle<engine::Image> icon) {
    return icon->GetObject().ParentPtr()->GetComponentPtr<engine::RectTransform>()->anchoredPosition.x;
  };
  Handle<Object> arrow = m.parentContent->FindChild("Arrow");
  ASSERT_FALSE(arrow.IsNull());
  m.root->SetActive(true);
  struct Case {
    int language;
    bool fromTheRight;
  };
  for (const Case& c : {Case{0, false}, Case{engine::Fonts::Arabic, true}, Case{1, false}, Case{7, false}}) {
    Modules::indexLanguage = c.language;
    m.parentContent->SetActive(false);
    m.parentContent->SetActive(true);
    EXPECT_EQ(x(m.iconRequire) > x(m.iconResult), c.fromTheRight) << c.language;
    // The arrow, drawn pointing up, turns to point at the reward.
    const float z = arrow->LocalEulerAngles().z;
    EXPECT_NEAR(z, c.fromTheRight ? 90.0f : 270.0f, 0.01f) << c.language;
  }
}

TEST_F(RecordDialogsLayout, TheWaitingTextFollowsALanguageChosenAfterTheBuild) {
  Modules::indexLanguage = 0;
  const content::ChallengeDialog c = content::BuildChallengeDialog(0);
  const engine::Text* wait = vxtest::FindDescendant(c.panelWaiting, "TextWaiting")->GetComponentPtr<engine::Text>();
  c.root->SetActive(true);
  c.panelWaiting->SetActive(true);
  EXPECT_EQ(wait->GetText(), AllLanguages::menuPleaseWait[0]);
  c.panelWaiting->SetActive(false);
  Modules::indexLanguage = engine::Fonts::Japanese;
  c.panelWaiting->SetActive(true);
  EXPECT_EQ(wait->GetText(), AllLanguages::menuPleaseWait[engine::Fonts::Japanese]);
}

}  // namespace
