// The UI drawn by the real GL renderer offscreen: a panel, a button with its label and a long
// wrapped body text show up where the layout puts them, in their colours, in few draw calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/internal/ui_gl.h"
#include "ui_fixture.h"

namespace {

constexpr int kW = vxtest::UiGlTest::kShotWidth, kH = vxtest::UiGlTest::kShotHeight;

class UiScreenshot : public vxtest::UiGlTest {
 protected:
  engine::Picture Draw() {
    renderer_->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(renderer_->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    return shot;
  }
  // Pixels in a screen rectangle close to a colour.
  static int Count(const engine::Picture& p, int x0, int y0, int x1, int y1, engine::Color32 c, int tol = 30) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Color32 q = p.GetPixel(x, y);
        if (std::abs(q.r - c.r) <= tol && std::abs(q.g - c.g) <= tol && std::abs(q.b - c.b) <= tol) ++n;
      }
    }
    return n;
  }
};

TEST_F(UiScreenshot, APanelAButtonWithALabelAndWrappedBodyTextAreAllDrawn) {
  auto canvas = MakeCanvas();
  auto panel = engine::CreateObject("Panel", canvas);
  auto* prt = panel->AddComponent<engine::RectTransform>();
  prt->Stretch();
  prt->sizeDelta = {-40, -40};
  panel->AddComponent<engine::Image>()->SetColor({0.15f, 0.25f, 0.6f, 1});

  auto body = engine::CreateObject("Body", panel);
  auto* brt = body->AddComponent<engine::RectTransform>();
  brt->anchorMin = {0, 1};
  brt->anchorMax = {1, 1};
  brt->pivot = {0.5f, 1};
  brt->sizeDelta = {-40, 400};
  brt->anchoredPosition = {0, -20};
  auto* text = body->AddComponent<engine::Text>();
  text->SetFontSize(30);
  text->SetColor(engine::Color::White());
  text->SetText(
      "Run along the tracks, dodge the trains and collect <color=yellow>every coin</color> you can "
      "before the inspector catches you.");

  int clicks = 0;
  engine::Button* button = MakeButton("Play", panel, 0, -250, 240, 90, &clicks);
  button->GetObject().GetComponentPtr<engine::Image>()->SetColor({0.1f, 0.75f, 0.2f, 1});
  auto label = engine::CreateObject("Label", button->GetObject().Self());
  label->AddComponent<engine::RectTransform>()->Stretch();
  auto* lt = label->AddComponent<engine::Text>();
  lt->SetText("PLAY");
  lt->SetFontSize(48);
  lt->alignment = engine::TextAnchor::MiddleCenter;
  lt->SetColor(engine::Color::Black());

  const engine::Picture shot = Draw();
  const std::string file = (std::filesystem::temp_directory_path() / "vx_ui_scene.png").string();
  shot.WritePng(file);

  // Panel colour between the margins (k = 0.6: 20 reference px = 12 px).
  EXPECT_GT(Count(shot, 14, 14, kW - 14, kH - 14, {38, 64, 153, 255}), kW * kH / 3) << file;
  EXPECT_EQ(Count(shot, 0, 0, 10, kH, {38, 64, 153, 255}), 0) << file;
  // The button: green around a black label in its middle (screen y centre 240 − 250·0.6 = 90).
  const int bx0 = kW / 2 - 72, bx1 = kW / 2 + 72, by0 = 90 - 27, by1 = 90 + 27;
  EXPECT_GT(Count(shot, bx0, by0, bx1, by1, {26, 191, 51, 255}), (bx1 - bx0) * (by1 - by0) / 2) << file;
  EXPECT_GT(Count(shot, bx0, by0, bx1, by1, {0, 0, 0, 255}, 60), 60) << file;
  // The body text: white and yellow glyph pixels over several lines near the top.
  const int whiteTop = Count(shot, 24, kH - 140, kW - 24, kH - 24, {255, 255, 255, 255}, 60);
  EXPECT_GT(whiteTop, 150) << file;
  EXPECT_GT(Count(shot, 24, 100, kW - 24, kH - 24, {255, 235, 4, 255}, 60), 20) << file;
  EXPECT_GT(text->PreferredHeight(), 3 * 30.0f);  // wrapped over several lines
  // Everything here shares the glyph atlas (plain colours use its white texel): one call.
  EXPECT_EQ(renderer_->LastStats().drawCalls, 1);
}

TEST_F(UiScreenshot, GroupAlphaFadesTheSubtreeAndHigherCanvasesDrawOnTop) {
  auto back = MakeCanvas(0);
  auto front = MakeCanvas(1);
  auto red = MakeRect("Red", front, 0, 0, 200, 200);
  red->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
  auto green = MakeRect("Green", back, 0, 0, 400, 400);
  green->AddComponent<engine::Image>()->SetColor({0, 1, 0, 1});
  engine::Picture shot = Draw();
  EXPECT_EQ(shot.GetPixel(kW / 2, kH / 2), (engine::Color32{255, 0, 0, 255}));

  front->AddComponent<engine::UiGroup>()->alpha = 0.5f;
  shot = Draw();
  const engine::Color32 mixed = shot.GetPixel(kW / 2, kH / 2);
  EXPECT_NEAR(mixed.r, 128, 3);
  EXPECT_NEAR(mixed.g, 128, 3);
}

