// The scenery beside the track: every theme builds under its piece and keeps out of the hero's
// way (lanes clear up to 8 m, nothing past the piece's ends, nothing solid, all on the Default
// layer), pieces of one theme meet without a step whatever their seeds, the same seed builds the
// same street, each theme has its moving things, and a theme nobody knows still gets one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/world/scenery.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/change_light_fence.h"
#include "game/track/rotate_models.h"
#include "game/ui/presentation_components.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

struct Triangle {
  Vector3 a, b, c;
  float MinX() const { return std::min({a.x, b.x, c.x}); }
  float MaxX() const { return std::max({a.x, b.x, c.x}); }
  float MinY() const { return std::min({a.y, b.y, c.y}); }
  float MinZ() const { return std::min({a.z, b.z, c.z}); }
  float MaxZ() const { return std::max({a.z, b.z, c.z}); }
};

void Walk(const Object& o, std::vector<const Object*>& out) {
  out.push_back(&o);
  for (const Object* child : o.ChildrenView()) Walk(*child, out);
}

std::vector<const Object*> Subtree(Handle<Object> root) {
  std::vector<const Object*> out;
  if (root) Walk(*root, out);
  return out;
}

// Every drawn triangle under root, in the piece's space (the piece stands at the origin).
std::vector<Triangle> Triangles(Handle<Object> root) {
  std::vector<Triangle> out;
  for (const Object* o : Subtree(root)) {
    const glm::mat4 toPiece = o->LocalToWorldMatrix();
    for (const auto& r : o->GetComponents<engine::MeshRenderer>()) {
      const engine::Mesh& mesh = *r->mesh;
      auto at = [&](uint32_t i) { return Vector3(toPiece * glm::vec4(mesh.vertices[i].position, 1.0f)); };
      for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        out.push_back({at(mesh.indices[i]), at(mesh.indices[i + 1]), at(mesh.indices[i + 2])});
      }
    }
  }
  return out;
}

// What moves in the scenery: its own object with its component, its parts below it.
bool Moves(const Object& o) {
  return o.GetComponentPtr<ChangeLightFence>() || o.GetComponentPtr<RotateQuads>() ||
         o.GetComponentPtr<RotateZModels>() || o.GetComponentPtr<CallAniRandom>();
}

bool InsideAMovingThing(const Object* o) {
  for (; o; o = o->ParentPtr()) {
    if (Moves(*o)) return true;
  }
  return false;
}

// The still scenery's renderers: what the piece's merging folds together.
int StillRendererCount(Handle<Object> root) {
  int n = 0;
  for (const Object* o : Subtree(root)) {
    if (!InsideAMovingThing(o)) n += static_cast<int>(o->GetComponents<engine::MeshRenderer>().size());
  }
  return n;
}

// The cross-section the scenery shows at one end of a piece: the (x, y) of every corner lying
// in that end's plane, rounded to centimetres.
std::set<std::pair<int, int>> EndProfile(const std::vector<Triangle>& tris, float z) {
  std::set<std::pair<int, int>> out;
  for (const Triangle& t : tris) {
    for (const Vector3& p : {t.a, t.b, t.c}) {
      if (std::fabs(p.z - z) < 0.005f) out.emplace(std::lround(p.x * 100), std::lround(p.y * 100));
    }
  }
  return out;
}

class SceneryTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  }
  Handle<Object> NewPiece() { return engine::CreateObject("Piece"); }
  std::vector<std::string> logged;
};

class SceneryThemeTest : public SceneryTest, public ::testing::WithParamInterface<std::tuple<std::string, float>> {};

