// The worn power-up models on every figure (on the right bone, where the eye expects them: the
// sneakers over the feet, the magnet in the hand, the jetpack on the back, the hoverbike under
// the soles), their coin magnets, the three run effects, and a picture of them all worn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/characters/character_kit.h"
#include "content/characters/hero_setup.h"
#include "content/characters/power_up_models.h"
#include "engine/core/bounds.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/runner/magnet_controller.h"
#include "game/runner/play_sparks_skis.h"
#include "game/track/rotate_particle_speed.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

// Puts the power-up models on live copies of the heroes and the chaser through
// Modules::SetModelUseItem, then checks the bone they hang from and measures their meshes in world
// space. One table of name, bone and model drives the tests of the worn models and the picture.
// The remaining tests read components straight from the templates, or step the run effects through
// frames. The fixture cleans the engine around each test, so every test builds its models itself.
struct Worn {
  const char* name;  // as the game names the copy
  const char* bone;
  // A pointer to member, so the static table can exist before any model is built; a test applies
  // it to the set it has just fetched, as models.*w.model.
  Handle<Object> content::PowerUpModels::*model;
};
// The order is part of the contract: the fitting test and the picture pick rows by index, so 0 and
// 1 must stay the shoes, 2 the magnet, 3 the jetpack and 4 the hoverbike.
const Worn kWorn[] = {
    {"ShoeLeft", "Foot.L", &content::PowerUpModels::itemShoeLeft},
    {"ShoeRight", "Foot.R", &content::PowerUpModels::itemShoeRight},
    {"Magnet", "Hand.R", &content::PowerUpModels::itemMagnet},
    {"Rocket", "Back", &content::PowerUpModels::itemRocket},
    {"Cable", "Board", &content::PowerUpModels::itemCable},
};

// World bounds of the meshes on `o` and below it.
engine::Bounds MeshBounds(Object& o) {
  // The box starts inside out, so the first corner replaces both of its ends. An object with no
  // mesh at or below it returns this inverted box, with min above max.
  engine::Bounds out{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
  // The lambda receives itself as an argument because it has no name of its own to call when it
  // goes down into the children.
  auto add = [&](Object& x, auto& self) -> void {
    if (auto* r = x.GetComponentPtr<engine::MeshRenderer>(); r && r->mesh) {
      const engine::Bounds b = r->mesh->GetBounds();
      const glm::mat4 m = x.LocalToWorldMatrix();
      // Bits 0, 1 and 2 of i choose max or min on x, y and z: i = 5 takes max x, min y and max z.
      // All eight corners are needed, since under a rotation the two ends of the local box alone
      // would not bound the result.
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        const Vector3 w(m * glm::vec4(corner, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
      }
    }
    for (Object* c : x.ChildrenView()) self(*c, self);
  };
  add(o, add);
  return out;
}

// The figures the models must fit: every hero and the chaser.
struct Figure {
  Handle<Object> prefab;
  std::string codeBody;
};
std::vector<Figure> Figures() {
  std::vector<Figure> out;
  for (const content::HeroTemplate& h : content::BuildCharacterTemplates()) out.push_back({h.prefab, h.codeBody});
  // The chaser is paired with body code P01 here, so it wears the set-ups made for that body.
  out.push_back({content::BuildChaserTemplate().prefab, "P01"});
  return out;
}

class PowerUpModels : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World::Get().SetLayerName(10, "RNX-Hero");
  }
};

TEST_F(PowerUpModels, EveryModelHasASetUpForEveryBody) {
  const content::PowerUpModels& models = content::BuildPowerUpModels();
  for (const Worn& w : kWorn) {
    SCOPED_TRACE(w.name);
    Object* model = (models.*w.model).Get();
    ASSERT_NE(model, nullptr);
    auto* setups = model->GetComponentPtr<ItemAddHero>();
    ASSERT_NE(setups, nullptr);
    // The loop runs over the body codes and not over the set-ups, so a body that a model has no
    // entry for fails here, while a surplus entry goes unnoticed.
    for (const std::string& code : content::BodyCodes()) {
      const auto it = std::find_if(setups->listSetup.begin(), setups->listSetup.end(),
                                   [&](const SetupItemBody& s) { return s.codeBody == code; });
      // This has to stop the test, because the next line dereferences the iterator.
      ASSERT_NE(it, setups->listSetup.end()) << "no set-up for body " << code;
      EXPECT_EQ(it->nameBoneAdd, w.bone);
    }
  }
}

