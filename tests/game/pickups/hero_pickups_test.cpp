// The hero's side of the pickups: what each kind does to the run's counts and flags, the
// inventory caps, which items the body may take (revealed, not pulled, only in play), the worn
// models, the flight speed effect and the exclusion of flights, the gate view and the tunnel
// markers, the hoverboard from the inventory with its tutorial step, and what a revive undoes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/runner/camera_controller.h"
#include "game/runner/check_use_skis.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_fixture.h"
#include "game/runner/item_information.h"
#include "game/runner/move_to_magnet.h"
#include "game/runner/panel_show_use_item.h"
#include "game/ui/all_languages.h"
#include "panel_column.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;

class HeroPickupsTest : public herotest::HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Ground();
    MakeHero();
    heroObject = hero->GetObject().Self();
    Modules::mainCharacter = heroObject;
    hero->codeBody = "N01";
    bone = engine::CreateObject("BoneItems", heroObject);
    Modules::itemShoeLeft = ModelTemplate("ShoeTemplateL");
    Modules::itemShoeRight = ModelTemplate("ShoeTemplateR");
    Modules::itemMagnet = ModelTemplate("MagnetTemplate");
    Modules::itemRocket = ModelTemplate("RocketTemplate");
    Modules::itemCable = ModelTemplate("CableTemplate");
    hero->mySkis = ModelTemplate("BoardTemplate");
    coinLabel = engine::CreateObject("TextCoin")->AddComponent<engine::Text>();
    xPointLabel = engine::CreateObject("TextXPoint")->AddComponent<engine::Text>();
    Modules::textCoinPlay = engine::HandleOf(coinLabel);
    Modules::textXPointPlay = engine::HandleOf(xPointLabel);
    hero->ReStart();
  }

  // A power-up model template that hangs from the hero's "BoneItems" on body "N01".
  static Handle<Object> ModelTemplate(const char* name) {
    // The template's name differs from the name of the worn copy: "MagnetTemplate" is worn as
    // "Magnet". Worn must be given the latter.
    Handle<Object> o = engine::CreateObject(name);
    o->AddComponent<ItemAddHero>()->listSetup = {SetupItemBody{"N01", "BoneItems"}};
    o->SetActive(false);  // a template: never stepped itself
    return o;
  }

  // How many models of that name the hero wears.
  int Worn(const char* name) const {
    // Skips children that are no longer alive, so a model destroyed a moment ago is not counted
    // even if the bone still lists it.
    int n = 0;
    for (Object* child : bone->ChildrenView()) {
      if (child->IsAlive() && child->Name() == name) ++n;
    }
    return n;
  }

  // An item with a trigger the size of a coin at `at`; a coin gets its model as first child.
  Handle<Object> Item(TypeItems kind, const Vector3& at) {
    // Built as an item already laid: startNow is set and its collider is a trigger. A test that
    // wants it hidden or pulled changes it afterwards.
    Handle<Object> o = engine::CreateObject("Item");
    o->SetPosition(at);
    o->SetLocalScale({1, 1, 1});
    o->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* info = o->AddComponent<ItemInformation>();
    info->typeItem = kind;
    info->startNow = true;
    if (kind == TypeItems::coin) engine::CreateObject("CoinModel", o);
    return o;
  }

  // An item laid inside the hero's body is touched at the next physics step and its dispatch.
  static void Touch() { Frames(2); }

  Handle<Object> heroObject;
  Handle<Object> bone;
  engine::Text* coinLabel = nullptr;
  engine::Text* xPointLabel = nullptr;
};

// ---- Each kind's effect ------------------------------------------------------------------------

struct Counts {
  // A snapshot of the run's counts and flags. Now() fills it by position, so the fields must keep
  // the order of its list; two swapped flags would still compile and compare the wrong things.
  int32_t coins, keys, boards, boosters, headStarts, boxes, xPoint, distanceEnemy;
  bool power, magnet, rocket, jumper, xpointOn, cable;
  float speed;

  static Counts Now() {
    return {Modules::coinPlayer,     Modules::totalKey,        Modules::totalSkis,      Modules::totalScoreBooster,
            Modules::totalHeadStart, Modules::totalMysteryBox, Modules::xPointPlayer,   Modules::distanceEnemy,
            Modules::usePower,       Modules::useMagnet,       Modules::useRocket,      Modules::useJumper,
            Modules::useXPoint,      Modules::useCable,        Modules::speedAddMoreUse};
  }
};

