// The heroes as the character kit builds them, driven by the hero component: every clip field
// filled from the kit, and the template tuning giving the intended feel (lane change, jump,
// roll) on a built figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "content/characters/character_kit.h"
#include "content/characters/hero_setup.h"
#include "content/characters/hero_tuning.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/core/modules.h"
#include "game/progression/skis_controller.h"
#include "game/runner/hero_fixture.h"
#include "support/reset_process.h"

namespace {

using engine::Handle;
using engine::Object;
using herotest::HeroTest;

// Checks built heroes, their still poses and the shop boards against what the game code reads from
// them. Built turns a template into a driven hero: it copies the prefab, adds the hero component,
// fills it from the copy's model, tunes it and runs one frame. It leaves the result in the
// fixture's hero, body and player, which the two HeroSetup tests then read, so a second call moves
// those to the newer copy. The HeroPoses tests inspect templates directly, without this fixture,
// and clean the engine themselves.
class HeroSetup : public HeroTest {
 protected:
  // A copy of a kit template with the hero component filled from its model and tuned.
  HeroController* Built(const content::HeroTemplate& t) {
    Handle<Object> copy = engine::Instantiate(t.prefab);
    auto* model = copy->GetComponentPtr<content::CharacterModel>();
    // An ASSERT cannot be used in a function that returns a value, so a missing model is reported
    // here and the null check below keeps the test from dereferencing it.
    EXPECT_NE(model, nullptr);
    hero = copy->AddComponent<HeroController>();
    if (model) content::ApplyHeroModel(*hero, *model);
    content::hero_tuning::ApplyHeroTuning(*hero);
    body = copy->GetComponentPtr<engine::Body>();
    player = hero->aniHero.Get();
    Frames(1);
    return hero;
  }
};

TEST_F(HeroSetup, EveryBuiltCharacterGetsEveryClipField) {
  using Single = HeroController::ClipRef HeroController::*;
  using List = HeroController::ClipList HeroController::*;
  // clang-format off
  const std::pair<const char*, Single> singles[] = {
      {"aniIdleMenu", &HeroController::aniIdleMenu}, {"aniActionMenu", &HeroController::aniActionMenu},
      {"aniOhNoMenu", &HeroController::aniOhNoMenu}, {"aniRunNormal", &HeroController::aniRunNormal},
      {"aniRunMagnet", &HeroController::aniRunMagnet}, {"aniRunSkis", &HeroController::aniRunSkis},
      {"aniRunSkisMagnet", &HeroController::aniRunSkisMagnet}, {"aniRunRocket", &HeroController::aniRunRocket},
      {"aniRunRocketMagnet", &HeroController::aniRunRocketMagnet}, {"aniRunCable", &HeroController::aniRunCable},
      {"aniRunCableMagnet", &HeroController::aniRunCableMagnet}, {"aniRunJumper", &HeroController::aniRunJumper},
      {"aniRunBonus", &HeroController::aniRunBonus}, {"aniFallNormal", &HeroController::aniFallNormal},
      {"aniFallMagnet", &HeroController::aniFallMagnet}, {"aniFallSkis", &HeroController::aniFallSkis},
      {"aniFallSkisMagnet", &HeroController::aniFallSkisMagnet}, {"aniFallRocket", &HeroController::aniFallRocket},
      {"aniFallCable", &HeroController::aniFallCable}, {"aniFallJumper", &HeroController::aniFallJumper},
      {"aniLeftNormal", &HeroController::aniLeftNormal}, {"aniLeftMagnet", &HeroController::aniLeftMagnet},
      {"aniLeftSkis", &HeroController::aniLeftSkis}, {"aniLeftSkisMagnet", &HeroController::aniLeftSkisMagnet},
      {"aniLeftRocket", &HeroController::aniLeftRocket},
      {"aniLeftRocketMagnet", &HeroController::aniLeftRocketMagnet},
      {"aniRightNormal", &HeroController::aniRightNormal}, {"aniRightMagnet", &HeroController::aniRightMagnet},
      {"aniRightSkis", &HeroController::aniRightSkis}, {"aniRightSkisMagnet", &HeroController::aniRightSkisMagnet},
      {"aniRightRocket", &HeroController::aniRightRocket},
      {"aniRightRocketMagnet", &HeroController::aniRightRocketMagnet},
      {"aniCallSkis", &HeroController::aniCallSkis}, {"aniMoveUp", &HeroController::aniMoveUp},
      {"aniMoveDown", &HeroController::aniMoveDown}, {"aniDriver", &HeroController::aniDriver},
      {"aniSideLeft", &HeroController::aniSideLeft}, {"aniSideRight", &HeroController::aniSideRight},
      {"aniLeftSkisWall", &HeroController::aniLeftSkisWall}, {"aniRightSkisWall", &HeroController::aniRightSkisWall},
      {"aniLeftSkisWallMagnet", &HeroController::aniLeftSkisWallMagnet},
      {"aniRightSkisWallMagnet", &HeroController::aniRightSkisWallMagnet},
      {"aniDieFront", &HeroController::aniDieFront}, {"aniDieBack", &HeroController::aniDieBack},
      {"aniDieBackScene", &HeroController::aniDieBackScene}, {"aniDieCatch", &HeroController::aniDieCatch},
  };
  // clang-format on
  // clang-format off
  const std::pair<const char*, List> lists[] = {
      {"aniJumpNormal", &HeroController::aniJumpNormal}, {"aniJumpPower", &HeroController::aniJumpPower},
      {"aniJumpMagnet", &HeroController::aniJumpMagnet}, {"aniJumpMagnetPower", &HeroController::aniJumpMagnetPower},
      {"aniJumpSkis", &HeroController::aniJumpSkis}, {"aniJumpSkisPower", &HeroController::aniJumpSkisPower},
      {"aniJumpSkisMagnet", &HeroController::aniJumpSkisMagnet},
      {"aniJumpSkisMagnetPower", &HeroController::aniJumpSkisMagnetPower},
      {"aniLeftCable", &HeroController::aniLeftCable}, {"aniLeftCableMagnet", &HeroController::aniLeftCableMagnet},
      {"aniRightCable", &HeroController::aniRightCable},
      {"aniRightCableMagnet", &HeroController::aniRightCableMagnet},
      {"aniDownNormal", &HeroController::aniDownNormal}, {"aniDownMagnet", &HeroController::aniDownMagnet},
      {"aniDownSkis", &HeroController::aniDownSkis}, {"aniDownSkisMagnet", &HeroController::aniDownSkisMagnet},
  };
  // clang-format on
  const auto& templates = content::BuildCharacterTemplates();
  // With no templates the loop below would pass without checking anything.
  ASSERT_FALSE(templates.empty());
  for (const content::HeroTemplate& t : templates) {
    SCOPED_TRACE(t.name);
    Built(t);
    // Fatal, since the clip checks below call through player.
    ASSERT_NE(player, nullptr) << "the model names the figure's clip player";
    EXPECT_EQ(hero->idHero, t.idHero);
    EXPECT_EQ(hero->codeBody, t.codeBody);
    EXPECT_TRUE(hero->myCollider && hero->pointCheckRay && hero->pointShowHero);
    for (const auto& [name, field] : singles) {
      const HeroController::ClipRef& clip = (*hero).*field;
      EXPECT_TRUE(clip) << name;
      if (clip) {
        // A filled field is not enough: the lookup goes by clip name, so the same name must also
        // be known to the player on this figure.
        EXPECT_TRUE(player->HasClip(clip->Name())) << name << ": the figure's player holds it";
      }
    }
    for (const auto& [name, field] : lists) {
      const HeroController::ClipList& list = (*hero).*field;
      EXPECT_FALSE(list.empty()) << name;
      for (const auto& clip : list) EXPECT_TRUE(clip) << name;
    }
    // Every field the kit names is one the hero has.
    HeroController fresh;
    // A bare hero component, with no object around it, takes the clips. The returned count must
    // equal the number of field names the kit lists, so a name that found no place on the hero
    // would show up as a shortfall.
    EXPECT_EQ(content::ApplyHeroClips(fresh, *t.clips), static_cast<int>(content::HeroClipFields().size()));
  }
}

// Measures each move in frames, one after the other on the same hero, and compares the times in
// seconds at the end. Each wait has a limit of 120 frames, and the test goes on only with a
// positive count.
TEST_F(HeroSetup, ATunedBuiltHeroChangesLaneJumpsAndRollsInTheIntendedTimes) {
  Ground();
  Built(content::BuildCharacterTemplates().front());
  hero->ReStart();
  Frames(3);
  // The resting height, read after three frames on the ground; the landing check below compares
  // against it with a margin of 0.05.
  const float ground = Pos().y;

  hero->MoveRight(true);
  const int lane = FramesUntil([this] { return hero->doneMoveLeftRight; }, 120);
  ASSERT_GT(lane, 0);

  hero->MoveUp(true);
  // This count starts at the jump, while the next one starts at the top, so the landing time is
  // the sum of both.
  const int top = FramesUntil([this] { return Pos().y >= hero->maxHeightJump; }, 120);
  ASSERT_GT(top, 0);
  // The ground's contact lands it.
  const int down = FramesUntil([this, ground] { return hero->doneJumpHero && Pos().y <= ground + 0.05f; }, 120);
  ASSERT_GT(down, 0);

  // Thirty frames pass between landing and rolling, so the roll is timed apart from the jump.
  Frames(30);
  hero->MoveDown(true);
  const int roll = FramesUntil([this] { return !hero->isDown; }, 120);
  ASSERT_GT(roll, 0);

  // Frame counts become seconds by this factor: if a frame were 0.02 s, a lane change of 10 frames
  // would be 0.2 s.
  const float f = herotest::kFrame;
  std::printf("tuned hero: lane change %.3f s, jump top %.3f s, landing %.3f s, roll %.3f s\n", lane * f, top * f,
              (top + down) * f, roll * f);
  EXPECT_NEAR(lane * f, 0.2f, 0.03f);
  EXPECT_NEAR(top * f, 0.35f, 0.03f);
  // The whole jump, from the call to the landing, may take 0.72 to 0.88 s. The margin is wider
  // than for the other times, as it covers both the rise and the fall.
  EXPECT_NEAR((top + down) * f, 0.8f, 0.08f);
  EXPECT_NEAR(roll * f, 0.6f, 0.05f);
}

}  // namespace

