// The text gradient on a list of glyph vertices: the blend along each axis, the offset, a flat
// list (every vertex on one coordinate) that must not divide by zero, and the lists it leaves
// alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_geometry.h"
#include "game/ui/gradient.h"
#include "support/engine_test.h"

namespace {

using engine::Color32;
using engine::UiVertex;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kUntouched{9, 9, 9, 9};

class GradientTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gradient = engine::CreateObject("Label")->AddComponent<Gradient>();
  }

  // Vertices at these coordinates along one axis (the other axis is 5 everywhere).
  static std::vector<UiVertex> Along(bool vertical, const std::vector<float>& coordinates) {
    std::vector<UiVertex> list;
    for (float c : coordinates) {
      UiVertex v;
      v.position = vertical ? engine::Vector2{5, c} : engine::Vector2{c, 5};
      v.color = kUntouched;
      list.push_back(v);
    }
    return list;
  }

  Gradient* gradient = nullptr;
};

TEST_F(GradientTest, BlendsFromTheEndColourAtTheLowEdgeToTheStartColourAtTheHighEdge) {
  struct Case {
    const char* name;
    Gradient::Type type;
    float offset;
    std::vector<float> coordinates;
    std::vector<uint8_t> grey;  // expected r = g = b, alpha 255
  };
  const Case cases[] = {
      {"vertical", Gradient::Type::Vertical, 0.0f, {-10, 0, 10, 30}, {0, 63, 127, 255}},
      {"horizontal", Gradient::Type::Horizontal, 0.0f, {100, 150, 200}, {0, 127, 255}},
      {"offset half way", Gradient::Type::Vertical, 0.5f, {0, 10, 15, 20}, {0, 0, 63, 127}},
      {"negative offset", Gradient::Type::Horizontal, -0.5f, {0, 10, 20}, {127, 255, 255}},
      {"offset past the end", Gradient::Type::Vertical, 1.5f, {0, 20}, {0, 0}},
      {"one flat row", Gradient::Type::Vertical, 0.0f, {4, 4, 4, 4}, {0, 0, 0, 0}},
      {"one flat row with a negative offset", Gradient::Type::Horizontal, -0.25f, {7, 7}, {63, 63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gradient->GradientType = c.type;
    gradient->Offset = c.offset;
    gradient->StartColor = kWhite;
    gradient->EndColor = kBlack;
    std::vector<UiVertex> list = Along(c.type == Gradient::Type::Vertical, c.coordinates);
    gradient->ModifyText(list);
    for (size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(list[i].color, (Color32{c.grey[i], c.grey[i], c.grey[i], 255}));
    }
  }
}

TEST_F(GradientTest, TheAxisIsTheOnlyCoordinateThatCounts) {
  // A vertical gradient over vertices spread in x only is a flat list: all at the end colour.
  gradient->GradientType = Gradient::Type::Vertical;
  gradient->EndColor = {255, 0, 0, 255};
  gradient->StartColor = {0, 0, 255, 128};
  std::vector<UiVertex> list = Along(false, {0, 50, 100});
  gradient->ModifyText(list);
  for (const UiVertex& v : list) EXPECT_EQ(v.color, (Color32{255, 0, 0, 255}));
  // Alpha blends like the colour channels.
  list = Along(true, {0, 100});
  gradient->ModifyText(list);
  EXPECT_EQ(list[1].color, (Color32{0, 0, 255, 128}));
}

TEST_F(GradientTest, LeavesAlonePassesItShouldNotTouch) {
  std::vector<UiVertex> list = Along(true, {0, 10});
  gradient->ModifyText(std::span<UiVertex>());  // an empty text: nothing to do, nothing read

  gradient->GradientType = static_cast<Gradient::Type>(2);
  gradient->ModifyText(list);
  EXPECT_EQ(list[0].color, kUntouched) << "an unknown type";

  gradient->GradientType = Gradient::Type::Vertical;
  gradient->SetEnabled(false);
  gradient->ModifyText(list);
  EXPECT_EQ(list[1].color, kUntouched) << "a disabled effect";

  gradient->SetEnabled(true);
  gradient->GetObject().SetActive(false);
  gradient->ModifyText(list);
  EXPECT_EQ(list[1].color, kUntouched) << "on a hidden text";

  gradient->GetObject().SetActive(true);
  gradient->ModifyText(list);
  EXPECT_EQ(list[1].color, kWhite);
}

}  // namespace
