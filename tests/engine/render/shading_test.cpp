// What a surface looks like on screen: distance and height fog, the light, layer tints, shared
// materials, transparency, the sky and blob shadows — read back pixel by pixel.
#include <gtest/gtest.h>

#include "case_name.h"

#include "engine/render/blob_shadow.h"
#include "render_fixture.h"

namespace vxtest {
namespace {

using engine::Color;
using engine::Vector3;

// Builds a small scene for each rule, draws it and compares single pixels with a colour worked out
// by hand. Many scenes are one wall that fills the view, so the centre pixel depends on just the
// term under test. The parameterised suites follow a curve through its ends and middle; the plain
// tests cover rules that need a scene of their own. ColorDelta's small tolerances leave room for
// rounding to 8 bits. No test puts back the render settings it changes.
class Shading : public GlTest {};

struct FogCase {
  const char* name;
  float distance;
  float keep;  // share of the surface colour left: f
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }

class DistanceFog : public GlTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(DistanceFog, MixesTowardsTheFogColourByDistance) {
  const FogCase& c = GetParam();
  // The farthest wall stands at 100 and must lie inside the far plane, or the centre would show
  // the clear colour instead of fog.
  MakeCamera()->far = 500;
  engine::RenderSettings::SetFog({1, 0, 0, 1}, 10, 30);
  // A wall facing the camera: the centre pixel lies at exactly `distance`.
  MakeBox({0, 0, c.distance + 0.1f}, {400, 400, 0.2f}, {0, 1, 0, 1});
  // Green wall, red fog: the green channel reads the share kept and the red channel the share of
  // fog.
  const Color expected{1 - c.keep, c.keep, 0, 1};
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32(expected)), 3) << c.name;
}

// With fog from 10 to 30, keep is (30 - distance) / 20, held to 0..1. Distance 20 gives 10 / 20 =
// 0.5 and 25 gives 5 / 20 = 0.25; 5 would give 1.25 and 100 would give -3.5, so they clamp to 1
// and 0.
INSTANTIATE_TEST_SUITE_P(Fog, DistanceFog,
                         ::testing::Values(FogCase{"before the start: untouched", 5, 1},
                                           FogCase{"half way: half and half", 20, 0.5f},
                                           FogCase{"three quarters", 25, 0.25f},
                                           FogCase{"beyond the end: only fog", 100, 0}),
                         vxtest::CaseName());

TEST_F(Shading, FogOffLeavesFarThingsTheirColour) {
  MakeCamera()->far = 500;
  engine::RenderSettings::SetFog({1, 0, 0, 1}, 10, 30);
  // The fog is set up first and then switched off, so the switch itself is tested. Left on, it
  // would cover a wall at 100 completely.
  engine::RenderSettings::SetFogEnabled(false);
  MakeBox({0, 0, 100}, {400, 400, 0.2f}, {0, 1, 0, 1});
  EXPECT_LE(ColorDelta(Centre(Draw()), {0, 255, 0, 255}), 2);
}

struct HeightFogCase {
  const char* name;
  float top, range;
  float amount;  // share of height-fog colour at y = 0
};
void PrintTo(const HeightFogCase& c, std::ostream* os) { *os << c.name; }

class HeightFog : public GlTest, public ::testing::WithParamInterface<HeightFogCase> {};

TEST_P(HeightFog, AddsFogBelowTheTop) {
  const HeightFogCase& c = GetParam();
  MakeCamera();
  engine::RenderSettings::SetHeightFog({0, 0, 1, 1}, c.top, c.range);
  MakeBox({0, 0, 10.1f}, {400, 400, 0.2f}, {1, 1, 1, 1});
  // Blue fog over white leaves the blue channel full and takes its share from red and green.
  const Color expected{1 - c.amount, 1 - c.amount, 1, 1};
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32(expected)), 3) << c.name;
}

// At y = 0 the amount is top / range, held to 0..1: 2 / 4 = 0.5, while -1 / 4 clamps to 0 and 10 /
// 4 = 2.5 clamps to 1.
INSTANTIATE_TEST_SUITE_P(Fog, HeightFog,
                         ::testing::Values(HeightFogCase{"above the top: none", -1, 4, 0},
                                           HeightFogCase{"half the range below the top", 2, 4, 0.5f},
                                           HeightFogCase{"below top minus range: full", 10, 4, 1}),
                         vxtest::CaseName());