namespace {

// The still poses the pages show: one each for stunned, won and lost, a drawn figure only.
TEST(HeroPoses, EveryHeroHasItsThreeStillPosesWithoutBehaviourOrColliders) {
  vxtest::ResetProcess();
  const auto& heroes = content::HeroUseTemplates();
  ASSERT_FALSE(heroes.empty());
  for (engine::Handle<engine::Object> t : heroes) {
    SCOPED_TRACE(t->Name());
    const auto* hero = t->GetComponentPtr<HeroController>();
    ASSERT_NE(hero, nullptr);
    const engine::Handle<engine::Object> poses[] = {hero->modelIdelStun, hero->modelIdelWin, hero->modelIdelLose};
    for (engine::Handle<engine::Object> pose : poses) {
      ASSERT_TRUE(pose);
      EXPECT_FALSE(pose->ActiveInHierarchy()) << "a template: never in a scene";
      EXPECT_FALSE(pose->GetComponentPtr<HeroController>());
      EXPECT_FALSE(pose->GetComponentPtr<engine::Body>());
      int colliders = 0;
      std::vector<engine::Object*> parts{pose.Get()};
      for (size_t i = 0; i < parts.size(); ++i) {
        colliders += static_cast<int>(parts[i]->GetComponents<engine::Collider>().size());
        for (engine::Object* child : parts[i]->ChildrenView()) parts.push_back(child);
      }
      EXPECT_EQ(colliders, 0);
    }
    // Posed: the arms of the cheering figure are not where the standing template has them.
    const auto arm = [](engine::Handle<engine::Object> root) {
      return Modules::GetChildGameObject(root, "UpperArm.L")->LocalRotation();
    };
    const engine::Quaternion standing = arm(t), cheering = arm(hero->modelIdelWin);
    EXPECT_GT(std::fabs(standing.x - cheering.x) + std::fabs(standing.y - cheering.y) +
                  std::fabs(standing.z - cheering.z) + std::fabs(standing.w - cheering.w),
              1e-3f);
  }
  vxtest::ResetProcess();
}

}  // namespace

namespace {

TEST(HeroPoses, EveryBoardSaysItsCodeInTheShop) {
  vxtest::ResetProcess();
  const auto boards = content::SkisUseTemplates();
  ASSERT_GE(boards.size(), 6u);
  std::set<std::string> codes;
  for (engine::Handle<engine::Object> b : boards) {
    const auto* skis = b->GetComponentPtr<SkisController>();
    ASSERT_NE(skis, nullptr) << b->Name();
    EXPECT_TRUE(codes.insert(skis->idSkis).second) << skis->idSkis << " twice";
  }
  EXPECT_TRUE(codes.count("001")) << "the board a new player owns";
  vxtest::ResetProcess();
}

}  // namespace
