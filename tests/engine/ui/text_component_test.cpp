// A Text lays out again only when something it depends on changes, hands its quads to vertex
// modifiers after each rebuild, and measures itself.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "engine/ui/font.h"
#include "engine/ui/internal/text_layout.h"
#include "ui_fixture.h"

namespace {

// Paints the top two vertices of every glyph red: a vertical gradient in its simplest form.
class RedTops : public engine::ComponentT<RedTops, engine::TextVertexModifier> {
 public:
  const char* TypeName() const override { return "RedTops"; }
  // Vertices come in fours, one group per glyph, with the top corners at indices 2 and 3. The
  // bound i + 3 keeps a short last group, or an empty span, from being read past its end.
  void ModifyText(std::span<engine::UiVertex> quads) override {
    ++calls;
    for (size_t i = 0; i + 3 < quads.size(); i += 4) quads[i + 2].color = quads[i + 3].color = {255, 0, 0, 255};
  }
  // Goes up once per ModifyText call, which lets a test tell a fresh rebuild from quads that were
  // reused.
  int calls = 0;
};

class TextComponent : public vxtest::UiTest {
 protected:
  // The base SetUp must come first because MakeCanvas relies on the fixture. A missing font is a
  // fatal failure, so the test body is then not run.
  void SetUp() override {
    vxtest::UiTest::SetUp();
    ASSERT_TRUE(engine::Fonts::Default()) << "install fonts-noto-core";
    canvas_ = MakeCanvas();
    label_ = MakeRect("Label", canvas_, 0, 0, 300, 60);
    text_ = label_->AddComponent<engine::Text>();
    text_->SetText("Score 10");
  }
  engine::Handle<engine::Object> canvas_, label_;
  engine::Text* text_ = nullptr;
};

// Layout is lazy: a change takes effect at the next Quads call, so each check asks for the quads
// before it reads the rebuild counter.
TEST_F(TextComponent, ItRebuildsOnlyWhenAnInputChanges) {
  (void)text_->Quads();
  const uint64_t first = text_->Rebuilds();
  (void)text_->Quads();
  // Writing the value a Text already has must not count as a change.
  text_->SetText("Score 10");
  text_->SetColor(text_->GetColor());
  (void)text_->Quads();
  EXPECT_EQ(text_->Rebuilds(), first);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // clang-format off
  const Change changes[] = {
      {"text", [&] { text_->SetText("Score 11"); }},
      {"colour", [&] { text_->SetColor({1, 0, 0, 1}); }},
      {"size", [&] { text_->SetFontSize(30); }},
      {"alignment", [&] { text_->alignment = engine::TextAnchor::MiddleCenter; }},
      {"rectangle", [&] { label_->GetComponentPtr<engine::RectTransform>()->sizeDelta.x = 200; }},
      {"screen", [&] { engine::Device::SetScreenSize(1080, 1920); }},
  };
  // clang-format on
  uint64_t before = text_->Rebuilds();
  for (const Change& c : changes) {
    c.apply();
    (void)text_->Quads();
    // Exactly one more: zero would mean stale quads, two would mean wasted layout.
    EXPECT_EQ(text_->Rebuilds(), before + 1) << c.what;
    before = text_->Rebuilds();
  }
}

TEST_F(TextComponent, ModifiersSeeEveryRebuildAndTheirChangesAreDrawn) {
  auto* mod = label_->AddComponent<RedTops>();
  // SetUp never asks for quads, so this is the first layout and the modifier is already in place
  // for it.
  const auto quads = text_->Quads();
  ASSERT_EQ(quads.size(), 4u * 7u);  // "Score 10" has 7 glyphs with ink
  EXPECT_EQ(mod->calls, 1);
  EXPECT_EQ(quads[2].color, (engine::Color32{255, 0, 0, 255}));
  // Vertex 0 is a bottom corner, which RedTops leaves in the text's own colour.
  EXPECT_EQ(quads[0].color, engine::ToColor32(text_->GetColor()));
  // Visual order: left to right.
  for (size_t i = 4; i < quads.size(); i += 4) EXPECT_GT(quads[i].position.x, quads[i - 4].position.x);
  (void)text_->Quads();
  EXPECT_EQ(mod->calls, 1);
  text_->SetText("Score 12");
  (void)text_->Quads();
  EXPECT_EQ(mod->calls, 2);
}

TEST_F(TextComponent, PreferredSizesFollowTheTextAndTheWrapWidth) {
  const float one = text_->PreferredWidth();
  text_->SetText("Score 10 Score 10");
  EXPECT_GT(text_->PreferredWidth(), 1.8f * one);
  const float lineHeight = text_->PreferredHeight();
  // Wide enough for one "Score 10" with 5 to spare but not for two, so the line breaks at the
  // middle space and the height doubles.
  label_->GetComponentPtr<engine::RectTransform>()->sizeDelta.x = one + 5;
  EXPECT_NEAR(text_->PreferredHeight(), 2 * lineHeight, 0.01f);
  // With wrapping off the narrow rectangle no longer matters and the text is one line high again.
  text_->wrap = false;
  EXPECT_NEAR(text_->PreferredHeight(), lineHeight, 0.01f);
}

}  // namespace