TEST_F(HeroPickupsTest, EachKindChangesExactlyItsOwnCountsAndFlags) {
  struct Case {
    TypeItems kind;
    Counts after;  // from coins 0, keys 3, boards 2, boosters 1, head starts 1, boxes 0, x2 ... chaser 1
  };
  const Counts base{0, 3, 2, 1, 1, 0, 2, 1, false, false, false, false, false, false, 1.0f};
  auto with = [&](auto change) {
    Counts c = base;
    change(c);
    return c;
  };
  const Case cases[] = {
      {TypeItems::coin, with([](Counts& c) { c.coins = 1; })},
      {TypeItems::key, with([](Counts& c) { c.keys = 4; })},
      {TypeItems::sneaker, with([](Counts& c) { c.power = true; })},
      {TypeItems::magnet, with([](Counts& c) { c.magnet = true; })},
      {TypeItems::jetpack, with([](Counts& c) { c.rocket = true, c.distanceEnemy = 2, c.speed = 2.0f; })},
      {TypeItems::trampoline, with([](Counts& c) { c.jumper = true, c.distanceEnemy = 2, c.speed = 1.5f; })},
      {TypeItems::xpoint, with([](Counts& c) { c.xpointOn = true, c.xPoint = 4; })},
      {TypeItems::hoverboard, with([](Counts& c) { c.boards = 3; })},
      {TypeItems::scoreBooster, with([](Counts& c) { c.boosters = 2; })},
      {TypeItems::headStart, with([](Counts& c) { c.headStarts = 2; })},
      {TypeItems::mysteryBox, with([](Counts& c) { c.boxes = 1; })},
      {TypeItems::hoverbike, with([](Counts& c) { c.cable = true, c.distanceEnemy = 2, c.speed = 2.0f; })},
      {TypeItems::nextGate, base},
      {TypeItems::startTunner, base},
      {TypeItems::endTunner, base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)));
    Modules::RebornGame();
    Modules::statusGame = StatusGame::play;
    Modules::coinPlayer = 0, Modules::totalKey = 3, Modules::totalSkis = 2, Modules::totalScoreBooster = 1;
    Modules::totalHeadStart = 1, Modules::totalMysteryBox = 0, Modules::xPointPlayer = 2, Modules::distanceEnemy = 1;
    hero->RunFunctionItem(c.kind, 0.0f, false);
    const Counts now = Counts::Now();
    EXPECT_EQ(now.coins, c.after.coins);
    EXPECT_EQ(now.keys, c.after.keys);
    EXPECT_EQ(now.boards, c.after.boards);
    EXPECT_EQ(now.boosters, c.after.boosters);
    EXPECT_EQ(now.headStarts, c.after.headStarts);
    EXPECT_EQ(now.boxes, c.after.boxes);
    EXPECT_EQ(now.xPoint, c.after.xPoint);
    EXPECT_EQ(now.distanceEnemy, c.after.distanceEnemy);
    EXPECT_EQ(now.power, c.after.power);
    EXPECT_EQ(now.magnet, c.after.magnet);
    EXPECT_EQ(now.rocket, c.after.rocket);
    EXPECT_EQ(now.jumper, c.after.jumper);
    EXPECT_EQ(now.xpointOn, c.after.xpointOn);
    EXPECT_EQ(now.cable, c.after.cable);
    EXPECT_FLOAT_EQ(now.speed, c.after.speed);
    // Each flight ends with the next one's reset above, which is not what is tested here.
    for (const char* m : {"Rocket", "Cable", "ShoeLeft", "ShoeRight", "Magnet"})
      Modules::RemoveModelUseItem(heroObject, m);
  }
}

