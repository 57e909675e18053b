// The character kit as the game meets it: what a hero template must hold for the hero component
// and the pages (bones by name, ray points, the body collider, every clip), clips that only name
// bones that exist and feel right in time, a roll that fits under the high barrier, feet that
// stay on the ground in the run, boards that attach under the feet, the police, and copies that
// keep their handles inside themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/characters/character_kit.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "support/engine_test.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

const std::vector<std::string_view> kBones = {"Hips",       "Spine",      "Chest",      "Neck",       "Head",
                                              "Shoulder.L", "UpperArm.L", "LowerArm.L", "Hand.L",     "Shoulder.R",
                                              "UpperArm.R", "LowerArm.R", "Hand.R",     "UpperLeg.L", "LowerLeg.L",
                                              "Foot.L",     "UpperLeg.R", "LowerLeg.R", "Foot.R",     "Back",
                                              "Board"};

class CharacterKit : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World::Get().SetLayerName(10, "RNX-Hero");
  }

  // Poses `copy` at `time` of `clip`, as the clip player would, and returns the ANIM lines the
  // binding logged (a track whose path names no bone).
  static std::vector<std::string> Sample(Object& copy, const engine::AnimationClip& clip, float time) {
    std::vector<std::string> lines;
    for (const engine::Track& t : clip.Tracks()) t.reported = false;
    engine::SetLogSink([&](engine::LogLevel, std::string_view line) {
      if (line.rfind("ANIM", 0) == 0) lines.emplace_back(line);
    });
    engine::anim_detail::ClipBinding binding;
    binding.Bind(copy, clip);
    binding.Sample(clip, time);
    engine::SetLogSink({});
    return lines;
  }

  // World bounds of every mesh in the subtree (optionally only under objects whose name starts
  // with `prefix`).
  static engine::Bounds MeshBounds(Object& root, std::string_view prefix = "") {
    engine::Bounds out{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    Walk(root, [&](Object& o) {
      auto* r = o.GetComponentPtr<engine::MeshRenderer>();
      if (!r || !r->mesh || o.Name().rfind(prefix, 0) != 0) return;
      const engine::Bounds b = r->mesh->GetBounds();
      const glm::mat4 m = o.LocalToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        const Vector3 w(m * glm::vec4(corner, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
      }
    });
    return out;
  }

  template <class Fn>
  static void Walk(Object& o, Fn&& fn) {
    fn(o);
    for (Object* c : o.ChildrenView()) Walk(*c, fn);
  }

  static bool Inside(Object* o, const Object& root) {
    for (; o; o = o->ParentPtr()) {
      if (o == &root) return true;
    }
    return false;
  }
};

TEST_F(CharacterKit, EveryHeroHasTheSkeletonAndThePartsTheGameLooksUp) {
  const auto& heroes = content::BuildCharacterTemplates();
  ASSERT_GE(heroes.size(), 6u);
  std::set<std::string> ids, looks;
  for (const content::HeroTemplate& h : heroes) {
    SCOPED_TRACE(h.name);
    ASSERT_TRUE(h.prefab);
    EXPECT_EQ(h.prefab->Name(), h.name);
    EXPECT_TRUE(ids.insert(h.idHero).second) << "idHero used twice: " << h.idHero;
    EXPECT_FALSE(h.codeBody.empty());
    looks.insert(h.codeBody);
    for (std::string_view bone : kBones) {
      EXPECT_TRUE(Modules::GetChildGameObject(h.prefab, bone)) << "no bone " << bone;
    }
    for (std::string_view part : {"pointCheckRay", "pointShowHero", "myCollider", "Shadow"}) {
      EXPECT_TRUE(Modules::GetChildGameObject(h.prefab, part)) << "no " << part;
    }
    auto* model = h.prefab->GetComponentPtr<content::CharacterModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->idHero, h.idHero);
    EXPECT_EQ(model->codeBody, h.codeBody);
    EXPECT_TRUE(h.prefab->GetComponentPtr<engine::Body>());
    EXPECT_TRUE(model->shadow->GetComponentPtr<engine::BlobShadow>());

    // The body collider: a unit box, centred, sized by its scale to the standing figure, on the
    // hero's layer, with its bottom at the soles.
    Object* box = model->myCollider.Get();
    ASSERT_TRUE(box);
    auto* collider = box->GetComponentPtr<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->size, Vector3(1, 1, 1));
    EXPECT_EQ(collider->center, Vector3(0, 0, 0));
    EXPECT_FALSE(collider->isTrigger);
    EXPECT_EQ(box->Layer(), 10);
    EXPECT_EQ(h.prefab->Layer(), 10);
    EXPECT_NEAR(box->LocalScale().y, 2.0f, 0.25f);
    EXPECT_NEAR(box->LocalPosition().y - box->LocalScale().y * 0.5f, 0.0f, 0.05f);
    // Squashed as the roll squashes it (half the scale, half the height), it fits the 1.25 m gap.
    EXPECT_LT(box->LocalScale().y, 2.5f);
    // The rays start inside the body.
    const float ray = model->pointCheckRay->LocalPosition().y;
    EXPECT_GT(ray, 0.3f);
    EXPECT_LT(ray, box->LocalScale().y);

    // Drawn, the standing figure is about as tall as its collider.
    Handle<Object> copy = engine::Instantiate(h.prefab);
    const engine::Bounds b = MeshBounds(*copy);
    EXPECT_GT(b.max.y, 1.75f);
    EXPECT_LT(b.max.y, 2.35f);
    EXPECT_NEAR(b.min.y, 0.0f, 0.06f);
  }
  EXPECT_GE(looks.size(), 6u) << "the heroes should differ in body";
}

