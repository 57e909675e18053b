// What gets drawn: renderers switched off, inactive objects, culled layers; cameras' order,
// clears, picture targets and their read-back; the main camera; particles on screen.
#include <gtest/gtest.h>

#include "case_name.h"

#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace vxtest {
namespace {

using engine::Color;
using engine::Color32;

// Sets up cameras and objects, draws, and asks which of them reached the picture: the centre pixel
// for what is in front, a corner for the clear colour, a count of matching pixels for what must be
// gone. Colours are mostly pure, so they survive the conversion to 8 bits and can be compared
// exactly. Several tests change a switch between two draws, so the change has to reach a renderer
// that has already drawn the scene.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

class Visibility : public GlTest {};

// These are plain function pointers, so the lambdas below can capture nothing: show has to find
// whatever hide made through the renderer or the camera. It must undo enough for the box to appear
// again.
struct HideCase {
  const char* name;
  void (*hide)(engine::MeshRenderer&, engine::Camera&);
  void (*show)(engine::MeshRenderer&, engine::Camera&);
};
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class Hidden : public GlTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(Hidden, DrawsNothingUntilShownAgain) {
  const HideCase& c = GetParam();
  engine::Camera* camera = MakeCamera();
  engine::MeshRenderer* box = MakeBox({0, 0, 10}, {4, 4, 1}, {1, 0, 0, 1});
  // Without this check a scene that never showed the box would pass the hidden check below.
  ASSERT_EQ(Centre(Draw()), kRed) << "the box shows before it is hidden";
  c.hide(*box, *camera);
  // Searches the whole picture, so a box that merely moved away from the centre still fails.
  EXPECT_EQ(Find(Draw(), kRed).count, 0) << c.name;
  c.show(*box, *camera);
  EXPECT_EQ(Centre(Draw()), kRed) << c.name << ", shown again";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Switches, Hidden,
    ::testing::Values(
        HideCase{"a disabled renderer", [](auto& r, auto&) { r.SetEnabled(false); }, [](auto& r, auto&) { r.SetEnabled(true); }},
        HideCase{"an inactive object", [](auto& r, auto&) { r.GetObject().SetActive(false); },
                 [](auto& r, auto&) { r.GetObject().SetActive(true); }},
        HideCase{"an inactive parent",
                 [](auto& r, auto&) {
                   // The handle is local, but show still reaches the parent through Parent(). The
                   // box's own active flag is not touched: the parent's alone must hide it.
                   engine::Handle<engine::Object> parent = engine::CreateObject("Parent");
                   r.GetObject().SetParent(parent);
                   parent->SetActive(false);
                 },
                 [](auto& r, auto&) { r.GetObject().Parent()->SetActive(true); }},
        HideCase{"a layer outside the culling mask",
                 [](auto& r, auto& c) {
                   // Bit n of the mask stands for layer n. 1u keeps only layer 0, so the box on
                   // layer 9 drops out; ~1u, two cases below, keeps all layers but 0.
                   c.cullingMask = 1u;
                   r.GetObject().SetLayer(9);
                 },
                 [](auto& r, auto&) { r.GetObject().SetLayer(0); }},
        HideCase{"a mask without the layer", [](auto&, auto& c) { c.cullingMask = ~1u; },
                 [](auto&, auto& c) { c.cullingMask = 1u; }},
        HideCase{"a disabled camera", [](auto&, auto& c) { c.SetEnabled(false); }, [](auto&, auto& c) { c.SetEnabled(true); }},
        HideCase{"no mesh", [](auto& r, auto&) { r.mesh = nullptr; }, [](auto& r, auto&) { r.mesh = engine::shapes::Box({4, 4, 1}); }}),
    vxtest::CaseName());
// clang-format on

TEST_F(Visibility, AMaskedCameraSkipsALayerThatAnotherCameraDraws) {
  engine::Camera* back = MakeCamera({0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1});
  back->cullingMask = 1u << 0;
  engine::Camera* front = MakeCamera();
  // Clearing colour as well would wipe out the blue that the back camera has just drawn and the
  // corner check needs.
  front->clear = engine::CameraClear::DepthOnly;
  front->depth = 1;
  front->cullingMask = 1u << 9;
  engine::MeshRenderer* barrier = MakeBox({0, 0, 10}, {4, 4, 1}, {1, 0, 0, 1});
  barrier->GetObject().SetLayer(9);
  engine::Picture p = Draw();
  EXPECT_EQ(Centre(p), kRed) << "the front camera draws layer 9";
  EXPECT_EQ(p.GetPixel(2, 2), (Color32{0, 0, 255, 255})) << "the back camera's clear shows around it";
}

TEST_F(Visibility, CamerasDrawByDepthLaterOnesOnTop) {
  // There are no objects here: each camera fills the screen with its clear colour, so the centre
  // shows which one drew last.
  engine::Camera* high = MakeCamera({0, 0, 0}, {0, 0, 0}, {0, 1, 0, 1});
  high->depth = 5;
  engine::Camera* low = MakeCamera({0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1});
  low->depth = -1;
  EXPECT_EQ(Centre(Draw()), (Color32{0, 255, 0, 255})) << "depth 5 draws last, whatever the creation order";
  // Now -2 is below the other camera's -1, so the order must be worked out again and blue ends on
  // top.
  high->depth = -2;
  EXPECT_EQ(Centre(Draw()), (Color32{0, 0, 255, 255}));
}

TEST_F(Visibility, MainCameraIsTheFirstFlaggedMainOnAnActiveObject) {
  engine::Camera* a = MakeCamera();
  engine::Camera* b = MakeCamera();
  // Both cameras start out flagged main; clearing the first flag leaves only the second to find.
  a->isMain = false;
  EXPECT_EQ(engine::Camera::Main().Get(), b);
  a->isMain = true;
  EXPECT_EQ(engine::Camera::Main().Get(), a) << "creation order decides";
  // The first camera is still flagged, but its object is inactive, so the search must pass over
  // it.
  a->GetObject().SetActive(false);
  EXPECT_EQ(engine::MainCamera().Get(), &b->GetObject());
  b->GetObject().SetActive(false);
  EXPECT_TRUE(engine::MainCamera().IsNull());
}

TEST_F(Visibility, APictureTargetIsDrawnFirstAndReadBackFromItsLowerLeft) {
  // The target camera sees a red wall; the screen camera sees a quad showing the target.
  engine::Camera* view = MakeCamera({0, 0, -100}, {0, 0, 0}, {0, 0, 1, 1});
  view->target = engine::RenderTexture::Create(60, 80);
  view->isMain = false;
  view->depth = 10;  // a higher depth than the screen's: targets still come first
  engine::MeshRenderer* wall = MakeBox({0, 0, -90}, {2, 2, 0.2f}, {1, 0, 0, 1});
  wall->GetObject().SetLayer(3);
  // Each camera sees one layer only, so red can reach the screen solely by way of the target.
  view->cullingMask = 1u << 3;
  engine::Camera* screen = MakeCamera();
  screen->cullingMask = 1u;
  engine::MaterialRef showTarget = engine::Material::CreateUnlit();
  showTarget->texture = view->target;
  MakeBox({0, 0, 5}, {40, 40, 0.1f}, {}, showTarget);

  engine::Picture onScreen = Draw();
  EXPECT_GT(Find(onScreen, kRed, 40).count, 0) << "the screen shows what the target camera drew this frame";

  engine::Picture live(60, 80);
  ASSERT_TRUE(live.ReadPixels(*view, 0, 0, 60, 80));
  EXPECT_EQ(live.GetPixel(30, 40), kRed) << "the wall is in the middle of the target";
  EXPECT_EQ(live.GetPixel(0, 0), (Color32{0, 0, 255, 255})) << "its clear colour around it";

  engine::Picture corner(10, 10);
  ASSERT_TRUE(corner.ReadPixels(*view, 25, 35, 10, 10));
  // Pixel (5, 5) of a window starting at (25, 35) is the target's (30, 40), the red one checked
  // above.
  EXPECT_EQ(corner.GetPixel(5, 5), kRed) << "a window read from (25, 35) of the target";
}

TEST_F(Visibility, ReadPixelsOfAScreenCameraRefusesAndANeverDrawnTargetIsBlack) {
  engine::Camera* screen = MakeCamera();
  engine::Picture p(4, 4);
  // A colour that no draw here produces, so a refused read that still wrote something would show.
  p.Fill({9, 9, 9, 255});
  EXPECT_FALSE(p.ReadPixels(*screen, 0, 0, 4, 4));
  EXPECT_EQ(p.GetPixel(0, 0), (Color32{9, 9, 9, 255})) << "unchanged";
  engine::Camera* unseen = MakeCamera();
  unseen->target = engine::RenderTexture::Create(4, 4);
  // Switched off before the first Draw, so nothing is ever drawn into its target; the read must
  // still succeed and replace the 9s.
  unseen->SetEnabled(false);
  Draw();
  EXPECT_TRUE(p.ReadPixels(*unseen, 0, 0, 4, 4));
  EXPECT_EQ(p.GetPixel(1, 1), kBlack);
}

TEST_F(Visibility, ATexturedPictureShowsItsPixelsAndItsChanges) {
  MakeCamera();
  auto picture = engine::Picture::Create(2, 2);
  picture->smooth = false;
  picture->Fill({0, 255, 0, 255});
  engine::MaterialRef m = engine::Material::CreateUnlit();
  m->texture = picture;
  MakeBox({0, 0, 10}, {40, 40, 0.2f}, {}, m);
  EXPECT_EQ(Centre(Draw()), (Color32{0, 255, 0, 255}));
  picture->Fill({255, 0, 255, 255});
  EXPECT_EQ(Centre(Draw()), (Color32{255, 0, 255, 255})) << "a changed picture is uploaded at its next draw";
}

TEST_F(Visibility, ParticlesDrawWhileTheSystemIsEnabled) {
  MakeCamera();
  engine::Handle<engine::Object> o = engine::CreateObject("Sparks");
  o->SetPosition({0, 0, 10});
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  // Each pair holds one value twice and the emission rate is zero, so the single particle from
  // Emit is fully known: still, red and in the middle of the view.
  ps->startSpeed = {0, 0};
  ps->startSize = {3, 3};
  ps->startColor = {{1, 0, 0, 1}, {1, 0, 0, 1}};
  ps->emissionRate = 0;
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1) << "the GL renderer turns simulation on";
  EXPECT_GT(Find(Draw(), kRed, 30).count, 10);
  ps->SetEnabled(false);
  EXPECT_EQ(Find(Draw(), kRed, 30).count, 0) << "a disabled system is hidden";
  EXPECT_EQ(ps->ParticleCount(), 1) << "but keeps its particles";
}