// The caps shown are 9999 boards, 10 head starts and 7 score boosters. A count at or above its cap
// stays as it is, so 12 head starts remain 12.
TEST_F(HeroPickupsTest, InventoryPickupsAreSavedAndStopAtTheirCaps) {
  struct Case {
    TypeItems kind;
    // Points at the total in Modules, so one loop can set and check any of them.
    int32_t* total;
    int32_t before, after;
    const char* saveKey;
  };
  const Case cases[] = {
      {TypeItems::hoverboard, &Modules::totalSkis, 9998, 9999, "SaveSkis"},
      {TypeItems::hoverboard, &Modules::totalSkis, 9999, 9999, "SaveSkis"},
      {TypeItems::headStart, &Modules::totalHeadStart, 9, 10, "SaveHeadStart"},
      {TypeItems::headStart, &Modules::totalHeadStart, 10, 10, "SaveHeadStart"},
      // More than the cap (bought in the shop) is kept, never cut down by a pickup.
      {TypeItems::headStart, &Modules::totalHeadStart, 12, 12, "SaveHeadStart"},
      {TypeItems::scoreBooster, &Modules::totalScoreBooster, 6, 7, "SaveScoreBooster"},
      {TypeItems::scoreBooster, &Modules::totalScoreBooster, 7, 7, "SaveScoreBooster"},
      {TypeItems::key, &Modules::totalKey, 41, 42, "SaveKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)) + " from " + std::to_string(c.before));
    *c.total = c.before;
    hero->RunFunctionItem(c.kind, 0.0f, false);
    EXPECT_EQ(*c.total, c.after);
    // The pickup saves even when the cap stops it: the row with 12 finds "12" in the store, where
    // the row before it left "10".
    EXPECT_EQ(SaveLoadData::LoadData(c.saveKey, true), std::to_string(c.after));
  }
}

TEST_F(HeroPickupsTest, ScoreBoosterFromTheBuyButtonRaisesTheMultiplierInsteadOfTheInventory) {
  Modules::xPointPlayer = 3;
  Modules::totalScoreBooster = 2;
  // With `true` the booster is spent on the run: the multiplier goes from 3 to 4 and the inventory
  // stays at 2.
  hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
  EXPECT_EQ(Modules::xPointPlayer, 4);
  EXPECT_EQ(Modules::totalScoreBooster, 2);
  // The label follows a raised multiplier after a short delay, so it is read 0.4 seconds later.
  Seconds(0.4f);
  EXPECT_EQ(xPointLabel->GetText(), "x4");
}

// Traces 3, 6, 6, 3, 3. The doubling is tied to the active flag and not to each pickup; otherwise
// a second item would give 12, or a second end would halve 3.
TEST_F(HeroPickupsTest, MultiplierDoublesOnceRestartsOnASecondAndGivesBackOnItsEnd) {
  Modules::xPointPlayer = 3;
  hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
  EXPECT_EQ(Modules::xPointPlayer, 6);
  hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
  EXPECT_EQ(Modules::xPointPlayer, 6) << "a second 2x while active only restarts its timer";
  Seconds(0.4f);
  EXPECT_EQ(xPointLabel->GetText(), "x6");
  hero->RemoveXPointItem();
  EXPECT_EQ(Modules::xPointPlayer, 3);
  // Checked without waiting: the label follows the end of the doubling at once, unlike its start.
  EXPECT_EQ(xPointLabel->GetText(), "x3");
  hero->RemoveXPointItem();
  EXPECT_EQ(Modules::xPointPlayer, 3) << "ending it twice gives back once";
}

TEST_F(HeroPickupsTest, ACoinShowsInItsLabel) {
  Modules::coinPlayer = 41;
  // The label shows the new count, 41 + 1, within the same call.
  hero->RunFunctionItem(TypeItems::coin, 0.0f, false);
  EXPECT_EQ(coinLabel->GetText(), "42");
}

// ---- Worn models and the ends of the power-ups ---------------------------------------------------

TEST_F(HeroPickupsTest, APowerUpTakenTwiceWearsOneModelAndItsEndTakesItOff) {
  struct Case {
    TypeItems kind;
    std::vector<const char*> models;
    bool* flag;
    void (*end)(HeroController&);
  };
  const Case cases[] = {
      {TypeItems::sneaker,
       {"ShoeLeft", "ShoeRight"},
       &Modules::usePower,
       [](HeroController& h) { h.RemovePowerItem(); }},
      {TypeItems::magnet, {"Magnet"}, &Modules::useMagnet, [](HeroController& h) { h.RemoveMagnetItem(true); }},
      {TypeItems::jetpack, {"Rocket"}, &Modules::useRocket, [](HeroController& h) { h.RemoveRocketItem(true); }},
      {TypeItems::hoverbike, {"Cable"}, &Modules::useCable, [](HeroController& h) { h.RemoveCableItem(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)));
    hero->RunFunctionItem(c.kind, 0.0f, false);
    hero->RunFunctionItem(c.kind, 0.0f, false);
    for (const char* m : c.models) EXPECT_EQ(Worn(m), 1) << m;
    EXPECT_TRUE(*c.flag);
    c.end(*hero);
    EXPECT_FALSE(*c.flag);
    for (const char* m : c.models) EXPECT_EQ(Worn(m), 0) << m;
  }
}

TEST_F(HeroPickupsTest, MagnetChangesTheRunClipAndItsEndChangesItBack) {
  hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
  // The run clip is chosen when the magnet starts, so its end has to choose the normal one again.
  hero->RemoveMagnetItem(true);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(HeroPickupsTest, APowerUpWithoutAModelTemplateStillWorks) {
  // An empty handle stands for a magnet without a model. The flag has to be set all the same, with
  // nothing hung on the bone.
  Modules::itemMagnet = {};
  hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_EQ(Worn("Magnet"), 0);
}

// ---- Flights -----------------------------------------------------------------------------------

TEST_F(HeroPickupsTest, FlightsSpeedTheTrackWidenTheBodyAndRestoreBothWhenTheyEnd) {
  struct Case {
    TypeItems kind;
    float speed;
    void (*end)(HeroController&);
  };
  const Case cases[] = {
      {TypeItems::jetpack, 2.0f, [](HeroController& h) { h.RemoveRocketItem(false); }},
      {TypeItems::hoverbike, 2.0f, [](HeroController& h) { h.RemoveCableItem(false); }},
      {TypeItems::trampoline, 1.5f, [](HeroController& h) { h.RemoveJumperItem(false); }},
  };
  // Measured once, before any flight. If one flight failed to restore the width, the next case
  // would compare against the wrong body and fail too.
  const float width = ColliderObject().LocalScale().x;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)));
    hero->RunFunctionItem(c.kind, 0.0f, false);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.speed);
    // Flying doubles the body's width, and its end must bring back exactly the starting value.
    EXPECT_FLOAT_EQ(ColliderObject().LocalScale().x, 2.0f * width);
    EXPECT_TRUE(HeroController::IsFlying());
    c.end(*hero);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FLOAT_EQ(ColliderObject().LocalScale().x, width);
    EXPECT_FALSE(HeroController::IsFlying());
  }
}

