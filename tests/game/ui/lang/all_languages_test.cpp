// The localisation table as the game sees it (built from the embedded content/lang files) and
// the parser that turns a translator's file into texts, with the errors it must report.
#include "game/ui/all_languages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/modules.h"
#include "support/engine_test.h"

// The embedded files, as generated from content/lang; declared the same way the table does.
namespace vx::lang_data {
// The index is shared: FilePath(i) and FileText(i) describe the same file for each i below
// FileCount(). These are redeclared here rather than included, so a changed name or parameter
// shows up when linking, not when compiling.
size_t FileCount();
std::string_view FilePath(size_t index);
std::string_view FileText(size_t index);
}  // namespace vx::lang_data

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Column of English in each entry's vector of texts. Loops that compare translations with English
// start at 1 because this is 0.
constexpr size_t kEnglish = 0;

// Every entry's texts by key, list items as "heroInfoHero.3", straight from the public fields so
// the tests also see what the game's pages read.
std::map<std::string, const std::vector<std::string>*> AllEntries() {
  // The values point at the table's own vectors instead of copying them, so a test gathers the map
  // after building the table it wants to look at.
  std::map<std::string, const std::vector<std::string>*> entries;
// The field's own name becomes the key, so a field and its key in a language file are spelled
// alike. The table's list macro expands this once per text, which brings a new entry under the
// tests below without editing them.
#define VX_ENTRY_TEXT(name) entries[#name] = &AllLanguages::name;
  VX_LANGUAGE_TEXTS(VX_ENTRY_TEXT)
#undef VX_ENTRY_TEXT
#define VX_ENTRY_LIST(name, count)                                                  \
  for (size_t i = 0; i < AllLanguages::name.size(); ++i) {                          \
    entries[std::string(#name) + "." + std::to_string(i)] = &AllLanguages::name[i]; \
  }
  VX_LANGUAGE_LISTS(VX_ENTRY_LIST)
#undef VX_ENTRY_LIST
  return entries;
}

// The process reset builds the table again after every test, so one built from broken files
// does not outlive it.
class AllLanguagesTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_THAT(AllLanguages::Build(), IsEmpty());
  }
};

// Runs first in its own process under CTest, before anything calls Build(): the entries the
// save code and loading texts read during start-up must already be there.
TEST(AllLanguagesStaticInit, EntriesAreFilledBeforeBuildRuns) {
  // This is a plain TEST because the fixture's SetUp would call Build first and hide an empty
  // table. The 300 below shows that placeholders are filled in at this stage too.
  EXPECT_THAT(AllLanguages::IncompleteEntries(), IsEmpty());
  EXPECT_EQ(AllLanguages::topNoName[kEnglish], "No name");
  EXPECT_THAT(AllLanguages::menuNoteInvite[kEnglish], HasSubstr("(300 coins/ friend)"));
}

TEST_F(AllLanguagesTest, EveryEntryHasANonEmptyTextInEveryLanguage) {
  EXPECT_THAT(AllLanguages::IncompleteEntries(), IsEmpty());
  const auto entries = AllEntries();
  // A map merges equal keys, so a key used twice, or a field that Keys() leaves out, shows up as a
  // difference between the two counts.
  EXPECT_EQ(entries.size(), AllLanguages::Keys().size());
  for (const auto& [key, texts] : entries) {
    // The size must be right before the inner loop runs, because lang also indexes listLangFile
    // for the message.
    ASSERT_EQ(texts->size(), AllLanguages::kLanguageCount) << key;
    for (size_t lang = 0; lang < texts->size(); ++lang) {
      EXPECT_FALSE((*texts)[lang].empty()) << key << " in " << AllLanguages::listLangFile[lang];
    }
  }
}

TEST_F(AllLanguagesTest, ListEntriesHaveOneItemPerCharacterBoardAndPrize) {
  // Items are numbered from 0, so seven heroes means keys heroInfoHero.0 to heroInfoHero.6. The
  // parser test relies on this when it expects heroInfoHero.7 to be unknown.
  EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
  EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
  EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
  EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), AllLanguages::otherNameItemBonus.size());
}