TEST_F(Visibility, TheFrameAfterAContextLossLooksTheSame) {
  MakeCamera({0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
  MakeBox({-1, 0, 10}, {2, 6, 1}, {1, 0, 0, 1});
  auto picture = engine::Picture::Create(1, 1);
  picture->Fill({0, 0, 255, 255});
  engine::MaterialRef textured = engine::Material::CreateUnlit();
  textured->texture = picture;
  MakeBox({1, 0, 10}, {2, 6, 1}, {}, textured);
  engine::Picture before = Draw();

  // GL objects belong to the context that made them, so the renderer must let go of them before
  // the new context comes. The next Draw then has to build meshes and textures again, which is why
  // the scene has a textured box too.
  renderer_->OnContextLost();
  std::string error;
  ASSERT_TRUE(window_->RecreateContext(&error)) << error;
  engine::Picture after = Draw();
  for (int y = 0; y < kHeight; ++y) {
    // ASSERT stops at the first differing pixel instead of reporting thousands.
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(before.GetPixel(x, y), after.GetPixel(x, y)) << x << "," << y;
  }
}

TEST_F(Visibility, NoCameraShowsBlack) {
  // The box is there so that black cannot be put down to an empty scene.
  MakeBox({0, 0, 10}, {4, 4, 1}, {1, 0, 0, 1});
  engine::Picture p = Draw();
  EXPECT_EQ(Centre(p), kBlack);
  EXPECT_EQ(renderer_->LastStats().drawCalls, 0);
}

}  // namespace
}  // namespace vxtest
