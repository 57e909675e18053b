// Shaping with the Noto fonts: Arabic joins and reads right to left, Vietnamese shows every
// accent, missing characters fall back through the Noto list and then to a box, and lines wrap
// at spaces and between CJK characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/internal/text_layout.h"

namespace {

using engine::Font;
using engine::Fonts;
using engine::text::ShapedGlyph;

std::vector<ShapedGlyph> Shape(const std::string& s, const Font* font, float width = 1000, bool wrap = false,
                               engine::TextAnchor align = engine::TextAnchor::UpperLeft,
                               engine::text::Metrics* metrics = nullptr,
                               std::vector<engine::UiVertex>* quads = nullptr) {
  engine::text::LayoutParams p;
  p.font = font;
  p.size = 24;
  p.rect = {0, -400, width, 0};
  p.wrap = wrap;
  p.alignment = align;
  std::vector<ShapedGlyph> out;
  engine::text::Layout(s, p, quads, metrics, &out);
  return out;
}

class Shaping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Fonts::Default()) << "Noto Sans is missing: install fonts-noto-core (scripts/setup.sh)";
  }
};

TEST_F(Shaping, EveryLanguageHasAFontPairFromTheNotoFamilies) {
  Fonts::Preload();
  const char* expected[] = {"Noto Sans",        "Noto Sans",        "Noto Sans",        "Noto Sans",
                            "Noto Sans",        "Noto Sans",        "Noto Sans Arabic", "Noto Sans CJK JP",
                            "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans"};
  for (int i = 0; i < Fonts::kLanguageCount; ++i) {
    const engine::FontPair p = Fonts::ForLanguage(i);
    ASSERT_TRUE(p.a && p.b) << "language " << i;
    EXPECT_EQ(p.a->Family(), expected[i]) << "language " << i;
  }
}

TEST_F(Shaping, ArabicReadsRightToLeftJoinedWithNoMissingGlyph) {
  const Font* arabic = Fonts::ForLanguage(Fonts::Arabic).a.get();
  // "مرحبا بالعالم": hello world.
  const std::vector<ShapedGlyph> g =
      Shape("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",
            arabic);
  ASSERT_FALSE(g.empty());
  for (const ShapedGlyph& s : g) EXPECT_NE(s.glyph, 0u) << "a .notdef box at cluster " << s.cluster;
  // Visual order left to right runs backwards through the logical string: the first letter is
  // drawn rightmost.
  for (size_t i = 1; i < g.size(); ++i) EXPECT_LE(g[i].cluster, g[i - 1].cluster) << "glyph " << i;
  const auto rightmost = std::max_element(g.begin(), g.end(), [](auto& a, auto& b) { return a.x < b.x; });
  EXPECT_EQ(rightmost->cluster, 0u);
}

TEST_F(Shaping, ArabicLettersTakeTheirJoinedForms) {
  const Font* arabic = Fonts::ForLanguage(Fonts::Arabic).a.get();
  const std::vector<ShapedGlyph> alone = Shape("\xD8\xA8", arabic);         // ب
  const std::vector<ShapedGlyph> pair = Shape("\xD8\xA8\xD8\xA8", arabic);  // بب
  ASSERT_EQ(alone.size(), 1u);
  ASSERT_EQ(pair.size(), 2u);
  // Both letters of the pair are joined forms, unlike the isolated letter and unlike each other.
  EXPECT_NE(pair[0].glyph, alone[0].glyph);
  EXPECT_NE(pair[1].glyph, alone[0].glyph);
  EXPECT_NE(pair[0].glyph, pair[1].glyph);
}

TEST_F(Shaping, ArabicInALatinLabelFallsBackToTheArabicFont) {
  const Font* latin = Fonts::ForLanguage(Fonts::English).a.get();
  const std::vector<ShapedGlyph> g = Shape("OK \xD9\x86\xD8\xB9\xD9\x85", latin);  // "OK نعم"
  ASSERT_EQ(g.size(), 6u);
  // A left-to-right paragraph (first strong letter is Latin): "OK" first on the left, then the
  // Arabic word with its own letters reversed.
  EXPECT_EQ(g[0].cluster, 0u);
  EXPECT_EQ(g[1].cluster, 1u);
  EXPECT_EQ(g[5].cluster, 3u);
  for (const ShapedGlyph& s : g) EXPECT_NE(s.glyph, 0u);
  EXPECT_EQ(g[5].font->Family(), "Noto Sans Arabic");
}

