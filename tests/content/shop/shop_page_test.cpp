// The shop page as the scene builds it: the rows buy and refuse as the player sees it (labels,
// notes, the one-second red message), the tabs switch, item rows open one at a time, the list
// scrolls with a finger and with the mouse wheel and stays in its bounds, and the back key leaves.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/shop_page.h"
#include "content/scenes/views_fixture.h"
#include "content/ui/shop_view.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/page_achievement.h"
#include "game/progression/button_down_item.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/progression/page_shop_items.h"
#include "game/progression/upgrades_controller.h"
#include "game/ui/language_text.h"

namespace {

using engine::Handle;
using engine::Object;

class ShopPage : public vxviews::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    Modules::totalCoin = 5000;
    Modules::totalKey = 7;
    Modules::totalSkis = 5;
    Modules::totalHeadStart = 3;
    root_ = content::BuildShopPage(0);
    Modules::containShopItem = root_;
    mainGame_ = engine::CreateObject("ContainMainGame");
    Modules::containMainGame = mainGame_;
    mainGame_->SetActive(false);
    root_->SetActive(true);
    Page().CallStart();
    Frames(2);
  }

  PageShopItems& Page() { return *root_->FindChild("MainCamera")->GetComponentPtr<PageShopItems>(); }
  static Object& Named(const char* name) {
    Handle<Object> o = engine::World::Get().Find(name);
    EXPECT_FALSE(o.IsNull()) << name;
    return *o.Get();
  }
  static void Press(const char* name) {
    Object& o = Named(name);
    ASSERT_TRUE(o.ActiveInHierarchy()) << name << " is not shown";
    o.GetComponentPtr<engine::Button>()->Click();
  }
  static std::string TextOf(Handle<engine::Text> t) { return t.Get() ? t->GetText() : "<none>"; }
  static const std::string& TextAt(Object& parent, const char* child) {
    return parent.FindChild(child)->GetComponentPtr<engine::Text>()->GetText();
  }
  static std::string Cost(const char* button) { return TextAt(Named(button), "TextCost"); }
  static Object& Row(const char* row) { return Named(row); }

  Handle<Object> root_, mainGame_;
};

TEST_F(ShopPage, OpensWithTheTotalsAndTheCountsOfEveryItem) {
  EXPECT_EQ(TextOf(Page().textCoin), "5000");
  EXPECT_EQ(TextOf(Page().textKey), "7");
  const std::string total = lang::Entry(AllLanguages::shopTotal);
  EXPECT_EQ(TextAt(*Row("RowHoverboard").FindChild("AllElements"), "TextNote"), total + " 5");
  EXPECT_EQ(TextAt(*Row("RowHeadStart").FindChild("AllElements"), "TextNote"), total + " 3");
  EXPECT_EQ(TextAt(*Row("RowChestBox").FindChild("AllElements"), "TextNote"), lang::Entry(AllLanguages::shopUseRight));
  EXPECT_EQ(Cost("ButtonBuyHoverboard"), std::to_string(content::kShopItemPrices[0]));
}

TEST_F(ShopPage, AnUpgradeBoughtMovesItsRowOnAndTooFewCoinsShowsRedForASecond) {
  Press("ButtonUpgrades");
  Frames(2);
  EXPECT_EQ(Cost("ButtonUpgradeMagnet"), "500");
  Press("ButtonUpgradeMagnet");
  EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
  EXPECT_EQ(TextOf(Page().textCoin), "4500");
  EXPECT_EQ(Cost("ButtonUpgradeMagnet"), "1000");
  Object& row = Row("RowMagnet");
  const auto* fill = row.FindChild("Progress")->FindChild("Fill")->GetComponentPtr<engine::Image>();
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.1f);

  Modules::totalCoin = 900;
  Press("ButtonUpgradeMagnet");
  EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
  EXPECT_EQ(Modules::totalCoin, 900);
  Object& note = *row.FindChild("TextNote");
  EXPECT_TRUE(note.ActiveSelf());
  EXPECT_FALSE(row.FindChild("Progress")->ActiveSelf());
  EXPECT_EQ(note.GetComponentPtr<engine::Text>()->GetText(), lang::Entry(AllLanguages::shopNotEnough));
  EXPECT_GT(note.GetComponentPtr<engine::Text>()->GetColor().r, 0.8f);
  Seconds(0.9);
  EXPECT_TRUE(note.ActiveSelf()) << "shown for a second";
  Seconds(0.2);
  EXPECT_FALSE(note.ActiveSelf());
  EXPECT_TRUE(row.FindChild("Progress")->ActiveSelf());

  Modules::levelUpgradeMagnet = 10;
  Modules::totalCoin = 300000;
  Row("RowMagnet").GetComponentPtr<UpgradesController>()->LoadDataNow();
  EXPECT_EQ(Cost("ButtonUpgradeMagnet"), "256000");
  Press("ButtonUpgradeMagnet");
  EXPECT_EQ(note.GetComponentPtr<engine::Text>()->GetText(), lang::Entry(AllLanguages::shopMaxLevel));
  EXPECT_EQ(Modules::totalCoin, 300000);
}

