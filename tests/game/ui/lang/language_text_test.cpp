// The one guard behind every localised label: an index a list does not reach reads as "" or as
// no font, and a label is never given "no font" — it keeps its own, whether the language is
// missing from the font list or the machine lacks that script's font (a null entry).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"
#include "support/engine_test.h"

namespace {

const std::vector<std::string> kEntry = {"Play", "Jouer", "Spielen"};

class LanguageText : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedA_ = AllLanguages::listFontLangA;
    savedB_ = AllLanguages::listFontLangB;
    savedLanguage_ = Modules::indexLanguage;
    own_ = engine::Fonts::Default();
    other_ = engine::Fonts::ForLanguage(7).a;  // a font that is not the label's own
    ASSERT_TRUE(own_ && other_ && own_ != other_) << "needs the Noto families installed";
    // Three languages: 0 and 2 have their fonts, 1 has none on this machine.
    AllLanguages::listFontLangA = {other_, nullptr, other_};
    AllLanguages::listFontLangB = {other_, nullptr, other_};
    label_ = engine::CreateObject("Label")->AddComponent<engine::Text>();
    label_->SetFont(own_);
    label_->SetText("before");
  }
  void TearDown() override {
    AllLanguages::listFontLangA = savedA_;
    AllLanguages::listFontLangB = savedB_;
    Modules::indexLanguage = savedLanguage_;
    EngineTest::TearDown();
  }

  std::vector<engine::FontRef> savedA_, savedB_;
  int savedLanguage_ = 0;
  engine::FontRef own_, other_;
  engine::Text* label_ = nullptr;
};

TEST_F(LanguageText, EachLanguageReadsItsOwnEntryAndAnIndexOutOfReachReadsEmpty) {
  struct Case {
    const char* fault;
    int language;
    const char* text;
  };
  const Case cases[] = {
      {"the first language", 0, "Play"},
      {"a later language", 2, "Spielen"},
      {"a negative index must not wrap round to a huge one", -1, ""},
      {"a language the entry lacks must not read past its end", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_EQ(lang::Entry(kEntry, c.language), c.text);
    Modules::indexLanguage = c.language;
    EXPECT_EQ(lang::Entry(kEntry), c.text) << "the current language";
  }
}

TEST_F(LanguageText, ALabelTakesTheLanguagesFontOrKeepsItsOwn) {
  struct Case {
    const char* fault;
    int language;
    bool takesOther;
    const char* text;
  };
  const Case cases[] = {
      {"a language with its font", 0, true, "Play"},
      {"a null font (the family is missing) must not clear the label's", 1, false, "Jouer"},
      {"a language beyond the font list keeps the label's font", 3, false, ""},
      {"a negative index keeps the label's font", -1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    for (bool body : {false, true}) {
      label_->SetFont(own_);
      Modules::indexLanguage = c.language;
      lang::SetLabel(engine::HandleOf(label_), kEntry, body);
      EXPECT_EQ(label_->GetFont(), c.takesOther ? other_ : own_) << (body ? "font B" : "font A");
      EXPECT_EQ(label_->GetText(), c.text);
    }
    label_->SetFont(own_);
    lang::SetTextFontA(label_, "42");
    EXPECT_EQ(label_->GetFont(), c.takesOther ? other_ : own_);
    EXPECT_EQ(label_->GetText(), "42");
  }
}

}  // namespace
