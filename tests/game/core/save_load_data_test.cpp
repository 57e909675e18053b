// The enciphered double storage: the cipher and its key positions, and when a stored value is
// accepted on loading.
#include <functional>
#include <string>
#include <vector>

#include "save_fixture.h"

namespace {

std::string WholeAlphabet() {
  std::string text;
  for (std::string_view c : SaveLoadData::banKyTu) text += c;
  return text;
}

TEST(VigenereCipher, DecipheringUndoesEnciphering) {
  const std::vector<std::string> texts = {
      "", "0", "100", "-1500", "001;004;007", "YES", "Play123", "1.5,2/3", WholeAlphabet(),
  };
  const std::vector<std::string> keys = {
      "7kqzvx",                                  // as long as a short value
      "3f2a9",                                   // a device key, repeated over longer texts
      "/",                                       // one character: the last of the alphabet
      "0123456789abcdefghijklmnopqrstuvwxyzAB",  // longer than every text: cut
      "a b!c",                                   // characters outside the alphabet shift positions
      "é",                                       // nothing but bytes outside the alphabet
  };
  for (const std::string& key : keys) {
    for (const std::string& text : texts) {
      SCOPED_TRACE("text \"" + text + "\", key \"" + key + "\"");
      const std::string enciphered = SaveLoadData::MaHoaVigenere(text, key);
      EXPECT_EQ(enciphered.size(), text.size());
      EXPECT_EQ(SaveLoadData::GiaiMaVigenere(enciphered, key), text);
    }
  }
}

TEST(VigenereCipher, StoredFormatStaysTheSame) {
  // Fixed results: a change of alphabet order or of the shift rule makes every saved value of
  // every player unreadable, which a round trip alone would never notice.
  struct Case {
    const char* text;
    const char* key;
    const char* enciphered;
  };
  const Case cases[] = {
      {"Az09/", "7kqzvx", "Heq3u"},  // key cut to the text's length
      {"/", "1", "0"},               // wraps past the end of the alphabet
      {"A B", "7", "HI"},            // the space appends nothing
      {"0000", "1 2", "1210"},       // the key's space adds no position: the tail shifts by 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\", key \"" + c.key + "\"");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.text, c.key), c.enciphered);
  }
  EXPECT_EQ(SaveLoadData::GiaiMaVigenere("0", "1"), "/");
}

TEST(VigenereCipher, KeyPositionsFollowTheTextLength) {
  struct Case {
    const char* text;
    const char* key;
    std::vector<int> positions;
  };
  const Case cases[] = {
      {"abcde", "12", {1, 2, 1, 2, 1}},  // short key repeated, then its start appended
      {"abc", "98765", {9, 8, 7}},       // long key cut
      {"abcd", "1 21", {1, 2, 1, 0}},    // outside character: later positions move up
      {"ab", "aZ", {36, 35}},
      {"", "abc", {}},
      {"ab", "", {0, 0}},  // no key: no shift rather than a division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\", key \"" + c.key + "\"");
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.positions);
  }
}

TEST(VigenereCipher, WritingIntoAReusedBufferGivesTheSameText) {
  // Saves write the cipher text into a buffer kept from save to save, walking the key as it
  // goes instead of listing its positions: every text character must still take the position
  // ViTriPhanTuKhoa gives it, and nothing of the buffer's older, longer content may remain.
  const std::vector<std::string> texts = {"", "7", "100", "-1500", "001;004;007", "a b", WholeAlphabet()};
  const std::vector<std::string> keys = {"7kqzvx", "3f2a9", "/", "0123456789abcdefghijklmnopqrstuvwxyzAB",
                                         "a b!c",  "é",     ""};
  auto reference = [](const std::string& text, const std::string& key) {
    const std::vector<int> k = SaveLoadData::ViTriPhanTuKhoa(text, key);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      for (size_t p = 0; p < SaveLoadData::banKyTu.size(); ++p) {
        if (SaveLoadData::banKyTu[p][0] != text[i]) continue;
        out += SaveLoadData::banKyTu[(p + static_cast<size_t>(k[i])) % SaveLoadData::banKyTu.size()];
      }
    }
    return out;
  };
  std::string buffer(200, 'Z');
  for (const std::string& key : keys) {
    for (const std::string& text : texts) {
      SCOPED_TRACE("text \"" + text + "\", key \"" + key + "\"");
      SaveLoadData::MaHoaVigenereInto(buffer, text, key);
      EXPECT_EQ(buffer, reference(text, key));
      EXPECT_EQ(SaveLoadData::MaHoaVigenere(text, key), buffer);
    }
  }
}

class LoadDataTest : public SaveStoreTest {};

TEST_F(LoadDataTest, SavesOfDifferentLengthsEachLoadWhole) {
  // The marked key and the cipher text of every save share buffers: a long key and value, then
  // shorter ones, must not leave a tail in the next save's copy.
  const std::vector<std::pair<std::string, std::string>> saves = {
      {"SaveCodeRunTerrainWithALongName", "001;004;007;010;013;016;019;022;025;028;031;034;037"},
      {"SaveSkis", "5"},
      {"SaveScoreBooster", "12"},
      {"K", ""},
  };
  for (const auto& [key, value] : saves) SaveLoadData::SaveData(key, value, true);
  for (const auto& [key, value] : saves) {
    SCOPED_TRACE(key);
    EXPECT_EQ(engine::Settings().GetText(key + "mh"), SaveLoadData::MaHoaVigenere(value, SaveLoadData::khoaBiMat));
    EXPECT_EQ(SaveLoadData::LoadData(key, true), value);
  }
}

TEST_F(LoadDataTest, AcceptsAValueOnlyWhenBothCopiesAgree) {
  using engine::Settings;
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string expected;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"valid", [] { Store("Value", "Abc123"); }, "Abc123"},
      {"missing", [] {}, ""},
      {"plain value edited", [] { Store("Value", "100"); Settings().SetText("Value", "900"); }, ""},
      {"enciphered copy edited", [] { Store("Value", "100"); Settings().SetText("Valuemh", "900"); }, ""},
      {"enciphered copy missing", [] { Settings().SetText("Value", "100"); }, ""},
      {"value with a space", [] { Store("Value", "My name"); }, ""},
      {"value with a diacritic", [] { Store("Value", "Tên"); }, ""},
      {"written under another device's key",
       [] {
         SaveLoadData::khoaBiMat = "8d41b";
         Store("Value", "100");
         SaveLoadData::khoaBiMat = "3f2a9";
       },
       ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Settings().OpenInMemory();
    SaveLoadData::khoaBiMat = "3f2a9";
    c.arrange();
    EXPECT_EQ(SaveLoadData::LoadData("Value", true), c.expected);
  }
}

TEST_F(LoadDataTest, WithoutCipherReturnsThePlainValue) {
  engine::Settings().SetText("Value", "My name");
  EXPECT_EQ(SaveLoadData::LoadData("Value", false), "My name");
}

TEST_F(LoadDataTest, DeleteVarRemovesBothCopies) {
  Store("Value", "100");
  SaveLoadData::DeleteVar("Value");
  EXPECT_FALSE(engine::Settings().HasKey("Value"));
  EXPECT_FALSE(engine::Settings().HasKey("Valuemh"));
}

}  // namespace