TEST_F(CharacterKit, EveryClipFieldIsFilledAndOnlyNamesBonesThatExist) {
  const auto& heroes = content::BuildCharacterTemplates();
  for (const content::HeroTemplate& h : heroes) {
    SCOPED_TRACE(h.name);
    Handle<Object> copy = engine::Instantiate(h.prefab);
    auto* player = copy->GetComponentPtr<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    std::set<std::string> names;
    for (const content::HeroClipField& field : content::HeroClipFields()) {
      const auto& list = h.clips->Get(field.field);
      ASSERT_FALSE(list.empty()) << field.field << " has no clip";
      if (!field.list) {
        EXPECT_EQ(list.size(), 1u) << field.field;
      }
      for (const engine::ClipRef& clip : list) {
        EXPECT_TRUE(player->HasClip(clip->Name())) << clip->Name();
        names.insert(clip->Name());
        for (const engine::Track& t : clip->Tracks()) {
          EXPECT_FALSE(t.path.empty()) << clip->Name() << " keys the root, which the hero moves itself";
        }
        EXPECT_TRUE(Sample(*copy, *clip, clip->Length() * 0.5f).empty()) << clip->Name();
      }
    }
    EXPECT_EQ(h.clips->All().size(), names.size()) << "two clips share a name: the player would keep one";
  }
}

// Screen time = length / the speed the hero plays the field at.
struct Timing {
  std::string_view field;
  float lo, hi;
};
const Timing kTimings[] = {
    {"aniLeftNormal", 0.15f, 0.3f},  {"aniRightNormal", 0.15f, 0.3f}, {"aniLeftSkis", 0.15f, 0.3f},
    {"aniRightMagnet", 0.15f, 0.3f}, {"aniJumpNormal", 0.65f, 1.0f},  {"aniJumpMagnet", 0.65f, 1.0f},
    {"aniJumpSkis", 0.65f, 1.0f},    {"aniDownNormal", 0.45f, 0.75f}, {"aniDownSkis", 0.45f, 0.75f},
    {"aniRunNormal", 0.45f, 0.8f},
};

TEST_F(CharacterKit, ClipsLastWhatTheMovesTakeOnScreen) {
  const auto& hero = content::BuildCharacterTemplates().front();
  for (const Timing& t : kTimings) {
    const content::HeroClipField* field = content::FindHeroClipField(t.field);
    ASSERT_NE(field, nullptr) << t.field;
    for (const engine::ClipRef& clip : hero.clips->Get(t.field)) {
      const float seconds = clip->Length() / field->speed;
      EXPECT_GE(seconds, t.lo) << clip->Name();
      EXPECT_LE(seconds, t.hi) << clip->Name();
    }
  }
  // The speed rule: run clips capped at 1.75, side steps at 3 x 0.75, jumps at 3 x 1.75.
  EXPECT_FLOAT_EQ(content::FindHeroClipField("aniRunNormal")->speed, 1.75f);
  EXPECT_FLOAT_EQ(content::FindHeroClipField("aniLeftNormal")->speed, 2.25f);
  EXPECT_FLOAT_EQ(content::FindHeroClipField("aniJumpNormal")->speed, 5.25f);
  EXPECT_FLOAT_EQ(content::FindHeroClipField("aniJumpPower")->speed, 6.0f);
}