struct LightCase {
  const char* name;
  Vector3 direction;  // where the light travels; the wall faces -z, towards the camera
  float brightness;
};
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class Lighting : public GlTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(Lighting, LitColourIsAmbientPlusDiffuseOfTheFaceNormal) {
  const LightCase& c = GetParam();
  MakeCamera();
  engine::RenderSettings::SetLight(c.direction, {0.6f, 0.6f, 0.6f, 1}, {0.2f, 0.2f, 0.2f, 1});
  // The lit material has to be passed in; a box made without one ignores the light, as the unlit
  // test below shows.
  MakeBox({0, 0, 10.1f}, {400, 400, 0.2f}, {1, 1, 1, 1}, engine::Material::Create({1, 1, 1, 1}));
  const float v = c.brightness;
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32({v, v, v, 1})), 3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Light, Lighting,
                         ::testing::Values(LightCase{"head on", {0, 0, 1}, 0.8f},
                                           LightCase{"from behind the wall: ambient only", {0, 0, -1}, 0.2f},
                                           LightCase{"at 60 degrees", {0, -0.8660254f, 0.5f}, 0.2f + 0.6f * 0.5f},
                                           LightCase{"grazing", {1, 0, 0}, 0.2f}),
                         vxtest::CaseName());

TEST_F(Shading, UnlitMaterialsIgnoreTheLight) {
  MakeCamera();
  // Light from behind and no ambient: if the light were applied, the wall would be black.
  engine::RenderSettings::SetLight({0, 0, -1}, {1, 1, 1, 1}, {0, 0, 0, 1});
  MakeBox({0, 0, 10.1f}, {400, 400, 0.2f}, {0.3f, 0.6f, 0.9f, 1});
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32({0.3f, 0.6f, 0.9f, 1})), 2);
}

TEST_F(Shading, VertexColourTimesMaterialColour) {
  MakeCamera();
  engine::Handle<engine::Object> o = engine::CreateObject("Wall");
  o->SetPosition({0, 0, 10.1f});
  // Each factor halves a different channel, so leaving out either one would show: (0.5, 1, 1) *
  // (1, 0.5, 1) = (0.5, 0.5, 1).
  o->AddComponent<engine::MeshRenderer>(engine::shapes::Box({400, 400, 0.2f}, {0.5f, 1, 1, 1}),
                                        engine::Material::CreateUnlit({1, 0.5f, 1, 1}));
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32({0.5f, 0.5f, 1, 1})), 2);
}

TEST_F(Shading, LayerTintMultipliesOnlyThatLayer) {
  MakeCamera();
  auto* tinted = MakeBox({-1, 0, 10}, {2, 8, 0.2f}, {1, 1, 1, 1});
  tinted->GetObject().SetLayer(11);
  MakeBox({1, 0, 10}, {2, 8, 0.2f}, {1, 1, 1, 1});
  engine::RenderSettings::SetLayerTint(11, {0.5f, 0.25f, 1, 1});
  engine::Picture p = Draw();
  // The boxes meet at x = 0, so ten pixels to either side of the centre lands once in each.
  EXPECT_LE(ColorDelta(p.GetPixel(kWidth / 2 - 10, kHeight / 2), Expect32({0.5f, 0.25f, 1, 1})), 2);
  EXPECT_LE(ColorDelta(p.GetPixel(kWidth / 2 + 10, kHeight / 2), {255, 255, 255, 255}), 2);
}

TEST_F(Shading, SetColorOnASharedMaterialRecoloursEveryUser) {
  MakeCamera();
  engine::MaterialRef shared = engine::Material::CreateUnlit({1, 0, 0, 1});
  MakeBox({-1, 0, 10}, {2, 8, 0.2f}, {}, shared);
  MakeBox({1, 0, 10}, {2, 8, 0.2f}, {}, shared);
  // Drawn once in red, so that the new colour has to reach a material the renderer has already
  // used.
  Draw();
  shared->SetColor({0, 0, 1, 1});
  engine::Picture p = Draw();
  EXPECT_LE(ColorDelta(p.GetPixel(kWidth / 2 - 10, kHeight / 2), {0, 0, 255, 255}), 2);
  EXPECT_LE(ColorDelta(p.GetPixel(kWidth / 2 + 10, kHeight / 2), {0, 0, 255, 255}), 2);
}

