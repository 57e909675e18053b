// What a run shows again and again comes from pools: the power-up timer panels, the "+N" labels,
// the worn models and the coins' magnet pulls. A copy used again must behave as a new one (its
// timer counts from the start, its animation opens again, its label shows the new number), a copy
// given back must be gone for everything that looks for it (the flight's walk of the panels, a
// coin flying to a magnet taken off), and a copy on a destroyed hero is never lent again.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/canvas_group.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/core/copy_pool.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"
#include "game/runner/move_to_magnet.h"
#include "game/runner/panel_show_use_item.h"
#include "panel_column.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;

namespace {

class PooledCopies : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Ui::InstallFrameHook();
    engine::Animation::Install();
    Modules::statusGame = StatusGame::play;
    engine::RandomSeed(7);
    vxtest::BuildPanelColumn(/*animated=*/true);
    Handle<Object> hero = engine::CreateObject("Hero");
    hero->AddComponent<HeroController>()->SetEnabled(false);
    Modules::mainCharacter = hero;
  }

  static PanelShowUseItem* Of(TypeItems kind) {
    for (Object* c : Modules::containMesItems->ChildrenView()) {
      auto* p = c->GetComponentPtr<PanelShowUseItem>();
      if (p && p->codeItemNow == kind) return p;
    }
    return nullptr;
  }
  // Runs until the panel of `kind` has closed; false when it never does.
  static bool RunOut(TypeItems kind) {
    for (int i = 0; i < 2000 && Of(kind); ++i) Steps(1);
    return Of(kind) == nullptr;
  }
  static void FixDuration(TypeItems kind, int seconds) {
    PanelShowUseItem* p = Of(kind);
    ASSERT_NE(p, nullptr);
    p->ResetTime({static_cast<float>(seconds), static_cast<float>(seconds)});
  }
};

// ---- Timer panels ---------------------------------------------------------------------------------

TEST_F(PooledCopies, APanelTakenAgainAfterItsCloseIsTheSameCopyCountingAgainFromTheStart) {
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(1);
  FixDuration(TypeItems::magnet, 1);
  // The handle is to the object and not to its timer: the timer is destroyed with each close, and
  // only the object is lent again.
  const Handle<Object> first = Of(TypeItems::magnet)->OwnerHandle();
  Steps(20);
  ASSERT_TRUE(RunOut(TypeItems::magnet));
  EXPECT_EQ(Modules::containMesItems->ChildCount(), 0);

  // Switched on for the second round, so that the close at the end of the test has a power-up to
  // end.
  Modules::useMagnet = true;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  // No frame has run since the request, so the copy is back in the container at once.
  PanelShowUseItem* again = Of(TypeItems::magnet);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->OwnerHandle(), first) << "the closed panel's copy, lent again";
  EXPECT_EQ(Modules::containMesItems->ChildCount(), 1);
  Steps(1);
  FixDuration(TypeItems::magnet, 1);
  Steps(10);
  EXPECT_EQ(again->runTimeCool, 10) << "a new count, not the old one's";
  Object& panel = again->GetObject();
  // 10 of 50 steps leave 0.8 of the bar. A bar left as the close had it would read 0.
  EXPECT_GT(panel.FindChild("RunTime")->GetComponentPtr<engine::Image>()->FillAmount(), 0.75f)
      << "the bar full again, not empty as the close left it";
  auto* animator = panel.GetComponentPtr<engine::Animator>();
  EXPECT_TRUE(animator->IsInState("Open")) << "opened as a new panel, not left in its close";
  // A close trigger left over from the first round would shut the new panel as soon as it opened.
  EXPECT_FALSE(animator->IsTriggerSet("TriClose"));
  // It closes and ends its power-up once, as the first time.
  ASSERT_TRUE(RunOut(TypeItems::magnet));
  EXPECT_FALSE(Modules::useMagnet);
}

TEST_F(PooledCopies, AClosedFlightPanelIsGoneForTheFlightsWalk) {
  Modules::useRocket = true;
  Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
  Steps(1);
  FixDuration(TypeItems::jetpack, 1);
  // Taken while the panel is up, because a closed panel can no longer be reached through the
  // container.
  const Handle<Object> copy = Of(TypeItems::jetpack)->OwnerHandle();
  ASSERT_TRUE(HeroController::HasPanelOfKind(TypeItems::jetpack));
  ASSERT_TRUE(RunOut(TypeItems::jetpack));
  // The object outlives its close, so a search for flight panels must not take a live copy as a
  // sign that the flight goes on. It has no timer any more and is not active.
  ASSERT_TRUE(copy) << "kept in its pool";
  EXPECT_FALSE(HeroController::HasPanelOfKind(TypeItems::jetpack)) << "the hero comes down";
  EXPECT_FALSE(copy->ActiveInHierarchy());
  EXPECT_EQ(copy->GetComponentPtr<PanelShowUseItem>(), nullptr) << "its timer went with the close";
}