TEST_F(CharacterKit, TheJumpPeaksEarlyAndTheFeetComeUp) {
  // The tuck is at its tightest near the top (0.35 s of 0.8 s): feet highest above the root then.
  for (const content::HeroTemplate& h : content::BuildCharacterTemplates()) {
    SCOPED_TRACE(h.name);
    Handle<Object> copy = engine::Instantiate(h.prefab);
    const engine::ClipRef jump = h.clips->Get("aniJumpNormal").front();
    float bestTime = 0, best = -1;
    for (int i = 0; i <= 40; ++i) {
      const float t = jump->Length() * static_cast<float>(i) / 40.0f;
      Sample(*copy, *jump, t);
      const float feet = MeshBounds(*copy, "Foot").min.y;
      if (feet > best) {
        best = feet;
        bestTime = t;
      }
    }
    const float screen = bestTime / content::FindHeroClipField("aniJumpNormal")->speed;
    EXPECT_GT(screen, 0.25f);
    EXPECT_LT(screen, 0.55f);
    EXPECT_GT(best, 0.25f);
  }
}

TEST_F(CharacterKit, ARollStaysUnderTheHighBarriersGap) {
  for (const content::HeroTemplate& h : content::BuildCharacterTemplates()) {
    Handle<Object> copy = engine::Instantiate(h.prefab);
    EXPECT_GT(MeshBounds(*copy).max.y, 1.25f) << h.name << " standing would pass under the bar";
    for (std::string_view field : {"aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet"}) {
      for (const engine::ClipRef& clip : h.clips->Get(field)) {
        // From the dive to the rise (the clip's first and last tenths blend in and out).
        for (int i = 3; i <= 16; ++i) {
          const float t = clip->Length() * static_cast<float>(i) / 20.0f;
          Sample(*copy, *clip, t);
          EXPECT_LT(MeshBounds(*copy).max.y, 1.25f) << h.name << " " << clip->Name() << " at " << t;
        }
      }
    }
  }
}

TEST_F(CharacterKit, RunningFeetMeetTheGroundAndBoardsCarryTheRider) {
  for (const content::HeroTemplate& h : content::BuildCharacterTemplates()) {
    Handle<Object> copy = engine::Instantiate(h.prefab);
    // Every proportion gets its own keys: the lowest sole of a stride is on the ground (a
    // little air in the flight phase), never under it.
    const engine::ClipRef run = h.clips->First("aniRunNormal");
    float lowest = 1e9f;
    for (int i = 0; i < 24; ++i) {
      Sample(*copy, *run, run->Length() * static_cast<float>(i) / 24.0f);
      const float feet = MeshBounds(*copy, "Foot").min.y;
      EXPECT_GT(feet, -0.03f) << h.name << " sinks into the ground";
      EXPECT_LT(feet, 0.16f) << h.name << " floats";
      lowest = std::min(lowest, feet);
    }
    EXPECT_LT(lowest, 0.03f) << h.name;
    // On the board the soles stand on the board's top, which hovers above the ground.
    const engine::ClipRef skis = h.clips->First("aniRunSkis");
    Sample(*copy, *skis, 0);
    Object* board = Modules::GetChildGameObject(copy, "Board").Get();
    EXPECT_NEAR(board->Position().y, content::kBoardHover, 0.05f) << h.name;
    EXPECT_NEAR(MeshBounds(*copy, "Foot").min.y, board->Position().y, 0.05f) << h.name;
  }
}