// Works in both directions: an embedded file without a language and a language without a file each
// make the two name lists differ.
TEST_F(AllLanguagesTest, EveryEmbeddedFileIsALanguageAndParsesCleanly) {
  std::vector<std::string> names;
  for (size_t f = 0; f < vx::lang_data::FileCount(); ++f) {
    const std::string name(vx::lang_data::FilePath(f));
    names.push_back(name);
    // Parsing one file at a time finds faults inside that file. Comparisons between files, such as
    // colour tags against English, are made by BuildFrom.
    const auto parsed = AllLanguages::ParseLanguage(name, vx::lang_data::FileText(f), 300);
    EXPECT_THAT(parsed.errors, IsEmpty()) << name;
  }
  std::vector<std::string> expected;
  // listLangFile holds bare codes such as "ar", while the embedded paths carry the extension.
  for (const auto& code : AllLanguages::listLangFile) expected.push_back(code + ".txt");
  // The order of embedding is free, but each name must occur exactly once.
  EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(expected));
}

// One column number selects the same language in each list and in each entry. The short name and
// the file code can differ: column 6 is "SA" in one list and "ar" in the other.
TEST_F(AllLanguagesTest, LanguageListsAreIndexAligned) {
  EXPECT_EQ(AllLanguages::listLanguage.size(), AllLanguages::kLanguageCount);
  EXPECT_EQ(AllLanguages::listLangShort.size(), AllLanguages::kLanguageCount);
  EXPECT_EQ(AllLanguages::listLangFile.size(), AllLanguages::kLanguageCount);
  EXPECT_EQ(AllLanguages::listLangShort[10], "VN");
  EXPECT_EQ(AllLanguages::listLangShort[6], "SA");
  EXPECT_EQ(AllLanguages::listLanguage[9], "中文");
  EXPECT_EQ(AllLanguages::listLangFile[6], "ar");
}

TEST_F(AllLanguagesTest, SpotChecksOfIndexAlignment) {
  struct Case {
    const std::vector<std::string>* entry;
    size_t lang;
    std::string text;
  };
  const Case cases[] = {
      {&AllLanguages::topNoName, 0, "No name"},
      {&AllLanguages::topNoName, 1, "Без имени"},
      {&AllLanguages::topNoName, 10, "Không tên"},
      {&AllLanguages::menuWaitMoment, 0, "Wait a moment..."},
      {&AllLanguages::menuTapToPlay, 0, "Tap to play"},
      {&AllLanguages::menuTapToPlay, 3, "Tippen zum Spielen"},
      {&AllLanguages::menuCompititor, 0, "COMPETITOR\n(Need to reset)"},
      {&AllLanguages::playUseHoverboard, 0, "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
      {&AllLanguages::notifiContent, 0, "You can be the best! Hurry back and put your skills at test!"},
      {&AllLanguages::otherNameItemBonus[0], 0, "COIN PACKAGE"},
      {&AllLanguages::otherInfoItemBonus[4], 0, "Boost your score on the go."},
      {&AllLanguages::heroInfoHoverboard[7], 0, "Gold Wings of Horus\nLength: 80 cm\nWidth: 28 cm\nWeight: 0.5 kg"},
      {&AllLanguages::heroInfoHero[6], 0,
       "Name: Kiki\nAmerican\nHeight: 145 cm\nWeight: 42 kg\nHobbies: Loves to Party"},
      {&AllLanguages::heroInfoHero[3], 7, "名前：Akio\n男の子\n日本人\n14歳\n身長：138 cm\n体重：38 kg\n趣味：武道"},
  };
  for (const Case& c : cases) EXPECT_EQ((*c.entry)[c.lang], c.text);
}

// One code point per element; the files are UTF-8 and a bad byte shows as 0xFFFD.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // clang-format off
    const size_t len = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    // clang-format on
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits from the first byte: 0x7F >> len leaves 0x1F for two bytes,
    // 0x0F for three and 0x07 for four.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    // Each further byte adds six bits. For C3 A9 the first byte leaves 3, and (3 << 6) | 0x29
    // gives 0xE9, which is é.
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Both ends belong to the range.
bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// A text filed under the wrong language (a swapped line or file) shows up as letters of a
// script that language does not use.
TEST_F(AllLanguagesTest, EveryTextIsWrittenInItsLanguagesScript) {
  auto latin = [](char32_t c) {
    return InRange(c, 0xA0, 0x24F) || InRange(c, 0x300, 0x36F) || InRange(c, 0x1E00, 0x1EFF);
  };
  auto punctuation = [](char32_t c) {
    return InRange(c, 0x2000, 0x206F) || InRange(c, 0x3000, 0x303F) || InRange(c, 0xFF00, 0xFFEF);
  };
  auto kana = [](char32_t c) { return InRange(c, 0x3040, 0x30FF); };
  using Allowed = bool (*)(char32_t);
  const std::map<std::string, Allowed> scripts = {
      {"en", [](char32_t) { return false; }},
      {"ru", [](char32_t c) { return InRange(c, 0x400, 0x4FF); }},
      {"ar", [](char32_t c) { return InRange(c, 0x600, 0x6FF); }},
      {"ja", [](char32_t c) { return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x4E00, 0x9FFF); }},
      {"ko", [](char32_t c) { return InRange(c, 0xAC00, 0xD7AF); }},
      {"zh", [](char32_t c) { return InRange(c, 0x4E00, 0x9FFF); }},
  };
  size_t japaneseWithKana = 0;
  for (const auto& [key, texts] : AllEntries()) {
    for (size_t lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
      const std::string& code = AllLanguages::listLangFile[lang];
      const auto found = scripts.find(code);
      bool anyKana = false;
      for (char32_t c : CodePoints((*texts)[lang])) {
        if (c < 0x80 || punctuation(c)) continue;
        anyKana = anyKana || kana(c);
        const bool ok = found != scripts.end() ? found->second(c) : latin(c);
        EXPECT_TRUE(ok) << key << " in " << code << " has U+" << std::hex << static_cast<uint32_t>(c) << ": "
                        << (*texts)[lang];
        if (!ok) break;
      }
      if (code == "ja" && anyKana) ++japaneseWithKana;
      if (code == "zh") {
        for (char32_t c : CodePoints((*texts)[lang])) EXPECT_FALSE(kana(c)) << key;
      }
    }
  }
  // Japanese and Chinese share Han characters; kana in most Japanese texts tells them apart.
  EXPECT_GT(japaneseWithKana, AllLanguages::Keys().size() / 2);
}

