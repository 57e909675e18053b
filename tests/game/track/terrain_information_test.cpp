// A track piece: which of its objects it collects as displays and alternatives, and how a reset
// puts them back — at once, or ten steps a frame with the phase change and the finish counted as
// steps, always hiding every alternative before the first display starts.
#include <gtest/gtest.h>

#include "track_fixture.h"

namespace tracktest {
namespace {

class TerrainInformationTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    Modules::statusGame = StatusGame::play;  // obstacles and items stand wherever they are
  }

  struct Piece {
    Handle<Object> root;
    TerrainInformation* info = nullptr;
    std::vector<Handle<Object>> insteads;
    std::vector<Handle<Object>> displays;  // obstacles, in list order
  };

  // A live piece with `insteads` plain alternatives and `displays` obstacles, each at its own
  // authored place; empty coin containers, as content always gives them.
  static Piece MakePiece(int insteads, int displays) {
    Piece p;
    p.root = engine::CreateObject("Piece");
    p.info = p.root->AddComponent<TerrainInformation>();
    p.info->containInsteads = engine::CreateObject("Insteads", p.root);
    p.info->containDisplays = engine::CreateObject("Displays", p.root);
    p.info->coinDisplays = engine::CreateObject("CoinDisplays", p.root);
    p.info->coinInsteads = engine::CreateObject("CoinInsteads", p.root);
    for (int i = 0; i < insteads; ++i) {
      Handle<Object> o = engine::CreateObject("I" + std::to_string(i), p.info->containInsteads);
      o->SetLocalPosition({1, 0, static_cast<float>(i)});
      p.insteads.push_back(o);
    }
    for (int i = 0; i < displays; ++i) {
      Handle<Object> o = engine::CreateObject("D" + std::to_string(i), p.info->containDisplays);
      o->AddComponent<BarrierController>();
      o->SetLocalPosition({-1, 0, static_cast<float>(i)});
      p.displays.push_back(o);
    }
    p.info->GetStart();
    return p;
  }

  static int HiddenCount(const std::vector<Handle<Object>>& list) {
    int n = 0;
    for (Handle<Object> o : list) n += o->ActiveSelf() ? 0 : 1;
    return n;
  }
  static int StartedCount(const std::vector<Handle<Object>>& list) {
    int n = 0;
    for (Handle<Object> o : list) n += o->GetComponentPtr<BarrierController>()->startNow ? 1 : 0;
    return n;
  }
  // Everything as a run leaves it: alternatives shown, obstacles stopped and moved.
  static void Disturb(Piece& p) {
    for (Handle<Object> o : p.insteads) o->SetActive(true);
    for (Handle<Object> o : p.displays) {
      o->GetComponentPtr<BarrierController>()->startNow = false;
      o->SetLocalPosition(o->LocalPosition() + engine::Vector3(0, 3, 0));
    }
  }
};

