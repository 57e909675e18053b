// The language list: one row per offered language, each name in its own script's font; a row's
// button chooses that language, saves it and redraws the open dialogs and the main page in it.
// MessageListLanguage is the dialog's component, ButtonLanguage each row's.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class MessageListLanguage : public engine::ComponentT<MessageListLanguage> {
 public:
  const char* TypeName() const override { return "MessageListLanguage"; }
  static void RegisterMethods(engine::MethodTable<MessageListLanguage>& t) {
    t.Add("StartShowMessage", &MessageListLanguage::StartShowMessage);
    t.Add("ChangeLanguage", &MessageListLanguage::ChangeLanguage);
    t.Add("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
  }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(settingBox);
    v(pauseBox);
    v(contentList);
    v(textTitle);
  }
  // While the list is shown the back key closes it.
  bool OnBackKey() override;

  // Fills the list afresh (rows of an earlier opening go).
  void StartShowMessage();
  void ChangeLanguage(int indexLang);
  void CloseListLanguage();

  engine::Handle<engine::Object> settingBox;
  engine::Handle<engine::Object> pauseBox;
  engine::Handle<engine::Object> contentList;  // holds the template row "Item"
  engine::Handle<engine::Text> textTitle;
};

class ButtonLanguage : public engine::ComponentT<ButtonLanguage> {
 public:
  const char* TypeName() const override { return "ButtonLanguage"; }
  static void RegisterMethods(engine::MethodTable<ButtonLanguage>& t) {
    t.Add("ClickButton", &ButtonLanguage::ClickButton);
  }
  void VisitHandles(engine::HandleVisitor& v) override { v(listLanguageBox); }
  void ClickButton();

  int indexLang = 0;
  engine::Handle<engine::Object> listLanguageBox;
};