TEST_P(SceneryThemeTest, BuildsBothPartsUnderThePieceOnTheDefaultLayerWithNothingSolid) {
  const auto& [theme, length] = GetParam();
  Handle<Object> piece = NewPiece();
  const content::SceneryParts parts = content::BuildScenery(piece, theme, length, 7);
  ASSERT_TRUE(parts.base);
  ASSERT_TRUE(parts.twoSide);
  EXPECT_NE(parts.base, parts.twoSide);
  EXPECT_EQ(parts.base->Parent(), piece);
  EXPECT_EQ(parts.twoSide->Parent(), piece);
  // The game hides the detail by switching twoSide off; it must not hold the base.
  for (const Object* o : Subtree(parts.twoSide)) EXPECT_NE(o, parts.base.Get());
  EXPECT_FALSE(Triangles(parts.base).empty()) << "the near scenery is what makes the place readable";
  EXPECT_FALSE(Triangles(parts.twoSide).empty());
  // Merged: a handful of renderers, not one per lamp (what moves keeps its own).
  EXPECT_LE(StillRendererCount(parts.base), 2);
  EXPECT_LE(StillRendererCount(parts.twoSide), 2);
  for (Handle<Object> part : {parts.base, parts.twoSide}) {
    for (const Object* o : Subtree(part)) {
      EXPECT_EQ(o->Layer(), 0) << o->Name();
      EXPECT_EQ(o->GetComponentPtr<engine::Collider>(), nullptr) << o->Name();
    }
  }
  EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_P(SceneryThemeTest, KeepsTheLanesClearAndStaysWithinThePiece) {
  const auto& [theme, length] = GetParam();
  for (uint64_t seed : {1u, 2u, 3u, 99u, 12345u}) {
    Handle<Object> piece = NewPiece();
    const content::SceneryParts parts = content::BuildScenery(piece, theme, length, seed);
    for (Handle<Object> part : {parts.base, parts.twoSide}) {
      for (const Triangle& t : Triangles(part)) {
        // Over the lanes only what clears a hero on a roof mid-jump and the chase camera behind
        // and above the hero (about 7 m): a sign board at camera height would sweep the screen.
        const bool overLanes = t.MinX() < 9.5f && t.MaxX() > -9.5f;
        ASSERT_FALSE(overLanes && t.MinY() < 8.0f) << "seed " << seed << ": a triangle reaches the lanes at x "
                                                   << t.MinX() << ".." << t.MaxX() << ", y " << t.MinY();
        ASSERT_GE(t.MinZ(), -length * 0.5f - 0.01f) << "seed " << seed << ": past the near end";
        ASSERT_LE(t.MaxZ(), length * 0.5f + 0.01f) << "seed " << seed << ": past the far end";
      }
    }
  }
}

TEST_P(SceneryThemeTest, PiecesOfOneThemeMeetWithoutAStep) {
  const auto& [theme, length] = GetParam();
  // The far end of one piece against the near end of the next, built from another seed.
  const content::SceneryParts first = content::BuildScenery(NewPiece(), theme, length, 11);
  const content::SceneryParts next = content::BuildScenery(NewPiece(), theme, length, 12);
  // Every theme runs something along the whole piece (pavement, platform, bank, wall), except
  // the sky, which has nothing to run on.
  if (theme != "sky") {
    EXPECT_FALSE(EndProfile(Triangles(first.base), length * 0.5f).empty());
  }
  for (auto part : {&content::SceneryParts::base, &content::SceneryParts::twoSide}) {
    EXPECT_EQ(EndProfile(Triangles(first.*part), length * 0.5f), EndProfile(Triangles(next.*part), -length * 0.5f));
  }
}

TEST_P(SceneryThemeTest, TheSameSeedBuildsTheSameSceneryAndOthersVary) {
  const auto& [theme, length] = GetParam();
  auto corners = [&](uint64_t seed) {
    const content::SceneryParts p = content::BuildScenery(NewPiece(), theme, length, seed);
    std::vector<float> out;
    for (Handle<Object> part : {p.base, p.twoSide}) {
      for (const Triangle& t : Triangles(part)) out.insert(out.end(), {t.a.x, t.a.y, t.a.z, t.b.x, t.c.z});
    }
    return out;
  };
  const std::vector<float> once = corners(41);
  EXPECT_EQ(once, corners(41));
  bool varies = false;
  for (uint64_t seed : {42u, 43u, 44u, 45u}) varies = varies || corners(seed) != once;
  EXPECT_TRUE(varies) << "four other seeds all built the very same " << theme;
}

std::vector<std::tuple<std::string, float>> ThemeCases() {
  std::vector<std::tuple<std::string, float>> out;
  for (std::string_view theme : content::SceneryThemes()) {
    // The shortest piece there is (a bonus road's end), a usual one, the longest.
    for (float length : {12.0f, 32.0f, 60.0f}) out.emplace_back(std::string(theme), length);
  }
  return out;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::string, float>>& c) {
  return std::get<0>(c.param) + "_" + std::to_string(static_cast<int>(std::get<1>(c.param))) + "m";
}

INSTANTIATE_TEST_SUITE_P(Themes, SceneryThemeTest, ::testing::ValuesIn(ThemeCases()), CaseName);

// What moves in each theme, over a few seeds: the city's traffic lights (with a yellow) and its
// pigeons, the station's signals (red and green only), the park's windmills, the tunnel's fans.
// A light's renderer is its own, the one it recolours, left alone by the still scenery's merging.
TEST_F(SceneryTest, EachThemeHasItsMovingThings) {
  struct Case {
    const char* theme;
    bool trafficLights, signals, pigeons, windmills, fans;
  };
  // clang-format off
  const Case cases[] = {
      {"city",    true,  false, true,  false, false},
      {"station", false, true,  true,  false, false},
      {"park",    false, false, false, true,  false},
      {"tunnel",  false, false, false, false, true},
      {"sky",     false, false, false, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    int traffic = 0, signal = 0, pigeon = 0, windmill = 0, fan = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      Handle<Object> piece = NewPiece();
      const content::SceneryParts parts = content::BuildScenery(piece, c.theme, 32, seed);
      for (Handle<Object> part : {parts.base, parts.twoSide}) {
        for (const Object* o : Subtree(part)) {
          if (const auto* light = o->GetComponentPtr<ChangeLightFence>()) {
            (light->lightYellow ? traffic : signal) += 1;
            ASSERT_TRUE(light->lightRed && light->lightGreen);
            EXPECT_EQ(light->myRenderer.Get(), o->GetComponentPtr<engine::MeshRenderer>());
            EXPECT_EQ(part, parts.base) << "lights show at every effects level";
          }
          if (o->GetComponentPtr<CallAniRandom>()) {
            ++pigeon;
            EXPECT_NE(o->GetComponentPtr<CallAniRandom>()->myAnimator.Get(), nullptr);
          }
          if (o->GetComponentPtr<RotateZModels>()) ++windmill;
          if (o->GetComponentPtr<RotateQuads>()) ++fan;
        }
      }
    }
    EXPECT_EQ(traffic > 0, c.trafficLights);
    EXPECT_EQ(signal > 0, c.signals);
    EXPECT_EQ(pigeon > 0, c.pigeons);
    EXPECT_EQ(windmill > 0, c.windmills);
    EXPECT_EQ(fan > 0, c.fans);
  }
}

TEST_F(SceneryTest, KnowsTheThemesThePiecesName) {
  for (const char* theme : {"city", "station", "park", "tunnel", "sky"}) EXPECT_TRUE(content::IsSceneryTheme(theme));
  for (const char* theme : {"", "City", "forest", "city "}) EXPECT_FALSE(content::IsSceneryTheme(theme)) << theme;
}

TEST_F(SceneryTest, AnUnknownThemeIsReportedOnceAndBuildsTheCity) {
  const content::SceneryParts odd = content::BuildScenery(NewPiece(), "forest", 32, 5);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("TRACK: ", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find("forest"), std::string::npos) << logged[0];
  const content::SceneryParts city = content::BuildScenery(NewPiece(), "city", 32, 5);
  EXPECT_EQ(logged.size(), 1u);
  ASSERT_TRUE(odd.base);
  ASSERT_TRUE(odd.twoSide);
  const std::vector<Triangle> a = Triangles(odd.base), b = Triangles(city.base);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].a, b[i].a);
}

}  // namespace