TEST_F(TerrainInformationTest, CollectsCoinsAndListedObjectsWithoutTheTwoContainers) {
  Handle<Object> root = engine::CreateObject("Piece");
  auto* info = root->AddComponent<TerrainInformation>();
  info->coinDisplays = engine::CreateObject("CoinDisplays", root);
  info->coinInsteads = engine::CreateObject("CoinInsteads", root);
  std::vector<Handle<Object>> expected;
  for (int g = 0; g < 2; ++g) {
    Handle<Object> group = engine::CreateObject("G" + std::to_string(g), info->coinDisplays);
    for (int c = 0; c < 2; ++c) {
      Handle<Object> coin = engine::CreateObject("C", group);
      coin->AddComponent<ItemInformation>();
      coin->SetLocalPosition({static_cast<float>(g), 0, static_cast<float>(c)});
      expected.push_back(coin);
    }
  }
  Handle<Object> altGroup = engine::CreateObject("AltGroup", info->coinInsteads);
  Handle<Object> alt = engine::CreateObject("Alt", altGroup);
  alt->SetLocalPosition({4, 5, 6});
  // An obstacle with parts counts once; a plain holder gives its children.
  Handle<Object> train = engine::CreateObject("Train", root);
  train->AddComponent<BarrierController>();
  engine::CreateObject("Wagon", train);
  engine::CreateObject("Wagon", train);
  Handle<Object> holder = engine::CreateObject("Holder", root);
  for (int i = 0; i < 3; ++i) {
    Handle<Object> item = engine::CreateObject("Item", holder);
    item->AddComponent<ItemInformation>();
    item->SetLocalPosition({0, static_cast<float>(i), 9});
  }
  info->listObjectChilds = {train, holder};
  expected.push_back(train);
  for (Handle<Object> c : holder->Children()) expected.push_back(c);

  info->GetStart();

  EXPECT_EQ(info->listDisplays, expected);
  ASSERT_EQ(info->listOriginPointDisplays.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(info->listOriginPointDisplays[i], expected[i]->LocalPosition());
  EXPECT_EQ(info->listInsteads, std::vector<Handle<Object>>{alt});
  EXPECT_EQ(info->listOriginPointInsteads, std::vector<engine::Vector3>{engine::Vector3(4, 5, 6)});
}

TEST_F(TerrainInformationTest, ContainersComeBeforeCoinsInBothLists) {
  Piece p = MakePiece(2, 2);
  Handle<Object> group = engine::CreateObject("G", p.info->coinDisplays);
  Handle<Object> coin = engine::CreateObject("Coin", group);
  Handle<Object> altGroup = engine::CreateObject("AG", p.info->coinInsteads);
  Handle<Object> alt = engine::CreateObject("Alt", altGroup);
  p.info->GetStart();
  EXPECT_EQ(p.info->listDisplays, (std::vector<Handle<Object>>{p.displays[0], p.displays[1], coin}));
  EXPECT_EQ(p.info->listInsteads, (std::vector<Handle<Object>>{p.insteads[0], p.insteads[1], alt}));
}

// Steps: every alternative, the phase change, every display, the finish; ten a frame.
TEST_F(TerrainInformationTest, SpreadResetTakesTenStepsAFramePhaseChangeAndFinishIncluded) {
  struct Row {
    int insteads, displays, frames;
  };
  // clang-format off
  const Row rows[] = {
      {0, 0, 1},    // phase change + finish
      {8, 0, 1},    // 8 + 2 = 10
      {9, 0, 2},    // the finish spills into a second frame
      {10, 0, 2},
      {0, 8, 1},
      {25, 12, 4},  // 10, 10, 5 + change + 4, 8 + finish
      {3, 17, 3},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.insteads << " insteads, " << r.displays << " displays");
    Piece p = MakePiece(r.insteads, r.displays);
    Frames(1);
    Disturb(p);
    p.info->Restart(true);
    int frames = 0;
    while (p.info->startReset && frames < 20) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, r.frames);
    EXPECT_EQ(HiddenCount(p.insteads), r.insteads);
    EXPECT_EQ(StartedCount(p.displays), r.displays);
    EXPECT_EQ(p.info->runReset, 0);
    EXPECT_EQ(p.info->typeReset, 0);
    engine::Destroy(p.root);
  }
}

TEST_F(TerrainInformationTest, SpreadResetOfTwentyFiveAndTwelveFrameByFrame) {
  Piece p = MakePiece(25, 12);
  Frames(1);
  Disturb(p);
  p.info->Restart(true);
  EXPECT_EQ(HiddenCount(p.insteads), 0) << "nothing happens until the piece's next frame";
  struct Expect {
    int hidden, started;
    bool running;
  };
  const Expect after[] = {{10, 0, true}, {20, 0, true}, {25, 4, true}, {25, 12, false}};
  for (int f = 0; f < 4; ++f) {
    Frames(1);
    EXPECT_EQ(HiddenCount(p.insteads), after[f].hidden) << "frame " << f + 1;
    EXPECT_EQ(StartedCount(p.displays), after[f].started) << "frame " << f + 1;
    EXPECT_EQ(p.info->startReset, after[f].running) << "frame " << f + 1;
  }
  // Restored in place, in both lists.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(p.displays[i]->LocalPosition(), engine::Vector3(-1, 0, static_cast<float>(i)));
}

TEST_F(TerrainInformationTest, AnInactivePieceHoldsItsSpreadResetUntilShownAgain) {
  Piece p = MakePiece(15, 0);
  Frames(1);
  Disturb(p);
  p.info->Restart(true);
  Frames(1);
  p.root->SetActive(false);
  Frames(3);
  EXPECT_EQ(p.info->runReset, 10);
  p.root->SetActive(true);
  Frames(1);
  EXPECT_EQ(HiddenCount(p.insteads), 15);
}