TEST_F(UiScreenshot, AHorizontalFillDrawsOnlyItsShare) {
  auto canvas = MakeCanvas();
  auto bar = MakeRect("Bar", canvas, 0, 0, 400, 100);
  auto* img = bar->AddComponent<engine::Image>();
  img->SetColor({1, 1, 1, 1});
  img->filled = true;
  img->SetFillAmount(0.25f);
  const engine::Picture shot = Draw();
  // 400 reference px = 240 px wide from x 15; a quarter is 60 px.
  const int y = kH / 2;
  EXPECT_EQ(Count(shot, 15, y, 15 + 58, y + 1, {255, 255, 255, 255}, 10), 58);
  EXPECT_EQ(Count(shot, 15 + 62, y, 15 + 240, y + 1, {255, 255, 255, 255}, 10), 0);
}

TEST_F(UiScreenshot, ARadialFillStartsAtTheTopAndRunsClockwise) {
  auto canvas = MakeCanvas();
  auto dial = MakeRect("Dial", canvas, 0, 0, 200, 200);
  auto* img = dial->AddComponent<engine::Image>();
  img->filled = true;
  img->fillMethod = engine::Image::FillMethod::Radial;
  img->SetFillAmount(0.25f);
  const engine::Picture shot = Draw();
  const int cx = kW / 2, cy = kH / 2, d = 30;                                       // the dial is 120 px across
  EXPECT_EQ(shot.GetPixel(cx + d, cy + d), (engine::Color32{255, 255, 255, 255}));  // upper right: filled
  EXPECT_EQ(shot.GetPixel(cx - d, cy + d), (engine::Color32{0, 0, 0, 255}));        // upper left: not yet
  EXPECT_EQ(shot.GetPixel(cx + d, cy - d), (engine::Color32{0, 0, 0, 255}));        // lower right: not yet
}

}  // namespace

namespace {

TEST_F(UiScreenshot, ArabicJapaneseAndVietnameseLabelsDrawInTheirFonts) {
  auto canvas = MakeCanvas();
  const char* lines[] = {
      "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",
      "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE4\xB8\x96\xE7\x95\x8C",
      "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t c\xC3\xB3 d\xE1\xBA\xA5u"};
  const int languages[] = {engine::Fonts::Arabic, engine::Fonts::Japanese, engine::Fonts::Vietnamese};
  for (int i = 0; i < 3; ++i) {
    auto o = MakeRect("Line", canvas, 0, 200.0f - 150.0f * static_cast<float>(i), 440, 100);
    auto* t = o->AddComponent<engine::Text>();
    t->SetFont(engine::Fonts::ForLanguage(languages[i]).a);
    t->SetFontSize(44);
    t->SetColor(engine::Color::White());
    t->alignment = i == 0 ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
    t->SetText(lines[i]);
  }
  const engine::Picture shot = Draw();
  const std::string file = (std::filesystem::temp_directory_path() / "vx_ui_languages.png").string();
  shot.WritePng(file);
  // Each line has lit pixels in its band (screen y centre 240 + (200 − 150·i)·0.6), and the
  // right-aligned Arabic sits in the right half.
  for (int i = 0; i < 3; ++i) {
    const int cy = 240 + static_cast<int>((200.0f - 150.0f * static_cast<float>(i)) * 0.6f);
    EXPECT_GT(Count(shot, 0, cy - 25, kW, cy + 25, {255, 255, 255, 255}, 80), 100) << "line " << i << " " << file;
  }
  const int arabicY = 240 + 120;
  EXPECT_GT(Count(shot, kW / 2, arabicY - 25, kW, arabicY + 25, {255, 255, 255, 255}, 80),
            4 * Count(shot, 0, arabicY - 25, kW / 4, arabicY + 25, {255, 255, 255, 255}, 80))
      << file;
}

}  // namespace

namespace {

TEST_F(UiScreenshot, ASpriteShowsItsRectangleOfThePictureUprightAndKeepsItsRatio) {
  // A 4 × 2 picture: the sprite is its right half, red below and blue above.
  auto picture = engine::Picture::Create(4, 2);
  picture->smooth = false;
  picture->Fill({0, 255, 0, 255});
  picture->SetPixel(2, 0, {255, 0, 0, 255});
  picture->SetPixel(3, 0, {255, 0, 0, 255});
  picture->SetPixel(2, 1, {0, 0, 255, 255});
  picture->SetPixel(3, 1, {0, 0, 255, 255});
  auto sprite = engine::Sprite::Create(picture, {2, 0, 2, 2}, {0.5f, 0.5f});
  auto canvas = MakeCanvas();
  auto o = MakeRect("Icon", canvas, 0, 0, 400, 200);  // wider than the square sprite
  auto* img = o->AddComponent<engine::Image>();
  img->SetSprite(sprite);
  img->keepRatio = true;
  const engine::Picture shot = Draw();
  const int cx = kW / 2, cy = kH / 2;  // the square is 120 px a side about the centre
  EXPECT_EQ(shot.GetPixel(cx, cy - 30), (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot.GetPixel(cx, cy + 30), (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(shot.GetPixel(cx - 90, cy), (engine::Color32{0, 0, 0, 255}));  // outside the kept ratio
  EXPECT_EQ(Count(shot, 0, 0, kW, kH, {0, 255, 0, 255}, 10), 0);           // the left half never shows
}

}  // namespace