TEST_F(ShopPage, AFullCounterShowsItsLimitAndTheNoteComesBackWithTheCount) {
  Modules::totalHeadStart = 10;
  Press("ButtonBuyHeadStart");
  Object& elements = *Row("RowHeadStart").FindChild("AllElements");
  EXPECT_EQ(TextAt(elements, "TextNote"), lang::Entry(AllLanguages::shopMaxNumber));
  EXPECT_EQ(Modules::totalCoin, 5000);
  Seconds(1.1);
  EXPECT_EQ(TextAt(elements, "TextNote"), lang::Entry(AllLanguages::shopTotal) + " 10");

  Press("ButtonBuyHoverboard");
  EXPECT_EQ(Modules::totalSkis, 6);
  EXPECT_EQ(TextAt(*Row("RowHoverboard").FindChild("AllElements"), "TextNote"),
            lang::Entry(AllLanguages::shopTotal) + " 6");
  EXPECT_EQ(TextOf(Page().textCoin), std::to_string(5000 - content::kShopItemPrices[0]));
}

TEST_F(ShopPage, TheTabsShowOnePanelAtATime) {
  EXPECT_TRUE(Page().panelBuyItem->ActiveSelf());
  EXPECT_FALSE(Page().panelUpgrades->ActiveSelf());
  Press("ButtonUpgrades");
  EXPECT_FALSE(Page().panelBuyItem->ActiveSelf());
  EXPECT_TRUE(Page().panelUpgrades->ActiveSelf());
  Press("ButtonBuyItem");
  EXPECT_TRUE(Page().panelBuyItem->ActiveSelf());
  EXPECT_FALSE(Page().panelUpgrades->ActiveSelf());
}

TEST_F(ShopPage, OpeningOneItemRowClosesTheOther) {
  auto height = [](const char* row) { return Row(row).GetComponentPtr<engine::RectTransform>()->sizeDelta.y; };
  auto down = [](const char* row) {
    return Row(row).FindChild("AllElements")->FindChild("ButDown")->GetComponentPtr<ButtonDownItem>();
  };
  down("RowHoverboard")->ButtonClick();
  Steps(5);
  EXPECT_FLOAT_EQ(height("RowHoverboard"), 120) << "half way after half the steps";
  Steps(5);
  EXPECT_FLOAT_EQ(height("RowHoverboard"), 160);
  EXPECT_TRUE(down("RowHoverboard")->statusOpen);
  EXPECT_TRUE(Row("RowHoverboard").FindChild("Detail")->ActiveSelf());

  down("RowHeadStart")->ButtonClick();
  Steps(10);
  EXPECT_FLOAT_EQ(height("RowHeadStart"), 160);
  EXPECT_FLOAT_EQ(height("RowHoverboard"), 80);
  EXPECT_FALSE(down("RowHoverboard")->statusOpen);
  EXPECT_FALSE(Row("RowHoverboard").FindChild("Detail")->ActiveSelf());

  down("RowHeadStart")->ButtonClick();
  Steps(10);
  EXPECT_FLOAT_EQ(height("RowHeadStart"), 80);
}

TEST_F(ShopPage, RowsOpeningTogetherGiveTheListItsSpringBack) {
  auto down = [](const char* row) {
    return Row(row).FindChild("AllElements")->FindChild("ButDown")->GetComponentPtr<ButtonDownItem>();
  };
  const engine::ScrollList* list = Page().panelBuyItem->FindChild("ScrollList")->GetComponentPtr<engine::ScrollList>();
  const float elasticity = list->elasticity, deceleration = list->decelerationRate;
  down("RowHoverboard")->ButtonClick();
  Steps(3);
  EXPECT_EQ(list->elasticity, 0) << "no spring while a row grows";
  down("RowHeadStart")->ButtonClick();
  Steps(20);
  EXPECT_FLOAT_EQ(list->elasticity, elasticity);
  EXPECT_FLOAT_EQ(list->decelerationRate, deceleration);
}

