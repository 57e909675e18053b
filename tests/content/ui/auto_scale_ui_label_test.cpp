// The self-sizing label: the background's width follows the stored string's code points (colour
// tags and multi-byte characters counted as the label counts them), its height stays, and the
// text keeps the margin it had to the background when the label was made.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_fixture.h"
#include "game/ui/auto_scale_ui_label.h"

namespace {

struct Case {
  const char* name;
  std::string text;
  float widthStart, widthPerUnit;
  float expectedWidth;
};

class AutoScaleLabel : public vxtest::UiTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AutoScaleLabel, SizesTheBackgroundAndKeepsTheTextsMargin) {
  const Case& c = GetParam();
  auto canvas = MakeCanvas();
  auto bg = MakeRect("Background", canvas, 0, 0, 150, 60);
  auto label = MakeRect("Label", bg, 0, 0, 130, 40);  // 20 px narrower than its background
  auto* text = label->AddComponent<engine::Text>();
  text->SetText(c.text);
  auto* auto_scale = label->AddComponent<AutoScaleUILabel>();
  auto_scale->widthStart = c.widthStart;
  auto_scale->widthPerUnit = c.widthPerUnit;
  auto_scale->background = bg->GetComponent<engine::RectTransform>();
  auto_scale->Measure();
  EXPECT_EQ(auto_scale->myText.Get(), text);
  EXPECT_FLOAT_EQ(auto_scale->deltaWidth, 20);

  engine::Frame::Run(1.0f / 60);
  const engine::Vector2 bgSize = bg->GetComponentPtr<engine::RectTransform>()->Size();
  const engine::Vector2 textSize = label->GetComponentPtr<engine::RectTransform>()->Size();
  EXPECT_FLOAT_EQ(bgSize.x, c.expectedWidth);
  EXPECT_FLOAT_EQ(bgSize.y, 60);
  EXPECT_FLOAT_EQ(textSize.x, c.expectedWidth - 20);
  EXPECT_FLOAT_EQ(textSize.y, 60);
}

INSTANTIATE_TEST_SUITE_P(Texts, AutoScaleLabel,
                         ::testing::Values(Case{"Empty", "", 100, 7, 100}, Case{"Ascii", "PLAY", 100, 7, 128},
                                           // 2 code points in 6 bytes: counting bytes would give 142.
                                           Case{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", 100, 7, 114},
                                           // "Tiếng": 5 code points in 7 bytes.
                                           Case{"Vietnamese", "Ti\xE1\xBA\xBFng", 100, 7, 135},
                                           // Tags count: "<color=red>" 11 + "ok" 2 + "</color>" 8 = 21 code points.
                                           Case{"ColourTagsCount", "<color=red>ok</color>", 100, 7, 100 + 21 * 7},
                                           Case{"OwnFigures", "abc", 40, 12.5f, 77.5f}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

using AutoScaleLabelLive = vxtest::UiTest;

TEST_F(AutoScaleLabelLive, FollowsAChangedTextAtTheNextFrame) {
  auto canvas = MakeCanvas();
  auto bg = MakeRect("Background", canvas, 0, 0, 150, 60);
  auto label = MakeRect("Label", bg, 0, 0, 110, 40);
  auto* text = label->AddComponent<engine::Text>();
  auto* auto_scale = label->AddComponent<AutoScaleUILabel>();
  // Not measured by hand: the first frame takes the margin before it resizes anything.
  auto_scale->background = bg->GetComponent<engine::RectTransform>();
  text->SetText("ab");
  engine::Frame::Run(1.0f / 60);
  EXPECT_FLOAT_EQ(auto_scale->deltaWidth, 40);
  EXPECT_FLOAT_EQ(bg->GetComponentPtr<engine::RectTransform>()->Size().x, 114);
  text->SetText("abcdef");
  engine::Frame::Run(1.0f / 60);
  EXPECT_FLOAT_EQ(bg->GetComponentPtr<engine::RectTransform>()->Size().x, 142);
  EXPECT_FLOAT_EQ(label->GetComponentPtr<engine::RectTransform>()->Size().x, 102);
}

}  // namespace