TEST_F(Shading, TransparentSurfacesBlendOverWhatIsBehindWhateverTheCreationOrder) {
  MakeCamera();
  // The see-through pane is created first and nearer; the wall behind it still shows through.
  MakeBox({0, 0, 5}, {400, 400, 0.2f}, {1, 1, 1, 0.5f});
  MakeBox({0, 0, 10}, {400, 400, 0.2f}, {0, 0, 1, 1});
  // Half white over blue: red and green are 0.5 * 1 + 0.5 * 0 = 0.5, and blue is 0.5 + 0.5 = 1.
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32({0.5f, 0.5f, 1, 1})), 3);
}

struct SkyCase {
  const char* name;
  float pitch;  // +90 looks straight down
  Color expected;
  int tolerance;  // near the horizon the colour changes fast: the pixel's half-row of angle shows
};
void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name; }

class Sky : public GlTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(Sky, IsAVerticalGradient) {
  const SkyCase& c = GetParam();
  // The colours are top, horizon and bottom. Five degrees down, sin 5° = 0.0872, and 0.0872 / 0.25
  // = 0.3486 of the way from green to red, which leaves 0.6514 green.
  engine::RenderSettings::SetSky(engine::Material::CreateSky({0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}));
  MakeCamera({0, 0, 0}, {c.pitch, 0, 0})->clear = engine::CameraClear::Sky;
  EXPECT_LE(ColorDelta(Centre(Draw()), Expect32(c.expected)), c.tolerance) << c.name;
}

// Below the horizon the colour runs to the bottom colour over e = sin(elevation) from 0 to -1/4.
INSTANTIATE_TEST_SUITE_P(Gradient, Sky,
                         ::testing::Values(SkyCase{"straight up: the top colour", -90, {0, 0, 1, 1}, 3},
                                           SkyCase{"straight down: the bottom colour", 90, {1, 0, 0, 1}, 3},
                                           SkyCase{"5 degrees below the horizon", 5, {0.3486f, 0.6514f, 0, 1}, 6}),
                         vxtest::CaseName());

TEST_F(Shading, SkyRotationTurnsTheSkyAboutTheVertical) {
  engine::MaterialRef sky = engine::Material::CreateSky({0.2f, 0.4f, 0.9f, 1}, {0.8f, 0.9f, 1, 1}, {0.8f, 0.9f, 1, 1});
  engine::RenderSettings::SetSky(sky);
  engine::Camera* camera = MakeCamera({0, 0, 0}, {-12, 0, 0});
  camera->clear = engine::CameraClear::Sky;
  camera->fieldOfView = 100;
  engine::Picture before = Draw();
  // A plain vertical gradient would look the same after this turn, so the test needs a sky that
  // also varies with heading.
  sky->SetFloat("_Rotation", 180);
  engine::Picture after = Draw();
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) {
    // Adds one for each pixel that differs by more than 8, so rounding noise does not count as a
    // change.
    for (int x = 0; x < kWidth; ++x) changed += ColorDelta(before.GetPixel(x, y), after.GetPixel(x, y)) > 8;
  }
  EXPECT_GT(changed, 0) << "turning the sky half way round must change what the camera sees";
}

TEST_F(Shading, BlobShadowDarkensWhatLiesBelowAndFadesToItsRim) {
  MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
  // The box is 1 high and centred at -0.5, so the ground's top is at y = 0, just below the shadow
  // at 0.1.
  MakeBox({0, -0.5f, 0}, {100, 1, 100}, {1, 1, 1, 1});
  engine::Handle<engine::Object> s = engine::CreateObject("Shadow");
  s->SetPosition({0, 0.1f, 0});
  s->SetLocalScale({4, 1, 4});
  auto* shadow = s->AddComponent<engine::BlobShadow>();
  shadow->darkness = 0.5f;
  shadow->softness = 0.2f;
  engine::Picture p = Draw();
  // White times (1 - 0.5) is 127.5, which rounds to 128.
  EXPECT_LE(ColorDelta(Centre(p), {128, 128, 128, 255}), 3) << "the centre is the ground times (1 - darkness)";
  EXPECT_LE(ColorDelta(p.GetPixel(2, 2), {255, 255, 255, 255}), 1) << "outside the disc the ground is untouched";
  shadow->SetEnabled(false);
  EXPECT_LE(ColorDelta(Centre(Draw()), {255, 255, 255, 255}), 1) << "a disabled shadow draws nothing";
}

}  // namespace
}  // namespace vxtest