// ColourTags flattens a text into a list: the colour for an opening tag, "/" for a closing one and
// "unclosed" at the end if a tag is still open. After a stray close the list ends, so the later
// green tag in that case is not reported. A lone "<" is ordinary text.
TEST(ColourTags, ReadsBalancedAndBrokenTags) {
  struct Case {
    std::string text;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {"plain <3 text", {}},
      {"a <color=green>b</color> c <color=orange>d</color>", {"green", "/", "orange", "/"}},
      {"<color=lime>open", {"lime", "unclosed"}},
      {"closed</color> <color=green>", {"stray close"}},
      {"<color=green", {"green", "unclosed"}},
      {"<color=green><color=lime>x</color></color>", {"green", "lime", "/", "/"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLanguages::ColourTags(c.text), c.tags) << c.text;
}

TEST_F(AllLanguagesTest, ColourTagsAreBalancedAndMatchEnglish) {
  // The comparison with English would still pass if a tag were dropped from every language at
  // once. Counting the tagged English entries catches that, and the number changes when an entry
  // gains or loses its tags.
  size_t tagged = 0;
  for (const auto& [key, texts] : AllEntries()) {
    const auto english = AllLanguages::ColourTags((*texts)[kEnglish]);
    if (!english.empty()) ++tagged;
    // "unclosed" and "stray close" are not in this set, so English must be balanced. The
    // translations are then balanced too, because their lists must equal the English one, in the
    // same order.
    EXPECT_THAT(english, ::testing::Each(::testing::AnyOf("/", "green", "orange", "lime"))) << key;
    for (size_t lang = 1; lang < AllLanguages::kLanguageCount; ++lang) {
      EXPECT_EQ(AllLanguages::ColourTags((*texts)[lang]), english)
          << key << " in " << AllLanguages::listLangFile[lang] << ": " << (*texts)[lang];
    }
  }
  // menuNoteShare, menuNoteInvite, menuNoteRate, menuNoteHoverboard, menuNoteKeys,
  // playBonusContent, playUseHoverboard, playUseHoverbike, playBeginMove.
  EXPECT_EQ(tagged, 9u);
}

TEST_F(AllLanguagesTest, PlaceholdersAreAllSubstituted) {
  for (const auto& [key, texts] : AllEntries()) {
    for (size_t lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
      // A brace of either kind in a finished text means that a placeholder was not replaced.
      EXPECT_EQ((*texts)[lang].find_first_of("{}"), std::string::npos)
          << key << " in " << AllLanguages::listLangFile[lang];
    }
  }
  EXPECT_EQ(AllLanguages::menuNoteInvite[kEnglish],
            "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The "
            "more friends you invite, the more coins you will get.");
  EXPECT_EQ(AllLanguages::menuInforDetail[kEnglish],
            "Vexadrome - Multiplayer Runner is a fun, addicting, endless running game.");
  for (size_t lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
    EXPECT_EQ(AllLanguages::notifiTitle[lang], AllLanguages::gameName);
    EXPECT_THAT(AllLanguages::menuNoteInvite[lang], HasSubstr("300"));
  }
}

TEST_F(AllLanguagesTest, BuildPutsInTheInvitationBonusInEffect) {
  // The bonus is set before Build because the number becomes part of the stored text; changing it
  // later would leave the old number in place until the next Build.
  Modules::coinBonusInvite = 450;
  ASSERT_THAT(AllLanguages::Build(), IsEmpty());
  for (size_t lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
    EXPECT_THAT(AllLanguages::menuNoteInvite[lang], HasSubstr("450"));
    // Checking that 300 is gone as well shows that the text was replaced in each language and not
    // merely added to.
    EXPECT_THAT(AllLanguages::menuNoteInvite[lang], ::testing::Not(HasSubstr("300")));
  }
}

// Whole-word match, so "Max" is not found in "Maximum".
bool ContainsName(std::string_view text, std::string_view name) {
  auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const bool startOk = at == 0 || !alnum(text[at - 1]);
    const size_t end = at + name.size();
    const bool endOk = end == text.size() || !alnum(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

TEST(ContainsName, MatchesWholeWordsOnly) {
  EXPECT_TRUE(ContainsName("Name: Max\nMale", "Max"));
  EXPECT_FALSE(ContainsName("Maximum level", "Max"));
  EXPECT_TRUE(ContainsName("<color=green>Stela</color>를", "Stela"));
}

TEST_F(AllLanguagesTest, NamesStayUntranslatedWhereEnglishHasThem) {
  // clang-format off
  std::vector<std::string> names = {
      "Max", "Stella", "Tadita", "Akio", "Runubis", "Rock Star", "Kiki",
      "Tourister 2000", "Outspace SL", "Splitex G Force", "Speedster", "Impedus Magnus",
      "Hunny Bunny", "Rock Guitar", "Gold Wings of Horus", "Kareta", "Turbo GX Sport",
      "HOVERBOARD", "HOVERBIKE", "HEADSTART", "SCOREBOOSTER", "JETPACK", "SUPER SNEAKER",
      "COIN MAGNET", "2X MULTIPLIER"};
  // clang-format on
  names.push_back(AllLanguages::gameName);
  size_t checked = 0;
  for (const auto& [key, texts] : AllEntries()) {
    for (const std::string& name : names) {
      if (!ContainsName((*texts)[kEnglish], name)) continue;
      ++checked;
      for (size_t lang = 1; lang < AllLanguages::kLanguageCount; ++lang) {
        EXPECT_TRUE(ContainsName((*texts)[lang], name))
            << name << " missing from " << key << " in " << AllLanguages::listLangFile[lang];
      }
    }
  }
  EXPECT_GT(checked, 30u);
  for (size_t board = 0; board < AllLanguages::heroInfoHoverboard.size(); ++board) {
    const std::string& english = AllLanguages::heroInfoHoverboard[board][kEnglish];
    const std::string name = english.substr(0, english.find('\n'));
    for (const std::string& text : AllLanguages::heroInfoHoverboard[board]) {
      EXPECT_THAT(text, StartsWith(name + "\n"));
    }
  }
}

// A complete, valid file: every key once, in order, on lines 1..N.
std::string ValidFile(std::string_view skipKey = {}) {
  std::string text;
  for (const std::string& key : AllLanguages::Keys()) {
    // A skipped key leaves a comment line behind, so the later keys keep their line numbers and
    // the first line after the file is always N + 1.
    text += key == skipKey ? "# skipped\n" : key + " = text of " + key + "\n";
  }
  return text;
}

TEST(ParseLanguage, AcceptsAValidFileWithCommentsEscapesAndPlaceholders) {
  // Starts with a UTF-8 byte order mark and uses Windows line ends, a comment and a blank line,
  // none of which may reach a key or a text.
  std::string text = "\xEF\xBB\xBF# a note\r\n\r\n" + ValidFile("menuOn");
  // In the file this reads \n and \\, which become a line break and one backslash. The spaces
  // around key and text are trimmed, and the entry stands last, so the order of lines in a file is
  // free.
  text += "  menuOn   =  Line one\\nline two \\\\ {coinBonusInvite} for {gameName}  \r\n";
  // The 125 is the number that replaces {coinBonusInvite}; it differs from the default of 300, so
  // the result shows that the argument is used.
  const auto parsed = AllLanguages::ParseLanguage("xx.txt", text, 125);
  EXPECT_THAT(parsed.errors, IsEmpty());
  const auto& keys = AllLanguages::Keys();
  ASSERT_EQ(parsed.texts.size(), keys.size());
  // Parsed texts come back in the order of Keys(), not of the file: menuOn was written last but is
  // found at its own index.
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == "menuOn") {
      EXPECT_EQ(parsed.texts[k], "Line one\nline two \\ 125 for Vexadrome - Multiplayer Runner");
    } else {
      EXPECT_EQ(parsed.texts[k], "text of " + keys[k]);
    }
  }
}

TEST(ParseLanguage, ReportsEachFaultWithTheFileAndTheEntryOrLine) {
  const std::string valid = ValidFile();
  const std::string next = std::to_string(AllLanguages::Keys().size() + 1);
  struct Case {
    std::string what;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"missing entry", ValidFile("menuOff"), "xx.txt: missing entry 'menuOff'"},
      {"missing list item", ValidFile("heroInfoHero.6"), "xx.txt: missing entry 'heroInfoHero.6'"},
      {"extra entry", valid + "menuBogus = hello\n", "xx.txt:" + next + ": unknown entry 'menuBogus'"},
      {"list item past the end", valid + "heroInfoHero.7 = Name: Nobody\n",
       "xx.txt:" + next + ": unknown entry 'heroInfoHero.7'"},
      {"duplicate", valid + "menuOn = again\n", "xx.txt:" + next + ": duplicate entry 'menuOn' (first on line 4)"},
      {"no equals sign", valid + "menuOn is on\n",
       "xx.txt:" + next + ": malformed line, expected 'key = text': menuOn is on"},
      {"no key", valid + " = text\n", "xx.txt:" + next + ": malformed line, bad key ''"},
      {"bad key", valid + "menu On = text\n", "xx.txt:" + next + ": malformed line, bad key 'menu On'"},
  };
  for (const Case& c : cases) {
    const auto parsed = AllLanguages::ParseLanguage("xx.txt", c.text, 300);
    EXPECT_THAT(parsed.errors, ElementsAre(c.error)) << c.what;
  }
}

TEST(ParseLanguage, RefusesBrokenTextsAndNamesTheEntry) {
  struct Case {
    std::string value;
    std::string problem;
  };
  // The values are written as C++ literals: "On\\t" is On, a backslash and a t in the file, and
  // "On\\" ends in a single backslash with nothing after it.
  const Case cases[] = {
      {"", "entry 'menuOn' has an empty text"},
      {"On\\t", "entry 'menuOn': unknown escape '\\t' (use \\n or \\\\)"},
      {"On\\", "entry 'menuOn': unknown escape '\\' (use \\n or \\\\)"},
      {"{coins} coins", "entry 'menuOn': unknown placeholder {coins}"},
      {"{gameName", "entry 'menuOn': '{' without a closing '}'"},
  };
  const std::string line = std::to_string(AllLanguages::Keys().size() + 1);
  for (const Case& c : cases) {
    // The good menuOn is left out first, since the appended one would otherwise be reported as a
    // duplicate. The single expected error also shows that an entry with a broken text is not
    // reported as missing too.
    const std::string text = ValidFile("menuOn") + "menuOn = " + c.value + "\n";
    const auto parsed = AllLanguages::ParseLanguage("xx.txt", text, 300);
    EXPECT_THAT(parsed.errors, ElementsAre("xx.txt:" + line + ": " + c.problem)) << c.value;
  }
}

TEST(ParseLanguage, KeysAreUniqueAndStartWithTheTableOrder) {
  const auto& keys = AllLanguages::Keys();
  // The set drops repeats, so equal sizes mean that no key occurs twice.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0], "menuWaitMoment");
  EXPECT_EQ(keys[1], "menuTapToPlay");
  EXPECT_EQ(keys.back(), "otherInfoItemBonus.4");
}

// The embedded files with one replaced or removed, for the checks that need the whole set.
std::vector<AllLanguages::LanguageSource> FilesWith(const std::string& name, const std::string* text) {
  std::vector<AllLanguages::LanguageSource> files;
  for (auto& file : AllLanguages::EmbeddedFiles()) {
    if (file.name != name) {
      files.push_back(file);
    } else if (text) {
      files.push_back({name, *text});
    }
  }
  return files;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // A failed search is reported but does not stop the caller, since a fatal assertion cannot be
  // used in a function that returns a value. The text then comes back unchanged. Only the first
  // occurrence is replaced.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string EmbeddedText(const std::string& name) {
  for (const auto& file : AllLanguages::EmbeddedFiles()) {
    if (file.name == name) return std::string(file.text);
  }
  // Records the failure and returns an empty text, so the calling test fails with the name of the
  // file.
  ADD_FAILURE() << name << " is not embedded";
  return {};
}

TEST_F(AllLanguagesTest, BuildReportsProblemsAcrossFilesByFileAndEntry) {
  const std::string french = EmbeddedText("fr.txt");
  const std::string lostTag = Replaced(french, "<color=green>Stella</color>", "<color=lime>Stella</color>");
  const std::string lostLine = Replaced(french, "menuOff = Désactivé\n", "");
  const std::string extra = EmbeddedText("en.txt");
  struct Case {
    std::string what;
    std::vector<AllLanguages::LanguageSource> files;
    std::string error;
  };
  std::vector<AllLanguages::LanguageSource> withStray = AllLanguages::EmbeddedFiles();
  withStray.push_back({"xx.txt", extra});
  std::vector<AllLanguages::LanguageSource> twice = AllLanguages::EmbeddedFiles();
  twice.push_back({"fr.txt", french});
  const Case cases[] = {
      {"colour changed", FilesWith("fr.txt", &lostTag),
       "content/lang/fr.txt: entry 'menuNoteShare': colour tags (lime, /) differ from English "
       "(green, /)"},
      {"entry missing", FilesWith("fr.txt", &lostLine), "content/lang/fr.txt: missing entry 'menuOff'"},
      {"file missing", FilesWith("vi.txt", nullptr), "content/lang/vi.txt: file missing"},
      {"unknown file", withStray, "content/lang/xx.txt: not a language of the table (add it to listLangFile)"},
      {"file twice", twice, "content/lang/fr.txt: given twice"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(AllLanguages::BuildFrom(c.files, 300), ElementsAre(c.error)) << c.what;
  }
}

TEST_F(AllLanguagesTest, AMissingTextLeavesEveryIndexValidAndIsReportedIncomplete) {
  const std::string lostLine = Replaced(EmbeddedText("ko.txt"), "heroInfoHero.2 = ", "# heroInfoHero.2 = ");
  EXPECT_THAT(AllLanguages::BuildFrom(FilesWith("ko.txt", &lostLine), 300),
              ElementsAre("content/lang/ko.txt: missing entry 'heroInfoHero.2'"));
  EXPECT_THAT(AllLanguages::IncompleteEntries(), ElementsAre("heroInfoHero.2"));
  ASSERT_EQ(AllLanguages::heroInfoHero[2].size(), AllLanguages::kLanguageCount);
  EXPECT_EQ(AllLanguages::heroInfoHero[2][8], "");
  EXPECT_THAT(AllLanguages::heroInfoHero[2][0], StartsWith("Name: Tadita"));
}

}  // namespace
