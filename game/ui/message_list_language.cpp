// Filling the language list and choosing a language.
#include "game/ui/message_list_language.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace {
// The pages and dialogs that draw their texts again on a change of language, by the names of
// their refresh functions: each answers its own, and a page not in the scene is skipped.
void Refresh(engine::Handle<engine::Object> target, const char* method) {
  if (engine::TakesMessage(target, method)) engine::SendMessage(target, method);
}

// A text in `language`'s font A, whatever the current language is.
void FontAndText(engine::Text* text, size_t language, const std::string& value) {
  if (!text) return;
  if (engine::FontRef font = lang::FontA(static_cast<int>(language))) text->SetFont(std::move(font));
  text->SetText(value);
}
}  // namespace

void MessageListLanguage::StartShowMessage() {
  // Used below as a direct index without a range check, so Modules::indexLanguage must already be
  // valid for the table.
  const auto current = static_cast<size_t>(Modules::indexLanguage);
  FontAndText(textTitle.Get(), current, AllLanguages::menuLanguage[current]);
  engine::Object* content = contentList.Get();
  if (!content) return;
  engine::Handle<engine::Object> item;
  for (engine::Handle<engine::Object> child : content->Children()) {
    if (child->Name() == "Item") {
      // The first "Item" is the template and survives every refill; children with other names are
      // destroyed.
      if (!item) item = child;
    } else {
      engine::Destroy(child);
    }
  }
  if (!item) return;
  for (size_t i = 0; i < AllLanguages::listLanguage.size(); ++i) {
    if (!AllLanguages::listSupport[i]) continue;
    engine::Handle<engine::Object> row = item;
    // Language 0 fills the template itself and later ones get a copy of it. With languages 0 and 2
    // supported and 1 not, one copy is made, for 2. Copies start with language 0's contents, so
    // icon, name and index are set again on each row.
    if (i > 0) {
      row = engine::Instantiate(item, engine::Vector3(0, 0, 0));
      row->SetParent(contentList);
    }
    if (engine::Handle<engine::Object> avatar = row->FindChild("Avatar")) {
      auto* image = avatar->GetComponentPtr<engine::Image>();
      if (image && i < AllLanguages::listIconLang.size()) image->SetSprite(AllLanguages::listIconLang[i]);
    }
    if (engine::Handle<engine::Object> name = row->FindChild("Name")) {
      // Each name in its own script's font, whatever the current language is.
      FontAndText(name->GetComponentPtr<engine::Text>(), i, AllLanguages::listLanguage[i]);
    }
    if (auto* button = row->GetComponentPtr<ButtonLanguage>()) {
      // The index in the language table, not the row's position, so skipped languages do not shift
      // the choice.
      button->indexLang = static_cast<int>(i);
      button->listLanguageBox = GetObject().Self();
    }
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  if (indexLang < 0 || indexLang >= static_cast<int>(AllLanguages::listLanguage.size())) return;
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  Refresh(settingBox, "StartShowMessage");
  Refresh(pauseBox, "UpdateLanguages");
  if (engine::TakesMessage(Modules::containMainGame, "ChangeAllLanguage")) {
    engine::SendMessage(Modules::containMainGame, "ChangeAllLanguage");
  } else if (PageMainGame* page = PageMainGame::Find()) {
    // The scene keeps the page's component on the main camera, not on the page's root.
    page->ChangeAllLanguage();
  }
  CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

bool MessageListLanguage::OnBackKey() {
  if (!GetObject().ActiveSelf()) return false;
  // Already closing: the key is for the dialog under the list.
  if (const auto* animator = GetObject().GetComponentPtr<engine::Animator>()) {
    if (animator->IsInState("Close")) return false;
  }
  CloseListLanguage();
  return true;
}

void ButtonLanguage::ClickButton() { engine::SendMessage(listLanguageBox, "ChangeLanguage", indexLang); }
