// Colour tags: only <color=…>…</color>, nestable; anything else shows literally; a missing close
// tag colours to the end. Colours follow the characters, tags never reach shaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/ui/internal/text_layout.h"

namespace {

using engine::Color;
using engine::Color32;

// A mix that matches no tag colour in the tables, so a character left in the base colour can't be
// mistaken for a tagged one.
const Color kBase{0.1f, 0.2f, 0.3f, 1};
// The name "green" stands for half-bright green, 128 of 255, as in the web colour names; full
// green is "lime".
const Color kGreen{0, 128 / 255.0f, 0, 1};
const Color kLime{0, 1, 0, 1};
const Color kOrange{1, 165 / 255.0f, 0, 1};
const Color kRed{1, 0, 0, 1};

struct Case {
  const char* name;
  // UTF-8 input, while the expected text is UTF-32, so one colour pairs with one code point and
  // not with one byte.
  std::string text;
  std::u32string visible;
  std::vector<Color> colors;  // one per visible character
};

std::vector<Color> Repeat(Color c, size_t n) { return std::vector<Color>(n, c); }

class RichText : public ::testing::TestWithParam<Case> {};

// Passing true turns tag parsing on. Expected colours go through ToColor32 because ParseRich hands
// back 8-bit colours, so both sides are rounded the same way.
TEST_P(RichText, TagsBecomeColoursOfTheCharactersTheyEnclose) {
  const Case& c = GetParam();
  std::vector<uint32_t> cps;
  std::vector<Color32> colors;
  engine::text::ParseRich(c.text, true, kBase, cps, colors);
  EXPECT_EQ(std::u32string(cps.begin(), cps.end()), c.visible);
  // Stops here on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(colors.size(), c.colors.size());
  for (size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i], engine::ToColor32(c.colors[i])) << "character " << i;
}

// In the literal cases the repeat count is the length of the whole input: "<color=nope>" is 12,
// "x" is 1 and "</color>" is 8, which makes 21 characters in the base colour.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(
        Case{"Plain", "Score", U"Score", Repeat(kBase, 5)},
        Case{"Named", "a<color=green>b</color>c", U"abc", {kBase, kGreen, kBase}},
        Case{"Nested", "<color=#FF0000>r<color=lime>l</color>r</color>", U"rlr", {kRed, kLime, kRed}},
        Case{"MissingCloseColoursToTheEnd", "x<color=orange>oo", U"xoo", {kBase, kOrange, kOrange}},
        Case{"HexWithAlpha", "<color=#00FF0080>h</color>", U"h", {Color{0, 1, 0, 128 / 255.0f}}},
        Case{"YellowIsTheEnginesYellow", "<color=yellow>y</color>", U"y", {Color::Yellow()}},
        Case{"UnknownNameIsLiteral", "<color=nope>x</color>", U"<color=nope>x</color>", Repeat(kBase, 21)},
        Case{"OtherTagsAreLiteral", "<b>B</b>", U"<b>B</b>", Repeat(kBase, 8)},
        Case{"StrayCloseIsLiteral", "</color>z", U"</color>z", Repeat(kBase, 9)},
        Case{"BadHexIsLiteral", "<color=#12345>q", U"<color=#12345>q", Repeat(kBase, 15)},
        Case{"UnclosedBracketIsLiteral", "<color=red", U"<color=red", Repeat(kBase, 10)},
        Case{"TagsAroundNonLatin", "<color=green>\xD9\x85</color>\xE4\xB8\xAD", U"\u0645\u4E2D", {kGreen, kBase}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(RichTextOff, ShowsTagsLiterally) {
  std::vector<uint32_t> cps;
  std::vector<Color32> colors;
  engine::text::ParseRich("<color=red>r</color>", false, kBase, cps, colors);
  EXPECT_EQ(std::u32string(cps.begin(), cps.end()), U"<color=red>r</color>");
}

// The tag supplies red with alpha 1 and the base alpha is 0.5, so the result is red at 0.5; the
// base's own black is dropped.
TEST(RichTextAlpha, TheTextsAlphaFadesTaggedColoursToo) {
  std::vector<uint32_t> cps;
  std::vector<Color32> colors;
  engine::text::ParseRich("<color=red>r</color>", true, Color{0, 0, 0, 0.5f}, cps, colors);
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(colors[0], engine::ToColor32(Color{1, 0, 0, 0.5f}));
}

struct NfcCase {
  const char* name;
  std::u32string in, out;
};
class Nfc : public ::testing::TestWithParam<NfcCase> {};

// ComposeNfc rewrites the vector in place and may shorten it, so the whole string is compared.
TEST_P(Nfc, DecomposedVietnameseAndLatinCompose) {
  std::vector<uint32_t> cps(GetParam().in.begin(), GetParam().in.end());
  engine::text::ComposeNfc(cps, nullptr);
  EXPECT_EQ(std::u32string(cps.begin(), cps.end()), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Strings, Nfc,
                         ::testing::Values(NfcCase{"AlreadyComposed", U"Vi\u1EC7t", U"Vi\u1EC7t"},
                                           NfcCase{"CircumflexThenAcute", U"e\u0302\u0301", U"\u1EBF"},
                                           NfcCase{"DotBelowThenCircumflex", U"a\u0323\u0302", U"\u1EAD"},
                                           NfcCase{"CircumflexThenDotBelowIsReordered", U"a\u0302\u0323", U"\u1EAD"},
                                           NfcCase{"ComposedPlusMark", U"\u00EA\u0323", U"\u1EC7"},
                                           NfcCase{"HornAndHook", U"u\u031B\u0309", U"\u1EED"},
                                           NfcCase{"FrenchAcute", U"caf\u0065\u0301", U"caf\u00E9"},
                                           NfcCase{"MarkWithNoPrecomposedFormStays", U"q\u0301", U"q\u0301"}),
                         [](const ::testing::TestParamInfo<NfcCase>& i) { return std::string(i.param.name); });

}  // namespace