TEST_F(TerrainInformationTest, RestartDuringASpreadResetStartsItOver) {
  Piece p = MakePiece(25, 0);
  Frames(1);
  p.info->Restart(true);
  Frames(2);
  ASSERT_EQ(HiddenCount(p.insteads), 20);
  Disturb(p);
  p.info->Restart(true);
  Frames(1);
  EXPECT_EQ(HiddenCount(p.insteads), 10) << "from the first alternative again";
  EXPECT_FALSE(p.insteads[9]->ActiveSelf()) << "in list order";
  EXPECT_TRUE(p.insteads[10]->ActiveSelf()) << "in list order";
}

// A display that shows its alternative when it starts keeps it showing: every alternative was
// hidden before the first display started.
TEST_F(TerrainInformationTest, AnAlternativeShownByItsDisplayIsNotUndone) {
  for (bool handleSafe : {false, true}) {
    SCOPED_TRACE(handleSafe ? "spread" : "at once");
    Piece p = MakePiece(12, 3);
    auto* barrier = p.displays[2]->GetComponentPtr<BarrierController>();
    barrier->percentShow = 0;  // never stands: its alternative shows instead
    barrier->objectOther = p.insteads[11];
    Frames(1);
    Disturb(p);
    p.info->Restart(handleSafe);
    Frames(5);
    EXPECT_FALSE(p.info->startReset);
    EXPECT_TRUE(p.insteads[11]->ActiveSelf());
    EXPECT_FALSE(p.displays[2]->ActiveSelf());
    EXPECT_EQ(HiddenCount(p.insteads), 11);
    engine::Destroy(p.root);
  }
}

// A reset at once over a spread one still under way ends the spread one: otherwise its later
// frames would show again what the run has since taken away.
TEST_F(TerrainInformationTest, AResetAtOnceEndsASpreadResetUnderWay) {
  Piece p = MakePiece(15, 2);
  Frames(1);
  p.info->Restart(true);
  Frames(1);
  p.info->Restart(false);
  EXPECT_FALSE(p.info->startReset);
  p.displays[1]->SetActive(false);  // cleared away by the hoverboard
  Frames(3);
  EXPECT_FALSE(p.displays[1]->ActiveSelf());
}

TEST_F(TerrainInformationTest, ACollectedCoinComesBackAtItsPlace) {
  Handle<Object> root = engine::CreateObject("Piece");
  auto* info = root->AddComponent<TerrainInformation>();
  info->coinDisplays = engine::CreateObject("CoinDisplays", root);
  info->coinInsteads = engine::CreateObject("CoinInsteads", root);
  Handle<Object> group = engine::CreateObject("Row", info->coinDisplays);
  Handle<Object> coin = engine::CreateObject("Coin", group);
  coin->AddComponent<ItemInformation>();
  coin->SetLocalPosition({0, 1, 4});
  info->GetStart();
  Frames(1);
  // The magnet pulled it and the hero took it.
  coin->SetLocalPosition({2, 3, -8});
  coin->SetActive(false);
  coin->GetComponentPtr<ItemInformation>()->startNow = false;

  info->Restart(false);
  EXPECT_TRUE(coin->ActiveSelf());
  EXPECT_EQ(coin->LocalPosition(), engine::Vector3(0, 1, 4));
  EXPECT_TRUE(coin->GetComponentPtr<ItemInformation>()->startNow);
}

TEST_F(TerrainInformationTest, TwoSidedSceneryFollowsTheEffectsLevelAtEveryReset) {
  struct Row {
    int reducedEffect;
    bool handleSafe;
    bool shown;
  };
  const Row rows[] = {{0, false, true}, {1, false, true}, {2, false, false},
                      {0, true, true},  {1, true, true},  {2, true, false}};
  Piece p = MakePiece(0, 0);
  p.info->objectTwoSide = engine::CreateObject("TwoSide", p.root);
  for (const Row& r : rows) {
    Modules::reducedEffect = r.reducedEffect;
    p.info->objectTwoSide->SetActive(!r.shown);
    p.info->Restart(r.handleSafe);
    EXPECT_EQ(p.info->objectTwoSide->ActiveSelf(), r.shown)
        << "level " << r.reducedEffect << (r.handleSafe ? " spread" : " at once");
  }
}

}  // namespace
}  // namespace tracktest