TEST_F(PowerUpModels, EveryModelHangsFromItsBoneOnEveryFigure) {
  const content::PowerUpModels& models = content::BuildPowerUpModels();
  for (const Figure& f : Figures()) {
    SCOPED_TRACE(f.codeBody);
    Handle<Object> copy = engine::Instantiate(f.prefab);
    // The models stay on as the loop goes, so each later lookup by name must pick its model out
    // from among those already worn.
    for (const Worn& w : kWorn) {
      SCOPED_TRACE(w.name);
      Handle<Object> worn = Modules::SetModelUseItem(copy, f.codeBody, models.*w.model, w.name, true);
      ASSERT_TRUE(worn);
      EXPECT_EQ(worn->Parent(), Modules::GetChildGameObject(copy, w.bone));
      EXPECT_EQ(Modules::GetChildGameObject(copy, w.name), worn) << "found again by the name the game removes it by";
    }
    engine::Destroy(copy);
  }
}

TEST_F(PowerUpModels, TheyFitTheFigureTheyAreWornBy) {
  const content::PowerUpModels& models = content::BuildPowerUpModels();
  for (const Figure& f : Figures()) {
    SCOPED_TRACE(f.codeBody);
    Handle<Object> copy = engine::Instantiate(f.prefab);
    // Shares its index with kWorn: worn[2] is the copy of the model in row 2.
    Handle<Object> worn[std::size(kWorn)];
    for (size_t i = 0; i < std::size(kWorn); ++i) {
      worn[i] = Modules::SetModelUseItem(copy, f.codeBody, models.*kWorn[i].model, kWorn[i].name, true);
      ASSERT_TRUE(worn[i]);
    }
    // Sneakers: each covers the figure's own shoe, its sole at the ground.
    for (size_t i = 0; i < 2; ++i) {
      // The figure's own shoe is named after the bone: row 0 has "Foot.L", so the mesh looked up
      // is "Foot.LMesh".
      Object& foot = *Modules::GetChildGameObject(copy, std::string(kWorn[i].bone) + "Mesh");
      const engine::Bounds shoe = MeshBounds(*worn[i]), own = MeshBounds(foot);
      // On x and z the sneaker may fall short of the foot mesh by at most 0.005 a side: with
      // own.min.x at -0.100, shoe.min.x may be as high as -0.095. It may be larger by any amount
      // here.
      EXPECT_LE(shoe.min.x, own.min.x + 0.005f);
      EXPECT_GE(shoe.max.x, own.max.x - 0.005f);
      EXPECT_LE(shoe.min.z, own.min.z + 0.005f);
      EXPECT_GE(shoe.max.z, own.max.z - 0.005f);
      EXPECT_NEAR(shoe.min.y, own.min.y, 0.025f) << "the sole on the ground";
      EXPECT_LT(shoe.Size().y, 0.4f) << "a shoe, not a boot";
    }
    // The magnet in the hand, pointing on from the fingers.
    const Vector3 hand = Modules::GetChildGameObject(copy, "Hand.R")->Position();
    const engine::Bounds magnet = MeshBounds(*worn[2]);
    EXPECT_LT(glm::length(magnet.Center() - hand), 0.3f);
    // The jetpack behind the chest, at chest height.
    const engine::Bounds chest = MeshBounds(*Modules::GetChildGameObject(copy, "ChestMesh"));
    const engine::Bounds rocket = MeshBounds(*worn[3]);
    // The back is towards smaller z. Only the centre has to lie beyond the chest's rear face, so
    // the inner side of the jetpack may still overlap the chest.
    EXPECT_LT(rocket.Center().z, chest.min.z) << "on the back";
    // This line and the next together say that the two height ranges overlap. This one alone would
    // pass for a jetpack wholly above the chest, the next one alone for a jetpack wholly below it.
    EXPECT_GT(rocket.max.y, chest.min.y);
    EXPECT_LT(rocket.min.y, chest.max.y);
    // The hoverbike: its deck under the soles, the handlebar at the rider's hands.
    const Object& board = *Modules::GetChildGameObject(copy, "Board");
    const engine::Bounds bike = MeshBounds(*worn[4]);
    // Height is taken from the board bone, so the top of the bar may lie between 0.95 and 1.25
    // above it.
    EXPECT_NEAR(bike.max.y - board.Position().y, 1.1f, 0.15f) << "bar height above the deck";
    EXPECT_GT(bike.Size().z, 1.2f);
    engine::Destroy(copy);
  }
}