TEST_F(PooledCopies, TheResetGivesEveryPanelBackAndTheNextRunsReuseThem) {
  size_t objects = 0;
  // The first run fills the pools, the second gives the count to compare with, and the last two
  // must not add an object.
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    Modules::statusGame = StatusGame::play;
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
    Modules::SetPanelShowItem(TypeItems::xpoint, nullptr);
    Steps(1);
    ASSERT_EQ(Modules::containMesItems->ChildCount(), 3);
    const Handle<Object> magnet = Of(TypeItems::magnet)->OwnerHandle();
    // The panels are still running here. The reset has to hand them back itself, within the call,
    // as the container is checked before another frame.
    Modules::ResetGame();
    EXPECT_EQ(Modules::containMesItems->ChildCount(), 0);
    EXPECT_TRUE(magnet) << "kept for the next run";
    // No timer is left behind to end a power-up of the next run.
    Modules::useMagnet = true;
    // 30 steps are 0.6 s, twice the length of a close, so an end left pending by the reset would
    // have switched the flag off.
    Steps(30);
    EXPECT_TRUE(Modules::useMagnet);
    if (run == 1) objects = engine::World::Get().ObjectCount();
    if (run > 1) {
      EXPECT_EQ(engine::World::Get().ObjectCount(), objects) << "the same copies, run after run";
    }
  }
}

TEST_F(PooledCopies, ARestartedPanelKeepsItsCopyAndAnotherKindTakesAnother) {
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Steps(5);
  const Handle<Object> magnet = Of(TypeItems::magnet)->OwnerHandle();
  // The kind is already showing, so the request restarts that panel and takes no second copy from
  // the pool.
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  EXPECT_EQ(Of(TypeItems::magnet)->OwnerHandle(), magnet);
  Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
  EXPECT_NE(Of(TypeItems::sneaker)->OwnerHandle(), magnet) << "two panels showing are two copies";
  EXPECT_EQ(Modules::containMesItems->ChildCount(), 2);
}

// ---- "+N" labels ----------------------------------------------------------------------------------