TEST_F(HeroPickupsTest, AFlightSnapsTheHeroToTheLaneOfItsItem) {
  struct Case {
    float itemX;
    int lane;
  };
  // The last two rows narrow down where a lane begins: 1.4 still belongs to the middle, while -1.6
  // is already the left lane.
  const Case cases[] = {{6.0f, 1}, {-4.6f, -1}, {1.4f, 0}, {-1.6f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemX);
    Modules::RebornGame();
    hero->RunFunctionItem(TypeItems::jetpack, c.itemX, false);
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    // The hero stands in the lane at once; no frame runs between the pickup and this check.
    EXPECT_FLOAT_EQ(Pos().x, static_cast<float>(c.lane) * hero->moveLeftRight);
    hero->RemoveRocketItem(false);
  }
}

TEST_F(HeroPickupsTest, ANewFlightEndsTheOneUnderWayAndKeepsItsOwnSpeed) {
  struct Case {
    TypeItems first, second;
    bool rocket, cable, jumper;
    float speed;
    // The model that must be gone after the switch. It is null for the trampoline, which has no
    // model here.
    const char* goneModel;
  };
  const Case cases[] = {
      {TypeItems::hoverbike, TypeItems::jetpack, true, false, false, 2.0f, "Cable"},
      {TypeItems::jetpack, TypeItems::hoverbike, false, true, false, 2.0f, "Rocket"},
      // The trampoline ends the flight and with it that flight's speed; its own must hold after.
      {TypeItems::jetpack, TypeItems::trampoline, false, false, true, 1.5f, "Rocket"},
      {TypeItems::hoverbike, TypeItems::trampoline, false, false, true, 1.5f, "Cable"},
      {TypeItems::trampoline, TypeItems::jetpack, true, false, false, 2.0f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.first)) + " then " + std::string(TypeItemsName(c.second)));
    // Drops the last case's flight, so that the first pickup starts from no flight at all.
    Modules::RebornGame();
    hero->RunFunctionItem(c.first, 0.0f, false);
    hero->RunFunctionItem(c.second, 0.0f, false);
    EXPECT_EQ(Modules::useRocket, c.rocket);
    EXPECT_EQ(Modules::useCable, c.cable);
    EXPECT_EQ(Modules::useJumper, c.jumper);
    // Ending the old flight sets the speed back to 1, so the new flight must set its own after
    // that. From jetpack to trampoline the speed goes from 2 to 1.5, not to 1.
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.speed);
    if (c.goneModel) {
      EXPECT_EQ(Worn(c.goneModel), 0) << c.goneModel;
    }
    // The second flight's model is taken off by hand, so the next case does not count it.
    for (const char* m : {"Rocket", "Cable"}) Modules::RemoveModelUseItem(heroObject, m);
  }
}

TEST_F(HeroPickupsTest, AFlightHidesTheRiddenBoardUntilTheBoardsRunClipReturns) {
  Modules::totalSkis = 1;
  hero->UseSkis();
  Handle<Object> board = bone->FindChild("Skis");
  ASSERT_TRUE(board);
  hero->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
  // The board is hidden, not destroyed: skisHide keeps hold of it while useSkis stays true, so the
  // ride can go on after the flight.
  EXPECT_FALSE(board->ActiveSelf());
  EXPECT_EQ(hero->skisHide, board);
  EXPECT_TRUE(Modules::useSkis) << "the board comes back after the flight";
}

// ---- The trigger ---------------------------------------------------------------------------------

TEST_F(HeroPickupsTest, ATouchedCoinIsCountedOnceAndHidden) {
  Handle<Object> coin = Item(TypeItems::coin, Pos() + Vector3{0, 1, 0});
  Touch();
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_FALSE(coin->GetComponentPtr<ItemInformation>()->startNow);
  // The hero still stands where the coin was. Five more frames would count it again if hiding it
  // did not end the contact.
  Frames(5);
  EXPECT_EQ(Modules::coinPlayer, 1);
}

TEST_F(HeroPickupsTest, TouchedMissionItemsAndLettersCountTowardsTheTakenRecords) {
  for (char c : std::string("VEX")) Modules::listChallenge.push_back({std::string(1, c), engine::CreateObject("L")});
  Modules::listMissions.resize(5);
  Modules::dataMissionsUse = "M;x;1;2;1;3";
  Modules::dataChallengeUse = "C;x;VEX;1;2,2";
  Modules::ResetMissions();
  Modules::ResetChallenge();
  Item(TypeItems::missions, Pos() + Vector3{0, 1, 0});
  Touch();
  EXPECT_EQ(Modules::runItemMissions, 1);
  // The letter a piece showed is where it stood in the word: the E before the V does not count.
  auto letter = [&](int position) {
    Handle<Object> o = Item(TypeItems::challenge, Pos() + Vector3{0, 1, 0});
    o->GetComponentPtr<ItemInformation>()->indexText = position;
    o->GetComponentPtr<ItemInformation>()->valueText = Modules::listTextRequire[static_cast<size_t>(position)];
    Touch();
  };
  letter(1);
  EXPECT_TRUE(Modules::listTextColect.empty());
  letter(0);
  letter(1);
  EXPECT_EQ(Modules::listTextColect, (std::vector<std::string>{"V", "E"}));
  const int32_t keys = Modules::totalKey;
  letter(2);
  EXPECT_EQ(Modules::totalKey, keys + 2);
  EXPECT_EQ(Modules::dataChallengeUse, "");
}

