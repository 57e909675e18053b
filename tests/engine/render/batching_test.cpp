// Draw-call budget: instanced renderers share one call, a template's static children merge per
// material and look exactly as before, and the per-frame counts are what was drawn.
#include <gtest/gtest.h>

#include "case_name.h"

#include "content/scenes/main_scene.h"
#include "engine/core/internal/world_frame.h"
#include "engine/render/static_batch.h"
#include "render_fixture.h"

namespace vxtest {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;

// Tests on this fixture build a scene, draw it and then read renderer_->LastStats(), which holds
// the counts of the latest draw; a number needed after another draw is copied first, as looseCalls
// is.
class Batching : public GlTest {};

struct InstancingCase {
  const char* name;
  bool instanced;
  int expectedCalls;
};
void PrintTo(const InstancingCase& c, std::ostream* os) { *os << c.name; }

class Instancing : public GlTest, public ::testing::WithParamInterface<InstancingCase> {};

TEST_P(Instancing, RenderersSharingMeshAndMaterialDrawInOneCall) {
  const InstancingCase& c = GetParam();
  MakeCamera();
  engine::MeshRef coin = engine::shapes::Box({0.4f, 0.4f, 0.1f});
  engine::MaterialRef gold = engine::Material::CreateUnlit({1, 1, 0, 1});
  for (int i = 0; i < 12; ++i) {
    Handle<Object> o = engine::CreateObject("Coin");
    // x runs from -2.75 to 2.75 in steps of 0.5, symmetric about the view's centre; coins 0.4 wide
    // leave gaps of 0.1, so none covers another.
    o->SetPosition({-2.75f + 0.5f * static_cast<float>(i), 0, 10});
    auto* r = o->AddComponent<engine::MeshRenderer>(coin, gold);
    r->instanced = c.instanced;
  }
  engine::Picture p = Draw();
  EXPECT_EQ(renderer_->LastStats().drawCalls, c.expectedCalls) << c.name;
  // A box has 12 triangles and there are 12 coins, so both cases expect 144: instancing cuts the
  // calls, not the geometry.
  EXPECT_EQ(renderer_->LastStats().triangles, 12 * 12);
  // Every coin at its own place: the leftmost and rightmost both show.
  Blob b = Find(p, {255, 255, 0, 255});
  // If every instance took the first coin's transform, the call count would still be right, but
  // the yellow would sit at x = -2.75, away from the centre.
  EXPECT_NEAR(b.x, kWidth * 0.5f, 1.0f) << "coins spread evenly about the centre";
  EXPECT_GT(b.count, 12 * 4);
}

INSTANTIATE_TEST_SUITE_P(Calls, Instancing,
                         ::testing::Values(InstancingCase{"instanced", true, 1},
                                           InstancingCase{"one by one", false, 12}),
                         vxtest::CaseName());

TEST_F(Batching, InstancedRunsSplitByMaterialAndLayer) {
  MakeCamera();
  engine::MeshRef coin = engine::shapes::Box({0.4f, 0.4f, 0.1f});
  engine::MaterialRef a = engine::Material::CreateUnlit({1, 1, 0, 1}), b = engine::Material::CreateUnlit({0, 1, 1, 1});
  for (int i = 0; i < 8; ++i) {
    Handle<Object> o = engine::CreateObject("Coin");
    o->SetPosition({-2 + 0.5f * static_cast<float>(i), 0, 10});
    if (i == 7) o->SetLayer(4);
    // Materials alternate, so neighbours in creation order never share one, and three calls need
    // the renderer to gather equal ones. Odd i use a: 1, 3 and 5 form one run and 7 is alone on
    // layer 4; the four even ones form the run of b.
    o->AddComponent<engine::MeshRenderer>(coin, i % 2 ? a : b)->instanced = true;
  }
  Draw();
  EXPECT_EQ(renderer_->LastStats().drawCalls, 3) << "material a, material b, and the one on layer 4";
}

// A piece as an editor lays it out: parts of two materials, some nested, one hidden, one that
// the game toggles (not static), one instanced.
Handle<Object> BuildPiece(engine::MaterialRef red, engine::MaterialRef blue, bool asTemplate) {
  Handle<Object> root = asTemplate ? engine::World::Get().CreateTemplate("Piece") : engine::CreateObject("Piece");
  auto add = [&](const char* name, Handle<Object> parent, engine::Vector3 at, engine::MaterialRef m, bool isStatic) {
    Handle<Object> o = engine::CreateObject(name, parent);
    o->SetLocalPosition(at);
    o->SetLocalEulerAngles({0, 0, 20});
    auto* r = o->AddComponent<engine::MeshRenderer>(engine::shapes::BevelBox({0.8f, 1.2f, 0.5f}, 0.1f), std::move(m));
    r->isStatic = isStatic;
    return o;
  };
  Handle<Object> group = add("Group", root, {0, 1, 0}, red, true);
  // Uneven scale under a turned parent skews the turned blue children, so a merge must apply their
  // whole matrix to the vertices. Their y of 2 becomes 1 before the group's own rotation.
  group->SetLocalScale({1, 0.5f, 1});
  for (int i = 0; i < 6; ++i) add("Red", root, {-2.5f + static_cast<float>(i), -1, 0}, red, true);
  for (int i = 0; i < 4; ++i) add("Blue", group, {-1.5f + static_cast<float>(i), 2, 0}, blue, true);
  add("Hidden", root, {0, -3, 0}, red, true)->SetActive(false);
  add("Toggled", root, {2, 2, 0}, blue, false);
  return root;
}

TEST_F(Batching, MergedStaticChildrenDrawInOneCallPerMaterialAndLookTheSame) {
  MakeCamera({0, 0, -12});
  engine::MaterialRef red = engine::Material::CreateUnlit({1, 0.2f, 0.2f, 1});
  engine::MaterialRef blue = engine::Material::CreateUnlit({0.2f, 0.3f, 1, 1});
  Handle<Object> loose = BuildPiece(red, blue, false);
  engine::Picture unmerged = Draw();
  const int looseCalls = renderer_->LastStats().drawCalls;
  engine::Destroy(loose);
  engine::WorldFrame::RunDestroyQueue();

  Handle<Object> piece = BuildPiece(red, blue, true);
  EXPECT_EQ(engine::MergeStaticChildren(piece), 11) << "the hidden and the toggled parts stay apart";
  engine::WorldFrame::RunDestroyQueue();
  Handle<Object> copy = engine::Instantiate(piece);
  engine::Picture merged = Draw();
  EXPECT_EQ(looseCalls, 12);
  EXPECT_EQ(renderer_->LastStats().drawCalls, 3) << "red, blue, and the toggled part on its own";
  // The same triangles, moved on the CPU instead of the GPU: at most an edge pixel may round
  // the other way.
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) differing += ColorDelta(unmerged.GetPixel(x, y), merged.GetPixel(x, y)) > 2;
  }
  EXPECT_LE(differing, 6);
  EXPECT_GT(Find(merged, {255, 51, 51, 255}, 3).count, 100) << "and the piece is on screen at all";
  // The parts keep their objects (colliders live there); only their renderers went.
  EXPECT_TRUE(copy->FindChild("Red"));
  EXPECT_FALSE(copy->FindChild("Red")->GetComponent<engine::MeshRenderer>());
  EXPECT_TRUE(copy->FindChild("Toggled")->GetComponent<engine::MeshRenderer>());
}

