// The language list: its rows, the choice of a language and what is redrawn after it.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/ui/all_languages.h"
#include "game/ui/message_list_language.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;

namespace {

// Stands in for a page or dialog that draws its texts again when told.
class Redraws : public engine::ComponentT<Redraws> {
 public:
  const char* TypeName() const override { return "Redraws"; }
  // Three message names lead to one counter, so the same class can stand in for the settings box,
  // the pause box and the main page, whichever message each is sent.
  static void RegisterMethods(engine::MethodTable<Redraws>& t) {
    t.Add("StartShowMessage", &Redraws::Count);
    t.Add("UpdateLanguages", &Redraws::Count);
    t.Add("ChangeAllLanguage", &Redraws::Count);
  }
  void Count() {
    ++times;
    // Records the language at the moment of the call. A redraw sent before the new index was
    // stored would leave the old number here.
    languageSeen = Modules::indexLanguage;
  }
  int times = 0;
  int languageSeen = -1;
};

class LanguageListTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 11; ++i) AllLanguages::listFontLangA.push_back(engine::Fonts::ForLanguage(i).a);

    engine::World::Get().BeginBatch();
    dialog_ = engine::CreateObject("MessageListLanguage");
    dialog_->AddComponent<engine::Animator>();
    list_ = dialog_->AddComponent<MessageListLanguage>();
    list_->textTitle = engine::HandleOf(engine::CreateObject("Title", dialog_)->AddComponent<engine::Text>());
    list_->contentList = engine::CreateObject("Content", dialog_);
    Handle<Object> item = engine::CreateObject("Item", list_->contentList);
    item->AddComponent<ButtonLanguage>();
    engine::CreateObject("Avatar", item)->AddComponent<engine::Image>();
    engine::CreateObject("Name", item)->AddComponent<engine::Text>();
    list_->settingBox = engine::CreateObject("MessageSetting");
    settings_ = list_->settingBox->AddComponent<Redraws>();
    list_->pauseBox = engine::CreateObject("MessagePauseGame");
    pause_ = list_->pauseBox->AddComponent<Redraws>();
    Modules::containMainGame = engine::CreateObject("ContainMainGame");
    page_ = Modules::containMainGame->AddComponent<Redraws>();
    engine::World::Get().EndBatch();
  }
  std::vector<Object*> Rows() const {
    const auto& rows = list_->contentList->ChildrenView();
    return {rows.begin(), rows.end()};
  }

  Handle<Object> dialog_;
  MessageListLanguage* list_ = nullptr;
  Redraws *settings_ = nullptr, *pause_ = nullptr, *page_ = nullptr;
};

TEST_F(LanguageListTest, EveryLanguageGetsARowInItsOwnFontAndReopeningDoesNotDuplicate) {
  Modules::indexLanguage = 2;
  for (int opening = 0; opening < 2; ++opening) {
    list_->StartShowMessage();
    engine::WorldFrame::RunDestroyQueue();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 11u) << "opening " << opening;
    for (size_t i = 0; i < rows.size(); ++i) {
      auto* name = rows[i]->FindChild("Name")->GetComponentPtr<engine::Text>();
      EXPECT_EQ(name->GetText(), AllLanguages::listLanguage[i]);
      EXPECT_EQ(name->GetFont(), AllLanguages::listFontLangA[i]) << "each name in its own font";
      EXPECT_EQ(rows[i]->GetComponentPtr<ButtonLanguage>()->indexLang, static_cast<int>(i));
    }
  }
  EXPECT_EQ(list_->textTitle->GetText(), AllLanguages::menuLanguage[2]);
  EXPECT_EQ(list_->textTitle->GetFont(), AllLanguages::listFontLangA[2]);
}

TEST_F(LanguageListTest, ChoosingChineseSavesItAndRedrawsTheOpenPagesInIt) {
  Modules::LoadDataSave();  // as at start-up: binds the save to this device's key
  list_->StartShowMessage();
  // Rows follow the language columns, so row 9 is column 9; the name is checked before the click
  // so that a changed order fails clearly.
  Object* chinese = Rows()[9];
  ASSERT_EQ(chinese->FindChild("Name")->GetComponentPtr<engine::Text>()->GetText(), "中文");
  chinese->GetComponentPtr<ButtonLanguage>()->ClickButton();

  EXPECT_EQ(Modules::indexLanguage, 9);
  // The save holds the language's short name, not its number.
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "CN");
  for (Redraws* r : {settings_, pause_, page_}) {
    // Exactly one redraw each: none would leave old texts on the page, and a second would be
    // wasted work.
    EXPECT_EQ(r->times, 1);
    EXPECT_EQ(r->languageSeen, 9) << "redrawn after the choice, in the new language";
  }
  EXPECT_TRUE(dialog_->GetComponentPtr<engine::Animator>()->IsTriggerSet("TriClose"));
  EXPECT_EQ(Modules::autoCheckLang, 1) << "the automatic choice flag is left alone";

  // The choice survives a restart: the record as a process begins it, the store kept.
  Modules::ResetToDefaults();
  // The reset has cleared the index in memory, so the 9 can only come from the saved short name,
  // turned back into a column.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::indexLanguage, 9);
}

TEST_F(LanguageListTest, BackKeyClosesTheListOnlyWhileItIsShown) {
  auto* animator = dialog_->GetComponentPtr<engine::Animator>();
  // A true result goes with the close trigger being set, a false one with nothing happening.
  EXPECT_TRUE(list_->OnBackKey());
  EXPECT_TRUE(animator->IsTriggerSet("TriClose"));
  // The trigger stays set until it is cleared; without this the last check would see the one from
  // the first key press.
  animator->ResetTrigger("TriClose");
  dialog_->SetActive(false);
  EXPECT_FALSE(list_->OnBackKey());
  EXPECT_FALSE(animator->IsTriggerSet("TriClose"));
}

}  // namespace