TEST_F(HeroPickupsTest, ACoinNotYetRevealedOrBeingPulledCannotBeTaken) {
  // `underWay` is a pull still running; `givenBack` is a coin that was pulled once and then
  // released.
  enum class Pull { none, underWay, givenBack };
  struct Case {
    const char* name;
    bool modelHidden;
    Pull pull;
    int coins;
  };
  const Case cases[] = {
      {"revealed", false, Pull::none, 1},
      {"model hidden", true, Pull::none, 0},
      {"pulled by a magnet", false, Pull::underWay, 0},
      // The magnets keep their component on a coin between pulls; only a pull under way counts.
      {"pulled once and given back", false, Pull::givenBack, 1},
  };
  Handle<Object> magnet = engine::CreateObject("FarMagnet");
  // Placed 100 metres off, so the pull is still running when the contact is checked.
  magnet->SetPosition({0, 1, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::coinPlayer = 0;
    Handle<Object> coin = Item(TypeItems::coin, Pos() + Vector3{0, 1, 0});
    // The coin itself stays active with its trigger on. The hidden model alone marks it as not yet
    // revealed.
    if (c.modelHidden) coin->FindChild("CoinModel")->SetActive(false);
    if (c.pull != Pull::none) {
      MoveToMagnet* move = MoveToMagnet::Pull(*coin, magnet, 0.01f, 0.1f);
      if (c.pull == Pull::givenBack) {
        // Ends the pull, after which the coin is shown and put back by hand, as if it had been
        // laid again.
        move->DestroyMe();
        coin->SetActive(true);
        coin->FindChild("CoinModel")->SetActive(true);
        coin->SetPosition(Pos() + Vector3{0, 1, 0});
      }
      // Even with its trigger on (a pull that starts inside the body) the hero leaves it to the magnet.
      coin->GetComponentPtr<engine::Collider>()->SetEnabled(true);
    }
    Touch();
    EXPECT_EQ(Modules::coinPlayer, c.coins);
    EXPECT_EQ(coin->ActiveSelf(), c.coins == 0) << "an item not taken stays where it is";
    // A coin that was not taken is still inside the body, so it is destroyed and a frame is run
    // before the next case places its own.
    engine::Destroy(coin);
    Frames(1);
  }
}

TEST_F(HeroPickupsTest, TheBodyTakesItemsOnlyDuringPlay) {
  struct Case {
    StatusGame status;
    int coins;
  };
  const Case cases[] = {{StatusGame::play, 1},     {StatusGame::menu, 0}, {StatusGame::start, 0},
                        {StatusGame::flyScene, 0}, {StatusGame::over, 0}, {StatusGame::bonusEffect, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(StatusGameName(c.status)));
    Modules::coinPlayer = 0;
    Modules::statusGame = c.status;
    Handle<Object> coin = Item(TypeItems::coin, Pos() + Vector3{0, 1, 0});
    Touch();
    EXPECT_EQ(Modules::coinPlayer, c.coins);
    engine::Destroy(coin);
    Modules::statusGame = StatusGame::play;
    Frames(1);
  }
}

TEST_F(HeroPickupsTest, TakenItemsAreHiddenButTrampolinesAndTunnelMarkersStay) {
  // `allowHoverbike` is -1 when the item must leave that flag alone, and otherwise the value it
  // must have afterwards.
  struct Case {
    TypeItems kind;
    bool staysActive;
    int allowHoverbike;  // -1: not touched
  };
  // clang-format off
  const Case cases[] = {
      {TypeItems::key, false, -1},
      {TypeItems::mysteryBox, false, -1},
      {TypeItems::trampoline, true, -1},
      {TypeItems::startTunner, true, 0},
      {TypeItems::endTunner, true, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.kind)));
    Modules::RebornGame();
    // Starts at the opposite of what each marker sets: true before the tunnel's start, false
    // before its end. So a marker that did nothing would fail.
    Modules::allowUseHoverbike = c.kind == TypeItems::startTunner;
    const bool allowBefore = Modules::allowUseHoverbike;
    Handle<Object> item = Item(c.kind, Pos() + Vector3{0, 1, 0});
    Touch();
    EXPECT_EQ(item->ActiveSelf(), c.staysActive);
    if (c.allowHoverbike >= 0) {
      EXPECT_EQ(Modules::allowUseHoverbike, c.allowHoverbike == 1);
    } else {
      EXPECT_EQ(Modules::allowUseHoverbike, allowBefore);
    }
    engine::Destroy(item);
    // Ends the jump, so that the next case starts with the hero on the ground and not in flight.
    if (Modules::useJumper) hero->RemoveJumperItem(false);
    Frames(1);
  }
}

// The trampoline lies at x 4, away from the middle, so the snap to lane 1 shows that the trigger
// passes the item's own x on to the flight.
TEST_F(HeroPickupsTest, ATrampolineJumpsTheHeroFromWhereItLies) {
  Handle<Object> item = Item(TypeItems::trampoline, {4.0f, 1.0f, 0.3f});
  ASSERT_TRUE(item);
  ColliderObject().SetLocalScale({10, 2, 1});  // wide enough to touch it from the middle lane
  Touch();
  EXPECT_TRUE(Modules::useJumper);
  EXPECT_EQ(hero->numberLaneNew, 1) << "snapped to the trampoline's lane";
  EXPECT_GT(hero->maxHeightJump, 10.0f);
}