namespace {

// Whether the atlas holds ink inside a quad's texture rectangle.
bool InkUnder(const engine::UiVertex* q) {
  const engine::PictureRef& atlas = engine::text::Atlas();
  // Texture coordinates are fractions of the atlas, so multiplying by its size gives texels: 0.25
  // of a 1024-wide atlas is column 256. Vertices 0 and 2 are opposite corners, with vertex 0 at
  // the smaller coordinates.
  const int x0 = static_cast<int>(q[0].uv.x * static_cast<float>(atlas->Width()));
  const int y0 = static_cast<int>(q[0].uv.y * static_cast<float>(atlas->Height()));
  const int x1 = static_cast<int>(q[2].uv.x * static_cast<float>(atlas->Width()));
  const int y1 = static_cast<int>(q[2].uv.y * static_cast<float>(atlas->Height()));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (atlas->GetPixel(x, y).a > 0) return true;
    }
  }
  return false;
}

TEST_F(TextComponent, AFullAtlasStartsAgainAndEveryLabelLaysOutAgainst) {
  // Twenty large ideographs each: the second label cannot fit beside the first.
  const char* const first =
      "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83"
      "\xE5\x85\xAB\xE4\xB9\x9D\xE5\x8D\x81\xE7\x99\xBE\xE5\x8D\x83\xE4\xB8\x87\xE5\xB1\xB1"
      "\xE6\xB0\xB4\xE7\x81\xAB\xE6\x9C\xA8\xE9\x87\x91\xE5\x9C\x9F\xE6\x97\xA5";
  const char* const second =
      "\xE6\x9C\x88\xE6\x98\x9F\xE9\xA3\x8E\xE9\x9B\xA8\xE9\x9B\xAA\xE4\xBA\x91\xE5\xA4\xA9"
      "\xE5\x9C\xB0\xE4\xBA\xBA\xE5\xBF\x83\xE6\x89\x8B\xE5\x8F\xA3\xE7\x9B\xAE\xE8\x80\xB3"
      "\xE8\xB7\xAF\xE8\xBD\xA6\xE8\x88\xB9\xE9\xA9\xAC\xE7\x89\x9B\xE7\xBE\x8A";
  label_->GetComponentPtr<engine::RectTransform>()->sizeDelta = {4000, 400};
  text_->SetFont(engine::Fonts::ForLanguage(engine::Fonts::ChineseSimplified).a);
  text_->SetFontSize(200);
  text_->wrap = false;
  text_->SetText(first);
  (void)text_->Quads();
  const uint64_t generation = engine::text::AtlasGeneration();

  auto other = MakeRect("Other", canvas_, 0, 0, 4000, 400);
  auto* t2 = other->AddComponent<engine::Text>();
  t2->SetFont(text_->GetFont());
  t2->SetFontSize(200);
  t2->wrap = false;
  t2->SetText(second);
  const auto q2 = t2->Quads();
  ASSERT_NE(engine::text::AtlasGeneration(), generation) << "the atlas never filled: make the labels larger";
  ASSERT_EQ(q2.size(), 4u * 20u);
  for (size_t i = 0; i < q2.size(); i += 4) EXPECT_TRUE(InkUnder(&q2[i])) << "glyph " << i / 4 << " of the second";

  const uint64_t before = text_->Rebuilds();
  const auto q1 = text_->Quads();
  EXPECT_EQ(text_->Rebuilds(), before + 1);
  for (size_t i = 0; i < q1.size(); i += 4) EXPECT_TRUE(InkUnder(&q1[i])) << "glyph " << i / 4 << " of the first";
}

}  // namespace
