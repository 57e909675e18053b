// The curved-world bend as the player sees it: far things move up, down or sideways by
// 0.001 * (bend * d^2 + bias * d); which CurvedWorld counts; what does not bend.
#include <gtest/gtest.h>

#include "case_name.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/curved_world.h"
#include "render_fixture.h"

namespace vxtest {
namespace {

using engine::Color;
using engine::Vector3;

// The marker's distance: d squared is 2500, so a bend of 1 shifts it 2.5 m and a bias of 30 shifts
// it 1.5 m.
constexpr float kDepth = 50;
constexpr float kFov = 60;

// Where the marker's centre lands on screen for a bend, worked out from the formula alone.
engine::Vector2 ExpectedPixel(float bendX, float bendY, float biasX, float biasY, int width, int height) {
  const float d = kDepth;
  const float x = 0.001f * (bendX * d * d + biasX * d), y = 0.001f * (bendY * d * d + biasY * d);
  const float t = std::tan(glm::radians(kFov) * 0.5f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // d * t is half the view's height at that depth, 28.9 m; the field of view is vertical, so only
  // x takes the aspect. A bendY of 1 gives 2.5 / 28.9 = 0.087, which maps to 0.543 of the height,
  // with y growing upwards.
  return {(x / (d * t * aspect) * 0.5f + 0.5f) * static_cast<float>(width),
          (y / (d * t) * 0.5f + 0.5f) * static_cast<float>(height)};
}

class Bend : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    camera_ = MakeCamera();
    camera_->fieldOfView = kFov;
    MakeBox({0, 0, kDepth}, {1.5f, 1.5f, 0.1f}, {1, 1, 0, 1});
  }
  Blob Marker() { return Find(Draw(), {255, 255, 0, 255}); }
  // Each call makes a new object, so the order of calls is the creation order that decides between
  // two curves.
  engine::CurvedWorld* AddCurve(float bendX, float bendY, float biasX = 0, float biasY = 0) {
    auto* c = engine::CreateObject("Curved")->AddComponent<engine::CurvedWorld>();
    c->bendX = bendX;
    c->bendY = bendY;
    c->biasX = biasX;
    c->biasY = biasY;
    return c;
  }
  engine::Camera* camera_ = nullptr;
};

struct BendCase {
  const char* name;
  float bendX, bendY, biasX, biasY;
};
void PrintTo(const BendCase& c, std::ostream* os) { *os << c.name; }

class BendMoves : public Bend, public ::testing::WithParamInterface<BendCase> {};

TEST_P(BendMoves, AFarObjectByTheExpectedAmount) {
  const BendCase& c = GetParam();
  AddCurve(c.bendX, c.bendY, c.biasX, c.biasY);
  Blob b = Marker();
  // Stops here when the marker is missing, since a blob of no pixels has no position worth
  // comparing.
  ASSERT_GT(b.count, 4) << c.name << ": the marker left the screen";
  engine::Vector2 want = ExpectedPixel(c.bendX, c.bendY, c.biasX, c.biasY, kWidth, kHeight);
  EXPECT_NEAR(b.x, want.x, 1.0f) << c.name;
  EXPECT_NEAR(b.y, want.y, 1.0f) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Curved, BendMoves,
                         ::testing::Values(BendCase{"flat", 0, 0, 0, 0},
                                           BendCase{"bends up", 0, 1, 0, 0},
                                           BendCase{"bends down", 0, -1.2f, 0, 0},
                                           BendCase{"bends right", 0.8f, 0, 0, 0},
                                           BendCase{"bends left", -0.8f, 0, 0, 0},
                                           BendCase{"vertical bias", 0, 0, 0, 30},
                                           BendCase{"horizontal bias", 0, 0, -25, 0},
                                           BendCase{"all four", 0.4f, -0.5f, 10, 12}),
                         vxtest::CaseName());
// clang-format on

TEST_F(Bend, NearThingsBarelyMove) {
  // The same bend that lifts the far marker metres moves a thing 2 m away by millimetres.
  MakeBox({0, 0, 2}, {0.3f, 0.3f, 0.05f}, {0, 1, 1, 1});
  // The shift is 0.001 * 2 * 2 = 4 mm, against a half view of 1.15 m at that depth.
  AddCurve(0, 1);
  Blob near = Find(Draw(), {0, 255, 255, 255});
  ASSERT_GT(near.count, 4);
  EXPECT_NEAR(near.y, kHeight * 0.5f, 1.0f);
}

TEST_F(Bend, DeactivatedOrDisabledCurvedWorldLeavesTheWorldFlat) {
  engine::CurvedWorld* c = AddCurve(0, 1);
  c->GetObject().SetActive(false);
  EXPECT_NEAR(Marker().y, kHeight * 0.5f, 1.0f) << "inactive object";
  // The object comes back before the component goes off, so that each switch is tested alone.
  c->GetObject().SetActive(true);
  c->SetEnabled(false);
  EXPECT_NEAR(Marker().y, kHeight * 0.5f, 1.0f) << "disabled component";
  c->SetEnabled(true);
  EXPECT_GT(Marker().y, kHeight * 0.5f + 5) << "enabled again, it bends";
}

TEST_F(Bend, TheFirstActiveCurvedWorldInCreationOrderWins) {
  engine::CurvedWorld* first = AddCurve(0, 1);
  AddCurve(0, -1);
  // Opposite bends tell the outcomes apart: the winner puts the marker 2.5 m up or down, while a
  // sum of both would leave it at the centre.
  const float up = ExpectedPixel(0, 1, 0, 0, kWidth, kHeight).y;
  const float down = ExpectedPixel(0, -1, 0, 0, kWidth, kHeight).y;
  EXPECT_NEAR(Marker().y, up, 1.0f);
  first->GetObject().SetActive(false);
  EXPECT_NEAR(Marker().y, down, 1.0f) << "with the first gone, the second counts";
  first->GetObject().SetActive(true);
  EXPECT_NEAR(Marker().y, up, 1.0f) << "back, the first counts again: creation order, not activation order";
}

TEST_F(Bend, ValuesWrittenBetweenFramesShowInTheNextFrame) {
  engine::CurvedWorld* c = AddCurve(0, 0);
  // Drawing once with zero bend comes first, so that a value kept from the first frame would fail
  // the check below.
  Marker();
  c->bendY = 1;
  EXPECT_NEAR(Marker().y, ExpectedPixel(0, 1, 0, 0, kWidth, kHeight).y, 1.0f);
}

TEST_F(Bend, TheSkyDoesNotBend) {
  Restart();  // without the camera and marker SetUp made
  engine::RenderSettings::SetSky(engine::Material::CreateSky({0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}));
  MakeCamera()->clear = engine::CameraClear::Sky;
  engine::Picture flat = Draw();
  AddCurve(3, 3, 40, 40);
  engine::Picture bent = Draw();
  for (int y = 0; y < kHeight; y += 7) {
    for (int x = 0; x < kWidth; x += 7)
      ASSERT_LE(ColorDelta(flat.GetPixel(x, y), bent.GetPixel(x, y)), 1) << x << "," << y;
  }
}

TEST_F(Bend, ABentObjectOutsideTheFlatViewIsStillDrawn) {
  // 32 m up at 50 m is above a 60-degree view (which reaches 28.9 m there); a downward bend of
  // 0.001 * 12 * 2500 = 30 m brings it into view, so culling must judge where it is drawn.
  Restart();  // without the camera and marker SetUp made
  MakeCamera()->fieldOfView = kFov;
  MakeBox({0, 32, kDepth}, {1.5f, 1.5f, 0.1f}, {1, 1, 0, 1});
  EXPECT_EQ(Marker().count, 0) << "flat, it is above the view";
  AddCurve(0, -12);
  EXPECT_GT(Marker().count, 4);
}

}  // namespace
}  // namespace vxtest