// The hero detaches the gate, lends the camera its point and takes both back after two seconds. If
// the gate stayed on its piece, the moving track would carry the view point away.
TEST_F(HeroPickupsTest, AGateTurnsTheCameraToItsPointForTwoSecondsThenGoesAway) {
  Handle<Object> cameraObject = engine::CreateObject("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->isMain = true;
  auto* camera = cameraObject->AddComponent<CameraController>();
  camera->SetObjectFollow(heroObject);
  Handle<Object> piece = engine::CreateObject("Piece");
  Handle<Object> gate = Item(TypeItems::nextGate, Pos() + Vector3{0, 1, 0});
  gate->SetParent(piece);
  Handle<Object> point = engine::CreateObject("GatePoint", gate);
  gate->GetComponentPtr<ItemInformation>()->pointFllow = point;

  Touch();
  EXPECT_EQ(camera->objectFollow, point);
  EXPECT_FLOAT_EQ(camera->timeFollow, 0.5f);
  EXPECT_EQ(hero->itemCamera, gate);
  EXPECT_TRUE(gate->Parent().IsNull()) << "the gate stays behind while its piece moves on";
  // Just past the two seconds. By then the gate is destroyed as well, since no piece is left to
  // recycle it.
  Seconds(2.1f);
  EXPECT_EQ(camera->objectFollow, heroObject);
  EXPECT_TRUE(gate.IsNull()) << "the detached gate is gone";
  EXPECT_TRUE(hero->itemCamera.IsNull());
}

TEST_F(HeroPickupsTest, ACrashDuringAGateViewGivesTheCameraBackAtOnce) {
  Handle<Object> cameraObject = engine::CreateObject("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->isMain = true;
  auto* camera = cameraObject->AddComponent<CameraController>();
  Handle<Object> gate = Item(TypeItems::nextGate, Pos() + Vector3{0, 1, 0});
  Handle<Object> point = engine::CreateObject("GatePoint", gate);
  gate->GetComponentPtr<ItemInformation>()->pointFllow = point;
  Touch();
  ASSERT_EQ(camera->objectFollow, point);
  // The crash ends the view itself: no time is run before the checks. This test did not set the
  // camera on the hero first, so the crash also has to supply the hero as the target.
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(camera->objectFollow, heroObject);
  EXPECT_TRUE(gate.IsNull());
}

TEST_F(HeroPickupsTest, ASecondGateDuringTheViewRemovesTheFirstAndGetsItsFullTwoSeconds) {
  Handle<Object> cameraObject = engine::CreateObject("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->isMain = true;
  auto* camera = cameraObject->AddComponent<CameraController>();
  Handle<Object> first = Item(TypeItems::nextGate, Pos() + Vector3{0, 1, 0});
  first->GetComponentPtr<ItemInformation>()->pointFllow = engine::CreateObject("PointA", first);
  Touch();
  // Moved behind the hero so that the body does not touch it again; the track would do this in a
  // real run.
  first->SetPosition({0, 1, -30});  // passed
  Seconds(1.5f);
  Handle<Object> second = Item(TypeItems::nextGate, Pos() + Vector3{0, 1, 0});
  Handle<Object> point = engine::CreateObject("PointB", second);
  second->GetComponentPtr<ItemInformation>()->pointFllow = point;
  Touch();
  EXPECT_TRUE(first.IsNull()) << "the first gate does not stay in the air";
  // Now 2.5 seconds have passed since the first gate but 1 since the second. A return still
  // pending from the first would have fired at 2 and taken the camera away.
  Seconds(1.0f);
  EXPECT_EQ(camera->objectFollow, point) << "the first gate's return does not cut the second view short";
  // Brings the second view to 2.2 seconds, past its own end.
  Seconds(1.2f);
  EXPECT_EQ(camera->objectFollow, heroObject);
  EXPECT_TRUE(second.IsNull());
}

// ---- The hoverboard from the inventory -------------------------------------------------------------

TEST_F(HeroPickupsTest, TheDoubleTapIsRefusedWhenNoBoardMayBeRidden) {
  struct Case {
    const char* name;
    void (*prepare)(HeroController&);
  };
  // Each row spoils one condition for riding a board. The flight rows start a real flight, while
  // the bonus road and the board in use are set as bare flags.
  const Case cases[] = {
      {"no boards", [](HeroController&) { Modules::totalSkis = 0; }},
      {"jetpack", [](HeroController& h) { h.RunFunctionItem(TypeItems::jetpack, 0, false); }},
      {"hoverbike", [](HeroController& h) { h.RunFunctionItem(TypeItems::hoverbike, 0, false); }},
      {"trampoline", [](HeroController& h) { h.RunFunctionItem(TypeItems::trampoline, 0, false); }},
      {"bonus road", [](HeroController&) { Modules::useBonus = true; }},
      {"board in use", [](HeroController&) { Modules::useSkis = true; }},
      {"run over", [](HeroController&) { Modules::statusGame = StatusGame::over; }},
      {"tutorial, swipe step", [](HeroController&) { Modules::gameGuide = "YES", Modules::stepGuide = 3; }},
      {"tutorial, first step", [](HeroController&) { Modules::gameGuide = "YES", Modules::stepGuide = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::RebornGame();
    Modules::gameGuide = "NO";
    Modules::totalSkis = 3;
    c.prepare(*hero);
    // Read after `prepare`, which may itself set the boards to 0 or the flag to true. A refusal
    // has to leave both as they were.
    const int32_t boards = Modules::totalSkis;
    const bool boardBefore = Modules::useSkis;
    hero->UseSkis();
    EXPECT_EQ(Modules::totalSkis, boards);
    EXPECT_EQ(Modules::useSkis, boardBefore);
    // Holds for the board in use too, because that case sets the flag without hanging a model.
    EXPECT_EQ(Worn("Skis"), 0);
    // The flight rows leave their models on the bone, so they are taken off before the next case.
    for (const char* m : {"Rocket", "Cable"}) Modules::RemoveModelUseItem(heroObject, m);
  }
}

// One board is used up and saved, 3 to 2, when the ride begins and not when it ends.
TEST_F(HeroPickupsTest, TheDoubleTapRidesOneBoardFromTheInventory) {
  Modules::totalSkis = 3;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::totalSkis, 2);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "2");
  EXPECT_EQ(Worn("Skis"), 1);
  // The hero keeps a handle to the worn board, and it must be the very object hanging on the bone.
  EXPECT_EQ(hero->skisNow, bone->FindChild("Skis"));
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  EXPECT_EQ(Playing(), "callSkis");
  hero->RemoveSkisItem(true);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Worn("Skis"), 0);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

// At step 4 the tap rides the board and moves the guide to step 5. With no head start owned there
// is nothing left to teach and the tutorial ends; with two it goes on to point at the hoverbike.
TEST_F(HeroPickupsTest, AtTheBoardStepOfTheTutorialTheDoubleTapMovesTheGuideOn) {
  struct Case {
    int32_t headStarts;
    const char* guideAfter;
    bool allowHoverbike;
    bool iconShown;
    // A text list with one entry per language. The test sets language 0, so front() is the line
    // expected on the guide.
    const std::vector<std::string>* text;
  };
  const Case cases[] = {
      {0, "NO", false, false, &AllLanguages::playBeginMove},
      {2, "YES", true, true, &AllLanguages::playUseHoverbike},
  };
  Handle<Object> guide = engine::CreateObject("PanelGameGuide");
  auto* text = engine::CreateObject("TextGuide", guide)->AddComponent<engine::Text>();
  auto* icon = engine::CreateObject("IconItemBuy", guide)->AddComponent<engine::Image>();
  Modules::panelGameGuide = guide;
  Modules::indexLanguage = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headStarts);
    Modules::RebornGame();
    // The case without head starts hides the guide and changes the step, flag and text, so all of
    // them are set back for the next one.
    guide->SetActive(true);
    icon->SetEnabled(false);
    text->SetText("");
    Modules::allowUseHoverbike = false;
    Modules::gameGuide = "YES";
    Modules::stepGuide = 4;
    Modules::totalHeadStart = c.headStarts;
    Modules::totalSkis = 1;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(Modules::gameGuide, c.guideAfter);
    EXPECT_TRUE(Modules::useSkis) << "the board is ridden at its step";
    EXPECT_EQ(Modules::allowUseHoverbike, c.allowHoverbike);
    EXPECT_EQ(icon->Enabled(), c.iconShown);
    EXPECT_EQ(text->GetText(), c.text->front());
    // Just over the one second after which the panel goes. With head starts left it must still be
    // there.
    Seconds(1.1f);
    EXPECT_EQ(guide->ActiveSelf(), c.headStarts > 0) << "the guide goes a second after the tutorial ends";
    if (c.headStarts == 0) {
      EXPECT_EQ(SaveLoadData::LoadData("SaveGameGuide", true), "NO");
    }
    hero->RemoveSkisItem(false);
  }
}

TEST_F(HeroPickupsTest, TheBoardOnTheBackShowsWhileBoardsAreOwnedAndNoneIsRidden) {
  Handle<Object> back = engine::CreateObject("BackBoard", heroObject);
  auto* check = heroObject->AddComponent<CheckUseSkis>();
  check->boneControllSkis = bone;
  check->meshShowSkis = back;
  struct Case {
    int32_t boards;
    bool riding;
    bool shown;
  };
  const Case cases[] = {{2, false, true}, {0, false, false}, {1, true, false}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.boards) + (c.riding ? " riding" : ""));
    Modules::RebornGame();
    // Riding uses up a board, so one more is given first. In the riding case 2 become 1: a board
    // is still owned, yet the one on the back must be hidden.
    Modules::totalSkis = c.boards + (c.riding ? 1 : 0);
    if (c.riding) hero->UseSkis();
    // The back board is switched by a component of its own, so it needs frames to notice the new
    // state.
    Frames(2);
    EXPECT_EQ(back->ActiveSelf(), c.shown);
    if (c.riding) hero->RemoveSkisItem(false);
    Frames(1);
  }
}

