// The language-list dialog as content builds it: eleven rows, and a click on a copied row
// choosing that row's language (its button was remapped to its own row when copied).
#include <gtest/gtest.h>

#include "content/ui/language_list_dialog.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "game/ui/message_list_language.h"
#include "support/reset_process.h"

namespace {

TEST(LanguageListDialog, EveryRowChoosesItsOwnLanguage) {
  vxtest::ResetProcess();
  engine::World::Get().BeginBatch();
  engine::Handle<engine::Object> canvas = engine::CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Handle<engine::Object> dialog = content::BuildLanguageListDialog(canvas);
  engine::World::Get().EndBatch();
  EXPECT_FALSE(dialog->ActiveSelf()) << "built hidden";

  dialog->SetActive(true);
  auto* list = dialog->GetComponentPtr<MessageListLanguage>();
  list->StartShowMessage();
  const auto& rows = list->contentList->ChildrenView();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(list->textTitle->GetText(), AllLanguages::menuLanguage[0]);
  for (size_t i : {size_t{1}, size_t{9}, size_t{6}}) {
    auto* button = rows[i]->GetComponentPtr<engine::Button>();
    EXPECT_EQ(button->clickTarget, engine::Handle<engine::Component>(rows[i]->GetComponent<ButtonLanguage>()))
        << "a copied row's button calls its own row";
    dialog->SetActive(true);
    button->Click();
    EXPECT_EQ(Modules::indexLanguage, static_cast<int>(i));
  }
  vxtest::ResetProcess();
}

}  // namespace
