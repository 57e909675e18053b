// The in-run buy buttons are lent by the page's pool: every run shows the same copies, each with
// its own code, the count of its run and its lock, and the reset and the re-creation give them
// back rather than leave them (or a second set) in the column.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/button_item_buy.h"
#include "page_fixture.h"

namespace pagetest {
namespace {

class BuyButtonPool : public PageTest {
 protected:
  std::set<uint64_t> Shown() const {
    std::set<uint64_t> out;
    for (Object* b : buyButtons->ChildrenView()) out.insert(b->InstanceId());
    return out;
  }
  Object* Button(const std::string& code) const {
    for (Object* b : buyButtons->ChildrenView()) {
      if (b->GetComponentPtr<ButtonItemBuy>()->codeItem == code) return b;
    }
    return nullptr;
  }
  static std::string Number(Object* b) { return b->FindChild("Number")->GetComponentPtr<engine::Text>()->GetText(); }
};

TEST_F(BuyButtonPool, EveryRunShowsTheSameCopiesWithItsOwnCounts) {
  BuildPage();
  std::set<uint64_t> first;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    Modules::totalHeadStart = 2 + run;
    Modules::totalScoreBooster = 1;
    ASSERT_TRUE(StartRun());
    ASSERT_EQ(buyButtons->ChildCount(), 2);
    Object* headStart = Button("headStart");
    Object* booster = Button("scoreBooster");
    ASSERT_NE(headStart, nullptr);
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(Number(headStart), std::to_string(2 + run));
    EXPECT_EQ(Number(booster), "1");
    EXPECT_FLOAT_EQ(booster->LocalPosition().y, 120.0f);
    EXPECT_TRUE(headStart->FindChild("IconLock")->GetComponentPtr<engine::Image>()->Enabled()) << "locked again";
    EXPECT_FALSE(headStart->GetComponentPtr<engine::Animator>() &&
                 headStart->GetComponentPtr<engine::Animator>()->IsTriggerSet("TriClose"))
        << "a button that closed last run opens as new";
    if (run == 0) {
      first = Shown();
    } else {
      EXPECT_EQ(Shown(), first) << "the same two copies";
    }
    // The last booster used closes its button before the run ends.
    if (auto* animator = booster->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriClose");
    page->ResetGame();
    EXPECT_EQ(buyButtons->ChildCount(), 0) << "the reset gives them back";
  }
}

TEST_F(BuyButtonPool, RecreatingGivesTheOldButtonsBackBeforeShowingTheNew) {
  BuildPage();
  Modules::totalHeadStart = 1;
  Modules::totalScoreBooster = 1;
  ASSERT_TRUE(StartRun());
  const std::set<uint64_t> before = Shown();
  for (int i = 0; i < 3; ++i) page->ReCreateButtonItemBuys();
  EXPECT_EQ(buyButtons->ChildCount(), 2) << "never a second set";
  EXPECT_EQ(Shown(), before);
  Modules::totalScoreBooster = 0;
  page->ReCreateButtonItemBuys();
  ASSERT_EQ(buyButtons->ChildCount(), 1);
  EXPECT_NE(Button("headStart"), nullptr);
}

}  // namespace
}  // namespace pagetest