// ---- With the timer panels ------------------------------------------------------------------------

class HeroPanelsTest : public HeroPickupsTest {
 protected:
  // Adds the timer panels to the hero fixture. The hero has to exist first, and the frame hook has
  // to be in place for the panels to run with the frames.
  void SetUp() override {
    HeroPickupsTest::SetUp();
    engine::Ui::InstallFrameHook();
    vxtest::BuildPanelColumn(/*animated=*/false);
  }
  // Counts the live panels of one kind in the column. Dead children and children without the panel
  // component are passed over.
  static int PanelsOf(TypeItems kind) {
    int n = 0;
    for (Object* c : Modules::containMesItems->ChildrenView()) {
      auto* p = c->IsAlive() ? c->GetComponentPtr<PanelShowUseItem>() : nullptr;
      if (p && p->codeItemNow == kind) ++n;
    }
    return n;
  }
};

TEST_F(HeroPanelsTest, RemoveProgressClosesThePanelsOfOneKindAndTheirCloseEndsThePowerUp) {
  hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);
  hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  Frames(1);
  ASSERT_EQ(PanelsOf(TypeItems::sneaker), 1);
  HeroController::RemoveProgress(TypeItems::sneaker);
  // Gives the panel time to close. The power-up ends through that closing, so its flag and its
  // shoes are not checked before.
  Seconds(1.0f);
  EXPECT_EQ(PanelsOf(TypeItems::sneaker), 0);
  EXPECT_FALSE(Modules::usePower);
  EXPECT_EQ(Worn("ShoeLeft"), 0);
  EXPECT_EQ(PanelsOf(TypeItems::magnet), 1) << "another kind's panel runs on";
  EXPECT_TRUE(Modules::useMagnet);
}