TEST_F(CharacterKit, BoardsAttachUnderTheFeetOfEveryBody) {
  const auto& boards = content::BuildBoardTemplates();
  ASSERT_GE(boards.size(), 6u);
  std::set<std::string> ids;
  for (size_t i = 0; i < boards.size(); ++i) {
    const content::BoardTemplate& b = boards[i];
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(ids.insert(b.idSkis).second);
    if (i == 0) {
      EXPECT_EQ(b.idSkis, "001");
    }
    ASSERT_TRUE(b.mesh);
    // The deck's top face is the origin: decals rise a hair above it, nothing more.
    EXPECT_NEAR(b.mesh->GetBounds().max.y, 0.0f, 0.02f);
    EXPECT_LT(b.mesh->GetBounds().min.y, -0.08f);
    EXPECT_GT(b.mesh->GetBounds().Size().z, 1.0f);
  }
  const auto& heroes = content::BuildCharacterTemplates();
  for (const content::HeroTemplate& h : heroes) {
    Handle<Object> copy = engine::Instantiate(h.prefab);
    Handle<Object> skis = Modules::SetModelUseItem(copy, h.codeBody, boards.back().prefab, "Skis", true);
    ASSERT_TRUE(skis) << h.name << ": no board set-up for body " << h.codeBody;
    EXPECT_EQ(skis->Parent(), Modules::GetChildGameObject(copy, "Board"));
  }
}

TEST_F(CharacterKit, ThePoliceRunOnTheSameSkeletonWithoutColliders) {
  const content::ChaserTemplate& chaser = content::BuildChaserTemplate();
  ASSERT_TRUE(chaser.prefab);
  Handle<Object> copy = engine::Instantiate(chaser.prefab);
  for (std::string_view bone : kBones) EXPECT_TRUE(Modules::GetChildGameObject(copy, bone)) << bone;
  auto* player = copy->GetComponentPtr<engine::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  for (const content::ChaserClipField& f : content::ChaserClipFields()) {
    const engine::ClipRef clip = chaser.clips->First(f.field);
    ASSERT_TRUE(clip) << f.field;
    EXPECT_TRUE(player->HasClip(clip->Name()));
    EXPECT_TRUE(Sample(*copy, *clip, clip->Length() * 0.5f).empty()) << clip->Name();
  }
  Handle<Object> car = engine::Instantiate(content::BuildPoliceCarTemplate());
  for (Object* root : {copy.Get(), car.Get()}) {
    Walk(*root, [&](Object& o) {
      EXPECT_FALSE(o.GetComponentPtr<engine::Collider>()) << o.Name();
      EXPECT_FALSE(o.GetComponentPtr<engine::Body>()) << o.Name();
    });
  }
  EXPECT_GT(MeshBounds(*car).Size().z, 3.5f);
  auto* blink = car->GetComponentPtr<content::LightBarBlink>();
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(Inside(blink->lampA.Get(), *car));
  EXPECT_TRUE(Inside(blink->lampB.Get(), *car));
}

TEST_F(CharacterKit, ACopyPointsAtItsOwnPartsAndTheKitSurvivesAWorldReset) {
  const content::HeroTemplate& hero = content::BuildCharacterTemplates().front();
  Handle<Object> copy = engine::Instantiate(hero.prefab);
  auto* model = copy->GetComponentPtr<content::CharacterModel>();
  ASSERT_NE(model, nullptr);
  for (Handle<Object> part : {model->pointCheckRay, model->pointShowHero, model->myCollider, model->boneBoard,
                              model->boneBack, model->shadow}) {
    EXPECT_TRUE(Inside(part.Get(), *copy));
  }
  EXPECT_EQ(model->aniHero.Get(), copy->GetComponentPtr<engine::ClipPlayer>());
  EXPECT_EQ(model->myCollider, Modules::GetChildGameObject(copy, "myCollider"));
  // The copy plays by itself.
  model->aniHero->Play(hero.clips->First("aniRunNormal")->Name());
  EXPECT_TRUE(model->aniHero->IsPlaying());

  // Tests and scene rebuilds reset the world: the next call builds live templates again.
  vxtest::ResetProcess();
  EXPECT_FALSE(hero.prefab);
  const auto& again = content::BuildCharacterTemplates();
  ASSERT_FALSE(again.empty());
  EXPECT_TRUE(again.front().prefab);
  EXPECT_TRUE(content::BuildBoardTemplates().front().prefab);
  EXPECT_TRUE(content::BuildChaserTemplate().prefab);
  EXPECT_TRUE(content::BuildPoliceCarTemplate());
}

}  // namespace