TEST_F(PowerUpModels, TheMagnetAndTheSneakersPullCoins) {
  const content::PowerUpModels& models = content::BuildPowerUpModels();
  auto* magnet = models.itemMagnet->GetComponentPtr<MagnetController>();
  ASSERT_NE(magnet, nullptr);
  EXPECT_EQ(magnet->typeMagnet, TypeMagnet::magnet);
  // One search for the pair: the coins come to the hero, not to a shoe.
  const int shoes = (models.itemShoeLeft->GetComponentPtr<MagnetController>() ? 1 : 0) +
                    (models.itemShoeRight->GetComponentPtr<MagnetController>() ? 1 : 0);
  // The count catches a magnet on both shoes or on neither; the check on the left shoe below then
  // settles which one has it.
  EXPECT_EQ(shoes, 1);
  const auto* left = models.itemShoeLeft->GetComponentPtr<MagnetController>();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->typeMagnet, TypeMagnet::sneaker);
  EXPECT_EQ(models.itemRocket->GetComponentPtr<MagnetController>(), nullptr);
  EXPECT_EQ(models.itemCable->GetComponentPtr<MagnetController>(), nullptr);
}

TEST_F(PowerUpModels, TheTemplatesAreBuiltAgainAfterAWorldReset) {
  const Handle<Object> first = content::BuildPowerUpModels().itemMagnet;
  ASSERT_TRUE(first);
  vxtest::ResetProcess();
  EXPECT_FALSE(first);
  EXPECT_TRUE(content::BuildPowerUpModels().itemMagnet);
  EXPECT_TRUE(content::BuildPowerUpModels().itemCable);
}

TEST_F(PowerUpModels, TheEffectsWaitStoppedAndPlayWhenAsked) {
  Handle<Object> hero = engine::CreateObject("Hero");
  const content::PowerUpEffects fx = content::BuildPowerUpEffects(hero);
  struct Case {
    const char* name;
    Handle<Object> effect;
    bool loops;
    bool turnedWithTheScreen;  // under a holder that turns it to the screen's shape
  };
  const Case cases[] = {
      {"ParSpeedFly", fx.parSpeedFly, true, true},
      {"ParReborn", fx.parReborn, false, false},
      {"ParSkisCollider", fx.parSkisCollider, false, false},
  };
  engine::ParticleSystem::InstallFrameHook();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.effect);
    EXPECT_EQ(c.effect->Name(), c.name);
    if (c.turnedWithTheScreen) {
      Handle<Object> holder = c.effect->Parent();
      ASSERT_TRUE(holder);
      EXPECT_EQ(holder->Parent(), hero);
      EXPECT_NE(holder->GetComponentPtr<RotateParticleSpeed>(), nullptr);
    } else {
      EXPECT_EQ(c.effect->Parent(), hero);
    }
    auto* p = c.effect->GetComponentPtr<engine::ParticleSystem>();
    ASSERT_NE(p, nullptr) << "the game plays the system on the root";
    engine::Frame::Run(1.0f / 60);
    EXPECT_FALSE(p->IsPlaying()) << "nothing shows before the game asks";
    p->Play(true);
    Frames(180);
    EXPECT_EQ(p->IsPlaying(), c.loops) << "a burst is over within three seconds; the speed lines go on";
    p->Stop(true);
    EXPECT_FALSE(p->IsPlaying());
  }
}

// ---- Picture -----------------------------------------------------------------------------------