TEST_F(Batching, MergingSplitsByLayer) {
  Handle<Object> piece = engine::World::Get().CreateTemplate("Piece");
  engine::MaterialRef m = engine::Material::CreateUnlit();
  for (int layer : {0, 8, 8, 9}) {
    Handle<Object> o = engine::CreateObject("Part", piece);
    o->SetLayer(layer);
    o->AddComponent<engine::MeshRenderer>(engine::shapes::Box({1, 1, 1}), m)->isStatic = true;
  }
  // The result counts the renderers merged, not the meshes made: four parts go into three objects,
  // and a layer with a single part still gets its own.
  EXPECT_EQ(engine::MergeStaticChildren(piece), 4);
  ASSERT_TRUE(piece->FindChild("[merged 8]"));
  EXPECT_EQ(piece->FindChild("[merged 8]")->Layer(), 8);
  EXPECT_EQ(piece->FindChild("[merged 8]")->GetComponentPtr<engine::MeshRenderer>()->mesh->TriangleCount(), 24);
  EXPECT_TRUE(piece->FindChild("[merged]"));
  EXPECT_TRUE(piece->FindChild("[merged 9]"));
}

TEST_F(Batching, StatsCountEveryCameraOfTheFrame) {
  MakeCamera()->clear = engine::CameraClear::Sky;
  engine::Camera* second = MakeCamera();
  second->target = engine::RenderTexture::Create(8, 8);
  MakeBox({0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1});
  Draw();
  const engine::RenderStats& s = renderer_->LastStats();
  EXPECT_EQ(s.cameras, 2);
  EXPECT_EQ(s.drawCalls, 3) << "the box twice and the sky once";
  // Only the first camera clears to the sky, which is one triangle. The box counts once per
  // camera, here and in renderersDrawn, which leaves the sky out.
  EXPECT_EQ(s.triangles, 12 + 12 + 1);
  EXPECT_EQ(s.renderersDrawn, 2);
}

TEST_F(Batching, TheRunningTrackDrawsWithinTheFrameBudget) {
  content::BuildMainSceneWithReadyPool(true);
  for (int i = 0; i < 30; ++i) {
    engine::Frame::Run(1.0f / 60.0f);  // the track scrolls, coins spin
    renderer_->Render(kWidth, kHeight);
    const engine::RenderStats& s = renderer_->LastStats();
    ASSERT_LE(s.drawCalls, 100) << "frame " << i;
    ASSERT_LE(s.triangles, 150000) << "frame " << i;
    ASSERT_GE(s.renderersDrawn, 10) << "frame " << i << ": the track is on screen";
  }
}

TEST_F(Batching, ThingsBehindTheCameraAreCulled) {
  MakeCamera();
  MakeBox({0, 0, -10}, {1, 1, 1}, {1, 1, 1, 1});
  MakeBox({0, 0, 2000}, {1, 1, 1}, {1, 1, 1, 1});
  MakeBox({300, 0, 10}, {1, 1, 1}, {1, 1, 1, 1});
  Draw();
  // One box is behind, one too far ahead and one far to the side. Clipping on the GPU would hide
  // them too, so the call count, not the picture, shows that they were dropped before drawing.
  EXPECT_EQ(renderer_->LastStats().drawCalls, 0);
}

}  // namespace
}  // namespace vxtest