TEST_F(ShopPage, TheUpgradeListScrollsByWheelAndFingerInsideItsBounds) {
  Press("ButtonUpgrades");
  Frames(2);
  Object& viewport = *Page().panelUpgrades->FindChild("ScrollList");
  auto* list = viewport.GetComponentPtr<engine::ScrollList>();
  const engine::ui::Frame f = engine::ui::FrameOf(viewport);
  const engine::Vector2 centre = f.toScreen.Apply({(f.rect.xMin + f.rect.xMax) / 2, (f.rect.yMin + f.rect.yMax) / 2});
  const float start = list->ContentPosition().y;

  // The wheel turned towards the user shows what is below: the content moves up.
  ASSERT_TRUE(engine::Ui::Wheel(centre.x, centre.y, -1));
  EXPECT_NEAR(list->ContentPosition().y, start + list->wheelStep, 0.01f);
  // Far past the end it stops at the last row; back up past the top it stops at the first.
  engine::Ui::Wheel(centre.x, centre.y, -50);
  const float end = list->ContentPosition().y;
  EXPECT_GT(end, start + list->wheelStep);
  EXPECT_LT(end, start + 400) << "six rows overflow the viewport by less than 400 px";
  EXPECT_FLOAT_EQ(list->Overshoot().y, 0);
  engine::Ui::Wheel(centre.x, centre.y, 50);
  EXPECT_NEAR(list->ContentPosition().y, start, 0.01f);
  // Nothing scrolls over the bars.
  EXPECT_FALSE(engine::Ui::Wheel(centre.x, 5, -1));

  // A finger drag up from a row moves the list the same way, and no purchase happens.
  const int coins = Modules::totalCoin;
  engine::Ui::Pointer(engine::PointerPhase::Down, centre.x, centre.y);
  Frames(1);
  engine::Ui::Pointer(engine::PointerPhase::Move, centre.x, centre.y + 60);
  Frames(1);
  engine::Ui::Pointer(engine::PointerPhase::Move, centre.x, centre.y + 120);
  Frames(1);
  engine::Ui::Pointer(engine::PointerPhase::Up, centre.x, centre.y + 120);
  Seconds(1);
  EXPECT_GT(list->ContentPosition().y, start + 30);
  EXPECT_NEAR(list->Overshoot().y, 0, 0.5f);
  EXPECT_EQ(Modules::totalCoin, coins);
}

TEST_F(ShopPage, TheBackKeyAndTheHomeButtonLeaveTheShop) {
  EXPECT_TRUE(engine::Ui::DeliverBackKey());
  EXPECT_FALSE(root_->ActiveSelf());
  EXPECT_TRUE(mainGame_->ActiveSelf());

  root_->SetActive(true);
  mainGame_->SetActive(false);
  Press("ButtonGoHome");
  EXPECT_FALSE(root_->ActiveSelf());
  EXPECT_TRUE(mainGame_->ActiveSelf());
}

TEST_F(ShopPage, ABoughtMysteryBoxIsPaidAndOpensOnItsPage) {
  Handle<Object> boxes = engine::CreateObject("ContainOpenBox");
  engine::CreateObject("MainCamera", boxes)->AddComponent<PageOpenMysteryBox>();
  boxes->SetActive(false);
  Modules::containOpenBox = boxes;
  Press("ButtonBuyChestBox");
  EXPECT_EQ(Modules::totalCoin, 5000 - content::kShopItemPrices[1]);
  EXPECT_EQ(Modules::totalMysteryBox, 1);
  EXPECT_EQ(SaveLoadData::LoadData("SaveMysteryBox", true), "1") << "the bought box is saved with its price";
  EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
  EXPECT_TRUE(boxes->ActiveSelf());
  EXPECT_FALSE(root_->ActiveSelf());

  // Too few coins: nothing paid, nothing opened.
  root_->SetActive(true);
  boxes->SetActive(false);
  Modules::totalCoin = 10;
  Press("ButtonBuyChestBox");
  EXPECT_EQ(Modules::totalCoin, 10);
  EXPECT_FALSE(boxes->ActiveSelf());
  EXPECT_EQ(TextAt(*Row("RowChestBox").FindChild("AllElements"), "TextNote"), lang::Entry(AllLanguages::shopNotEnough));
}

TEST_F(ShopPage, PlayAsksTheMenuToStartARunAndTheLeaderboardOpensItsPage) {
  Handle<Object> ranks = engine::CreateObject("ContainAchievement");
  engine::CreateObject("MainCamera", ranks)->AddComponent<PageAchievement>();
  ranks->SetActive(false);
  Modules::containAchievement = ranks;
  Press("ButtonRank");
  EXPECT_TRUE(ranks->ActiveSelf());
  EXPECT_FALSE(root_->ActiveSelf());

  root_->SetActive(true);
  Modules::autoTapPlay = false;
  Press("ButtonPlay");
  EXPECT_TRUE(Modules::autoTapPlay);
  EXPECT_FALSE(root_->ActiveSelf());
  EXPECT_TRUE(mainGame_->ActiveSelf());
}

}  // namespace