TEST_F(PooledCopies, ALabelShownAgainIsTheSameCopyWithTheNewNumber) {
  Modules::panelEffectAddPoint = engine::World::Get().CreateTemplate("EffectAddPoint");
  // The number is written to the child of this name, so the template needs it before the first
  // label is asked for.
  engine::CreateObject("TextXPoint", Modules::panelEffectAddPoint)->AddComponent<engine::Text>();
  Handle<Object> parent = engine::CreateObject("ContainEffectAddPoint");
  Modules::ShowPanelEffectAddPoint(1, {0, 0, 0}, parent, 0.3f);
  const Handle<Object> first = parent->Child(0);
  // 20 steps are 0.4 s, past the label's 0.3 s, so the copy is back in the pool before the next
  // request.
  Steps(20);
  ASSERT_EQ(parent->ChildCount(), 0) << "gone after 0.3 s";
  struct Case {
    int amount;
    const char* shown;
  };
  // The plus sign is put before whatever the number prints as, so -1 becomes "+-1". The two
  // extremes check that no digit is lost and that the lowest int, which has no positive
  // counterpart, is printed whole.
  const Case cases[] = {{5, "+5"}, {12, "+12"}, {-1, "+-1"}, {INT_MAX, "+2147483647"}, {INT_MIN, "+-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Modules::ShowPanelEffectAddPoint(c.amount, {10, 20, 0}, parent, 0.3f);
    ASSERT_EQ(parent->ChildCount(), 1);
    Handle<Object> label = parent->Child(0);
    EXPECT_EQ(label, first);
    // The first label stood at the origin, so this fails if a copy used again keeps its old place.
    EXPECT_EQ(label->LocalPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(label->FindChild("TextXPoint")->GetComponentPtr<engine::Text>()->GetText(), c.shown);
    Steps(20);
    EXPECT_EQ(parent->ChildCount(), 0);
  }
  Modules::ShowPanelEffectAddPoint(1, {0, 0, 0}, parent, 0.3f);
  // The first label is still up, so its copy cannot be lent and a second one is needed.
  Modules::ShowPanelEffectAddPoint(2, {0, 0, 0}, parent, 0.3f);
  ASSERT_EQ(parent->ChildCount(), 2) << "two at once are two copies";
  EXPECT_NE(parent->Child(0), parent->Child(1));
}

// ---- Worn models ----------------------------------------------------------------------------------

class WornModels : public PooledCopies {
 protected:
  // The base goes first, because it cleans the engine and would take a template made earlier with
  // it.
  void SetUp() override {
    PooledCopies::SetUp();
    jetpack = engine::World::Get().CreateTemplate("Jetpack");
    auto* setup = jetpack->AddComponent<ItemAddHero>();
    // "001" is the key that SetModelUseItem is called with, and "Spine" names the child of the
    // hero that the model hangs on. The first vector becomes the model's local position and the
    // last its local scale.
    setup->listSetup = {{"001", "Spine", {0, 0.1f, -0.3f}, {0, 180, 0}, {1, 1, 1}}};
  }
  static Handle<Object> NewHero() {
    Handle<Object> hero = engine::CreateObject("Hero");
    // The name must match the one in listSetup. Its own height of 1.5 does not enter the checks,
    // as they read the model's position relative to this child.
    engine::CreateObject("Spine", hero)->SetLocalPosition({0, 1.5f, 0});
    return hero;
  }
  Handle<Object> jetpack;
};

TEST_F(WornModels, AModelTakenOffAndPutOnAgainIsTheSameCopy) {
  Handle<Object> hero = NewHero();
  Handle<Object> worn = Modules::SetModelUseItem(hero, "001", jetpack, "Rocket", true);
  ASSERT_TRUE(worn);
  // A mark left on the copy: if putting it on again did not set the scale anew, it would still be
  // 9.
  worn->SetLocalScale({9, 9, 9});
  Modules::RemoveModelUseItem(hero, "Rocket");
  // The model is looked for by the name it was put on with, and after the removal the hero must
  // have no such child, although the copy lives on in the pool.
  EXPECT_TRUE(Modules::GetChildGameObject(hero, "Rocket").IsNull());
  Handle<Object> again = Modules::SetModelUseItem(hero, "001", jetpack, "Rocket", true);
  EXPECT_EQ(again, worn);
  EXPECT_EQ(again->Parent(), hero->FindChild("Spine"));
  // Compared by distance with a small tolerance, since the placing is done in floats.
  EXPECT_NEAR(glm::distance(again->LocalPosition(), Vector3(0, 0.1f, -0.3f)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(again->LocalScale(), Vector3(1, 1, 1)), 0, 1e-5) << "the template's scale, not the last";
  EXPECT_TRUE(again->ActiveInHierarchy());
}

// The opposite of a model taken off: here it is never handed back and dies as part of the hero, so
// the pool must not lend it again. Each run has to get a new, live copy.
TEST_F(WornModels, ACopyOnADestroyedHeroIsNeverPutOnTheNextOne) {
  size_t objects = 0;
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    Handle<Object> hero = NewHero();
    Handle<Object> worn = Modules::SetModelUseItem(hero, "001", jetpack, "Rocket", true);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->Parent(), hero->FindChild("Spine")) << "a live copy on this hero";
    // The return to the menu destroys the hero with what it wears.
    engine::Destroy(hero);
    // The count and the handle are read after a frame has run on the destruction.
    Steps(1);
    EXPECT_TRUE(worn.IsNull());
    // Measured after two full runs, when whatever is made only once exists; from then on a run
    // must leave as many objects as it found.
    if (run == 1) objects = engine::World::Get().ObjectCount();
    if (run > 1) {
      EXPECT_EQ(engine::World::Get().ObjectCount(), objects) << "nothing piles up over the runs";
    }
  }
}

TEST_F(WornModels, ACoinFlyingToAMagnetTakenOffIsHandedBackUncounted) {
  Handle<Object> magnetTemplate = engine::World::Get().CreateTemplate("Magnet");
  magnetTemplate->AddComponent<ItemAddHero>()->listSetup = {{"001", "Spine", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
  Handle<Object> hero = NewHero();
  Handle<Object> magnet = Modules::SetModelUseItem(hero, "001", magnetTemplate, "Magnet", true);
  ASSERT_TRUE(magnet);
  Handle<Object> piece = engine::CreateObject("Piece");
  Handle<Object> coin = engine::CreateObject("Coin", piece);
  // Far enough from the hero that the coin is still on its way after two steps, which the test
  // needs in order to take the magnet off in mid-flight.
  coin->SetLocalPosition({0, 1, 30});
  MoveToMagnet::Prepare(*coin);
  // Called twice on purpose: preparing a coin that already has its pull must not add another.
  MoveToMagnet::Prepare(*coin);
  EXPECT_EQ(coin->GetComponents<MoveToMagnet>().size(), 1u) << "one pull per coin, made with it";
  EXPECT_FALSE(MoveToMagnet::IsPulled(*coin)) << "made disabled";
  // Switches on the pull that Prepare made and returns it, so that no component is added while the
  // run is going.
  MoveToMagnet* move = MoveToMagnet::Pull(*coin, magnet, 0.01f, 0.1f);
  EXPECT_EQ(move, coin->GetComponentPtr<MoveToMagnet>()) << "the coin's own, not a second one";
  Steps(2);
  ASSERT_TRUE(MoveToMagnet::IsPulled(*coin));
  Modules::RemoveModelUseItem(hero, "Magnet");
  // The handle stays valid, so the pull cannot learn from an empty handle that its magnet is gone.
  // It has to notice that the magnet is no longer worn.
  ASSERT_TRUE(magnet) << "the magnet waits in its pool";
  Steps(2);
  EXPECT_FALSE(MoveToMagnet::IsPulled(*coin)) << "its magnet is gone";
  // The coin goes back under the piece it came from, and coinPlayer stays 0 because it never
  // arrived.
  EXPECT_EQ(coin->Parent(), piece) << "back on its piece";
  EXPECT_EQ(Modules::coinPlayer, 0) << "never counted";
}

}  // namespace