TEST_F(Shaping, VietnameseShowsEveryAccentEvenWhenWrittenDecomposed) {
  const Font* latin = Fonts::ForLanguage(Fonts::Vietnamese).a.get();
  // "Tiếng Việt" composed, and with the tone marks as separate code points.
  for (const std::string& s :
       {std::string("Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"), std::string("Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t")}) {
    const std::vector<ShapedGlyph> g = Shape(s, latin);
    ASSERT_EQ(g.size(), 10u) << s;
    for (size_t i = 0; i < g.size(); ++i) {
      EXPECT_NE(g[i].glyph, 0u) << s << " glyph " << i;
      EXPECT_EQ(g[i].cluster, i) << s;
      if (i > 0) {
        EXPECT_GT(g[i].x, g[i - 1].x) << s;
      }
    }
  }
}

TEST_F(Shaping, CjkFallsBackAndACharacterNoFontHasIsABox) {
  const Font* latin = Fonts::ForLanguage(Fonts::English).a.get();
  const std::vector<ShapedGlyph> g = Shape("A\xE4\xB8\xAD\xEE\x80\x80", latin);  // "A中" + U+E000
  ASSERT_EQ(g.size(), 3u);
  EXPECT_NE(g[1].glyph, 0u);
  EXPECT_NE(g[1].font, latin);
  EXPECT_EQ(g[2].glyph, 0u);
  EXPECT_EQ(g[2].font, latin);
}

TEST_F(Shaping, LongLinesWrapAtSpacesAndCjkBetweenCharacters) {
  const Font* latin = Fonts::Default().get();
  engine::text::Metrics m;
  const std::vector<ShapedGlyph> g =
      Shape("one two three four five six seven", latin, 120, true, engine::TextAnchor::UpperLeft, &m);
  EXPECT_GT(m.lines, 2);
  EXPECT_LE(m.width, 120.01f);
  // Words are never split: each line starts with the first letter of a word.
  for (size_t i = 1; i < g.size(); ++i) {
    if (g[i].line != g[i - 1].line) {
      EXPECT_EQ(g[i].x, 0.0f);
    }
  }
  const Font* sc = Fonts::ForLanguage(Fonts::ChineseSimplified).a.get();
  engine::text::Metrics cjk;
  Shape("\xE4\xB8\xAD\xE6\x96\x87\xE6\x8D\xA2\xE8\xA1\x8C\xE6\xB5\x8B\xE8\xAF\x95\xE4\xB8\xAD\xE6\x96\x87", sc, 60,
        true, engine::TextAnchor::UpperLeft, &cjk);
  EXPECT_GE(cjk.lines, 3);
  EXPECT_LE(cjk.width, 60.01f);
}

TEST_F(Shaping, AlignmentAndPreferredSizes) {
  const Font* latin = Fonts::Default().get();
  engine::text::Metrics one, two;
  Shape("Hello", latin, 400, false, engine::TextAnchor::UpperLeft, &one);
  Shape("Hello\nWorld", latin, 400, false, engine::TextAnchor::UpperLeft, &two);
  EXPECT_GT(one.width, 30.0f);
  EXPECT_EQ(two.lines, 2);
  EXPECT_NEAR(two.height, 2 * one.height, 0.01f);

  std::vector<engine::UiVertex> left, right;
  Shape("Hi", latin, 400, false, engine::TextAnchor::UpperLeft, nullptr, &left);
  Shape("Hi", latin, 400, false, engine::TextAnchor::UpperRight, nullptr, &right);
  ASSERT_FALSE(left.empty());
  ASSERT_EQ(left.size(), right.size());
  EXPECT_LT(left.front().position.x, 10.0f);
  EXPECT_GT(right.back().position.x, 390.0f);
  EXPECT_LE(right[1].position.x, 400.5f);
}

}  // namespace
