// The small behaviours every view leans on: a one-line label shrinks to fit its width and grows
// back when its text gets shorter, a label's shadow follows the face's string (without colour
// tags), size and visibility, and a copy's own local position becomes its place on the screen.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/content/scenes/views_fixture.h"

namespace {

using engine::Handle;
using engine::Object;

// Gives each test a fresh canvas, held in canvas_, as the root under which labels and rectangles
// are built. The tests then change a face or a position, run a frame and read the result back.
class ViewKit : public vxviews::ViewsTest {
 protected:
  Handle<Object> canvas_;
  void SetUp() override {
    // Has to run before the canvas is made, because the base set-up starts by cleaning the engine.
    vxviews::ViewsTest::SetUp();
    canvas_ = engine::CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }
};

TEST_F(ViewKit, OneLineLabelsShrinkToTheirWidthAndGrowBack) {
  const engine::FontPair fonts = content::FontsOf(0);
  engine::Text* t = content::view::ShadowText("Label", canvas_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60}, "OK",
                                              fonts.a, 40, engine::TextAnchor::MiddleCenter, {1, 1, 1, 1});
  struct Case {
    std::string text;
    bool shrinks;
  };
  // clang-format off
  const Case cases[] = {
      {"OK", false},
      {"A MUCH LONGER LABEL THAN THE BUTTON", true},
      {"12", false},
      {"ПОДЕЛИТЬСЯ ВИДЕО", true},
      {"", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    t->SetText(c.text);
    // The size is read after a frame, not straight after SetText. A step of 0 runs that frame
    // without advancing time.
    engine::Frame::Run(0);
    // Half a unit of tolerance over the label's width of 200.
    EXPECT_LE(t->PreferredWidth(), 200.5f) << c.text;
    if (c.shrinks) {
      EXPECT_LT(t->FontSize(), 40.0f) << c.text;
    } else {
      EXPECT_FLOAT_EQ(t->FontSize(), 40.0f) << c.text;
    }
  }
}

TEST_F(ViewKit, TheShadowFollowsItsFace) {
  const engine::FontPair fonts = content::FontsOf(0);
  engine::Text* face = content::view::ShadowText("Value", canvas_, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {300, 60}, "0",
                                                 fonts.a, 30, engine::TextAnchor::MiddleRight, {1, 1, 1, 1}, 3);
  Handle<Object> shadowObject = canvas_->FindChild("ValueShadow");
  ASSERT_TRUE(shadowObject);
  engine::Text* shadow = shadowObject->GetComponentPtr<engine::Text>();
  ASSERT_NE(shadow, nullptr);
  // Drawn first, so under the face.
  EXPECT_LT(shadowObject->SiblingIndex(), face->GetObject().SiblingIndex());
  struct Case {
    std::string set, shown;
  };
  const Case cases[] = {
      {"1234", "1234"},
      {"You get <color=orange>5000</color> coins", "You get 5000 coins"},
      {"<color=#FF0000>a</color><color=lime>b</color>c", "abc"},
      {"a < b", "a < b"},
  };
  for (const Case& c : cases) {
    face->SetText(c.set);
    engine::Frame::Run(0);
    EXPECT_EQ(shadow->GetText(), c.shown) << c.set;
  }
  EXPECT_FLOAT_EQ(shadow->FontSize(), face->FontSize());
  EXPECT_EQ(shadow->alignment, engine::TextAnchor::MiddleRight);
  const engine::Vector2 f = face->GetObject().GetComponentPtr<engine::RectTransform>()->anchoredPosition;
  const engine::Vector2 s = shadowObject->GetComponentPtr<engine::RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(s.x, f.x);
  EXPECT_FLOAT_EQ(s.y, f.y - 3);
  EXPECT_GT(shadow->GetColor().a, 0.0f);
  face->GetObject().SetActive(false);
  engine::Frame::Run(0);
  EXPECT_FLOAT_EQ(shadow->GetColor().a, 0.0f) << "a hidden face leaves no shadow behind";
}

TEST_F(ViewKit, ALocalPositionBecomesThePlaceOnTheScreen) {
  Handle<Object> parent = content::Rect("Parent", canvas_, {100, -50}, {200, 200});
  Handle<Object> o = content::Rect("Copy", parent, {0, 0}, {40, 40});
  o->AddComponent<content::view::FollowLocalPosition>();
  // The list ends where it began, so a copy that moves once but never returns to the origin fails.
  const engine::Vector3 places[] = {{0, 0, 0}, {0, 120, 0}, {-35.5f, 12, 0}, {0, 0, 0}};
  for (const engine::Vector3& p : places) {
    o->SetLocalPosition(p);
    engine::Frame::Run(0);
    const engine::Vector2 at = o->GetComponentPtr<engine::RectTransform>()->LocalPosition();
    EXPECT_NEAR(at.x, p.x, 1e-3f);
    EXPECT_NEAR(at.y, p.y, 1e-3f);
  }
}

}  // namespace