TEST_F(PowerUpModels, PictureOfTheModelsWorn) {
  constexpr int kW = 960, kH = 540;
  vxtest::OffscreenDrawing gl;
  std::string error;
  const bool daylight = false;  // the models in the engine's own light
  ASSERT_TRUE(gl.Open(kW, kH, &error, daylight)) << "no offscreen OpenGL ES 3 context (" << error << ")";
  Handle<Object> ground = engine::CreateObject("Ground");
  ground->AddComponent<engine::MeshRenderer>(engine::shapes::Plane(60, 60, {0.55f, 0.6f, 0.58f, 1}),
                                             engine::Material::Create());
  const content::PowerUpModels& models = content::BuildPowerUpModels();
  const auto& heroes = content::BuildCharacterTemplates();
  // Left to right as the camera sees them: sneakers and magnet, the jetpack from the front and
  // turned to show the back, the hoverbike.
  struct Stand {
    float x, turn, lift;  // a rider stands on the hoverbike's deck, above the ground
    std::vector<size_t> worn;
  };
  const Stand stands[] = {{2.6f, 0, 0, {0, 1, 2}}, {0.9f, 0, 0, {3}}, {-0.9f, 150, 0, {3}}, {-2.6f, 30, 0.35f, {4}}};
  for (size_t i = 0; i < std::size(stands); ++i) {
    const content::HeroTemplate& h = heroes[i % heroes.size()];
    Handle<Object> copy = engine::Instantiate(h.prefab, Vector3(stands[i].x, stands[i].lift, 0));
    copy->SetEulerAngles({0, stands[i].turn, 0});
    for (size_t k : stands[i].worn) {
      ASSERT_TRUE(Modules::SetModelUseItem(copy, h.codeBody, models.*kWorn[k].model, kWorn[k].name, true));
    }
  }
  Handle<Object> camera = engine::CreateObject("Camera");
  camera->SetPosition({0, 1.4f, 6.2f});
  camera->SetEulerAngles({6, 180, 0});
  auto* c = camera->AddComponent<engine::Camera>();
  c->clear = engine::CameraClear::Color;
  c->backgroundColor = {0.75f, 0.87f, 0.98f, 1};
  c->fieldOfView = 45;
  c->isMain = true;
  gl.renderer->Render(kW, kH);
  engine::Picture shot(kW, kH);
  ASSERT_TRUE(gl.renderer->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
  const std::string path = (std::filesystem::temp_directory_path() / "vx_power_up_models.png").string();
  shot.WritePng(path);
  std::printf("[ picture ] %s\n", path.c_str());
  // The sneakers' green and the jetpack's orange must show.
  int green = 0, orange = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const engine::Color32 p = shot.GetPixel(x, y);
      green += p.g > 150 && p.r < 120 && p.b < 140;
      orange += p.r > 180 && p.g > 70 && p.g < 160 && p.b < 80;
    }
  }
  EXPECT_GT(green, 100);
  EXPECT_GT(orange, 300);
  vxtest::ResetProcess();  // the world goes while the context its meshes' GPU names belong to is there
  gl.Close();
}

}  // namespace

namespace {

// Every board the shop sells takes the coins of its lane and throws sparks on a wall ride, so
// the ridden copy must carry both, with the sparks on the board itself.
TEST_F(PowerUpModels, EveryBoardCarriesItsMagnetAndSparks) {
  const auto boards = content::SkisUseTemplates();
  ASSERT_FALSE(boards.empty());
  for (engine::Handle<engine::Object> board : boards) {
    SCOPED_TRACE(board->Name());
    const auto* magnet = board->GetComponentPtr<MagnetController>();
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->typeMagnet, TypeMagnet::hoverboard);
    const auto* sparks = board->GetComponentPtr<PlaySparksSkis>();
    ASSERT_NE(sparks, nullptr);
    for (engine::Handle<engine::ParticleSystem> side : {sparks->parLeft, sparks->parRight}) {
      ASSERT_TRUE(side);
      // The sparks must be direct children of the board, so that they belong to whatever copy is
      // made of it.
      EXPECT_EQ(side->GetObject().Parent(), board);
      EXPECT_FALSE(side->IsPlaying()) << "quiet until a wall ride";
    }
    // A swap of the two sides would pass every check above; only the sign of the local x tells
    // left from right.
    EXPECT_LT(sparks->parLeft->GetObject().LocalPosition().x, 0);
    EXPECT_GT(sparks->parRight->GetObject().LocalPosition().x, 0);
  }
}

}  // namespace