TEST_F(HeroPanelsTest, ANewFlightClosesTheOtherFlightsPanel) {
  struct Case {
    TypeItems first, second, closed, open;
  };
  const Case cases[] = {
      {TypeItems::hoverbike, TypeItems::jetpack, TypeItems::hoverbike, TypeItems::jetpack},
      {TypeItems::jetpack, TypeItems::hoverbike, TypeItems::jetpack, TypeItems::hoverbike},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TypeItemsName(c.first)) + " then " + std::string(TypeItemsName(c.second)));
    // Both flights are started with a frame between them, so the first one's panel is already open
    // when the second has to close it.
    hero->RunFunctionItem(c.first, 0.0f, false);
    Frames(1);
    hero->RunFunctionItem(c.second, 0.0f, false);
    Seconds(1.0f);
    EXPECT_EQ(PanelsOf(c.closed), 0);
    EXPECT_EQ(PanelsOf(c.open), 1);
    // Closes the remaining panel as well, so that the next case starts with an empty column.
    HeroController::RemoveProgress(c.open);
    Seconds(1.0f);
  }
}

TEST_F(HeroPanelsTest, TheBoardTakingACrashEndsTheRideThroughItsPanel) {
  Modules::totalSkis = 2;
  hero->UseSkis();
  Frames(1);
  ASSERT_EQ(PanelsOf(TypeItems::hoverboard), 1);
  // The crash itself removes nothing that is checked here: the board, its flag and its panel are
  // looked at once the panel has had a second to close.
  hero->RebornSkis();
  Seconds(1.0f);
  EXPECT_EQ(PanelsOf(TypeItems::hoverboard), 0);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Worn("Skis"), 0);
}

// ---- The revive --------------------------------------------------------------------------------

TEST_F(HeroPickupsTest, ResetItemUseTakesTheModelsOffAndGivesTheMultiplierBack) {
  Modules::xPointPlayer = 3;
  Modules::totalSkis = 1;
  hero->UseSkis();
  for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack}) {
    hero->RunFunctionItem(kind, 0.0f, false);
  }
  // An extra model that none of the pickups above hangs there. The bone must end up empty, so the
  // reset has to remove this one too.
  engine::CreateObject("Parasol", bone);
  // Confirms the doubling from 3 to 6, without which the later return to 3 would prove nothing.
  ASSERT_EQ(Modules::xPointPlayer, 6);
  hero->ResetItemUse();
  EXPECT_EQ(bone->ChildCount(), 0) << "no power-up model is left on the hero";
  EXPECT_EQ(Modules::xPointPlayer, 3);
  EXPECT_EQ(xPointLabel->GetText(), "x3");
  // Longer than the label's 0.4 second wait used above, so a label change still pending from the
  // doubling would have shown "x6" by now.
  Seconds(0.5f);
  EXPECT_EQ(xPointLabel->GetText(), "x3") << "the pending label of the doubling does not come back";
}

TEST_F(HeroPickupsTest, AReviveDropsTheWornPowerUpsAndTheDoubling) {
  Modules::xPointPlayer = 2;
  Modules::totalKey = 5;
  hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
  hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  // The revive is tried from the end of a run, and the status must be back at play afterwards.
  Modules::statusGame = StatusGame::over;
  ASSERT_TRUE(Modules::HandleReborn());
  // The multiplier went from 2 to 4 with the pickup, so the revive has to end the doubling and not
  // merely clear the flag.
  EXPECT_EQ(Modules::xPointPlayer, 2);
  EXPECT_EQ(Worn("Magnet"), 0);
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
