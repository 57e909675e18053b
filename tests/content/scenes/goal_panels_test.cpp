// The run page's panels of the day's goals as the game drives them: the challenge's letters,
// copied under "Content", line up in a row and light up when found; the mission's count is the
// text the game sets; the reward pop-up holds its icon, amount and title at the indices the game
// fills, pops in when shown and hides itself 2.5 s later, every time. None covers the score, the
// coins, the power-up timers or the buy buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/main_page_view.h"
#include "content/ui/timer_panels.h"
#include "engine/anim/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "tests/content/scenes/views_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using vxviews::ChildNamed;

class GoalPanels : public vxviews::ViewsTest {};

// The screen rectangle of an object.
engine::UiRect OnScreen(const Object& o) {
  const engine::ui::Frame f = engine::ui::FrameOf(o);
  const engine::Vector2 a = f.toScreen.Apply({f.rect.xMin, f.rect.yMin});
  const engine::Vector2 b = f.toScreen.Apply({f.rect.xMax, f.rect.yMax});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

const engine::Color kFound{1, 0.92f, 0.016f, 1};
const engine::Color kToFind{0, 40.0f / 255, 70.0f / 255, 1};

TEST_F(GoalPanels, TheChallengesLettersLineUpInARowAndLightUpWhenFound) {
  const content::MainPageView v = content::BuildMainPageView(0);
  v.containUIPlay->SetActive(true);
  v.panelChallenge->SetActive(true);
  Handle<Object> row = ChildNamed(v.panelChallenge, {"Content"});
  ASSERT_TRUE(row);
  ASSERT_EQ(row->ChildCount(), 1);
  EXPECT_EQ(row->Child(0)->Name(), "Text");
  // What the game does for "VEXADROME": the first letter in "Text", a copy for each further one.
  const std::string word = "VEXADROME";
  std::vector<Handle<Object>> letters = {row->Child(0)};
  for (size_t i = 1; i < word.size(); ++i) letters.push_back(engine::Instantiate(row->Child(0), row));
  for (size_t i = 0; i < word.size(); ++i) {
    auto* t = letters[i]->GetComponentPtr<engine::Text>();
    t->SetText(std::string(1, word[i]));
    t->SetColor(i < 3 ? kFound : kToFind);
  }
  vxtest::Frames(1);
  engine::Ui::HitTest({0, 0});  // a UI pass lays the row out
  const engine::Vector2 screen{540, 960};
  for (size_t i = 0; i < letters.size(); ++i) {
    const engine::UiRect r = OnScreen(*letters[i]);
    EXPECT_GE(r.xMin, 0) << i;
    EXPECT_LE(r.xMax, screen.x) << i;
    if (i > 0) {
      EXPECT_GE(r.xMin, OnScreen(*letters[i - 1]).xMax - 0.5f) << "letter " << i << " sits on the one before";
    }
    EXPECT_NEAR(r.yMin, OnScreen(*letters[0]).yMin, 0.5f) << i;
  }
  // Centred under the hero.
  const float middle = (OnScreen(*letters.front()).xMin + OnScreen(*letters.back()).xMax) / 2;
  EXPECT_NEAR(middle, screen.x / 2, 2.0f);
  // A found letter's tile turns dark so its yellow reads; one still to find sits on white.
  const engine::Color found = letters[0]->GetComponentPtr<engine::Image>()->GetColor();
  const engine::Color toFind = letters[5]->GetComponentPtr<engine::Image>()->GetColor();
  EXPECT_LT(found.r + found.g + found.b, 1.0f);
  EXPECT_GT(toFind.r + toFind.g + toFind.b, 2.7f);
  letters[5]->GetComponentPtr<engine::Text>()->SetColor(kFound);
  vxtest::Frames(1);
  EXPECT_EQ(letters[5]->GetComponentPtr<engine::Image>()->GetColor(), found);
}

TEST_F(GoalPanels, TheRewardPopUpHoldsItsPartsWhereTheGameFillsThemAndHidesItself) {
  const content::MainPageView v = content::BuildMainPageView(0);
  v.containUIPlay->SetActive(true);
  ASSERT_GE(v.panelBonus->ChildCount(), 2);
  Handle<Object> content = v.panelBonus->Child(1);
  ASSERT_EQ(content->ChildCount(), 3);
  EXPECT_NE(content->Child(0)->GetComponentPtr<engine::Image>(), nullptr);
  EXPECT_EQ(content->Child(1)->GetComponentPtr<engine::Text>(), v.textBonus.Get());
  EXPECT_NE(content->Child(2)->GetComponentPtr<engine::Text>(), nullptr);
  auto* group = v.panelBonus->GetComponentPtr<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE("shown " + std::to_string(shown + 1) + " times");
    v.panelBonus->SetActive(true);
    vxtest::Frames(1);
    EXPECT_LT(v.panelBonus->LocalScale().x, 0.9f) << "pops in";
    vxtest::Seconds(0.5);
    EXPECT_NEAR(v.panelBonus->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-3f);
    vxtest::Seconds(1.8);
    EXPECT_TRUE(v.panelBonus->ActiveSelf()) << "still showing at 2.3 s";
    vxtest::Seconds(0.4);
    EXPECT_FALSE(v.panelBonus->ActiveSelf()) << "gone by 2.7 s";
  }
}

TEST_F(GoalPanels, NoGoalPanelCoversTheScoreTheCoinsTheTimersOrTheBuyButtons) {
  for (const engine::Vector2& screen :
       {engine::Vector2{540, 960}, engine::Vector2{480, 800}, engine::Vector2{960, 540}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y)));
    TearDown();
    SetUp();
    engine::Device::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const content::MainPageView v = content::BuildMainPageView(0);
    v.containUIPlay->SetActive(true);
    for (Handle<Object> p : {v.panelMissions, v.panelChallenge, v.panelBonus}) p->SetActive(true);
    // The longest word the server sends.
    Handle<Object> row = ChildNamed(v.panelChallenge, {"Content"});
    for (int i = 1; i < 9; ++i) engine::Instantiate(row->Child(0), row);
    // Six timers, three rows in both columns, where the game puts them.
    const content::TimerPanels& timers = content::BuildTimerPanels(0);
    std::vector<Handle<Object>> covered = {v.textScorePlay->GetObject().Self(), v.textCoinPlay->GetObject().Self(),
                                           v.textXPointPlay->GetObject().Self(), v.buttonPause};
    for (int slot = 0; slot < 6; ++slot) {
      const bool right = slot % 2 == 1;
      Handle<Object> t =
          engine::Instantiate(right ? timers.panelShowEatItemsRight : timers.panelShowEatItemsLeft, v.containMesItems);
      const engine::Vector3 place(right ? 250.0f : -490.0f, static_cast<float>(slot / 2) * 60.0f, 0.0f);
      t->SetLocalPosition(place);
      t->GetComponentPtr<engine::RectTransform>()->SetLocalPosition({place.x, place.y});
      covered.push_back(t->FindChild("Back"));
    }
    // And the two buy buttons down the left.
    for (float y : {0.0f, 120.0f}) {
      Handle<Object> b = engine::Instantiate(v.panelShowBuyItems, engine::Vector3(0, y, 0));
      b->SetParent(v.containButtonBuy, false);
      covered.push_back(b->FindChild("Rim"));
      covered.push_back(b->FindChild("Badge"));
    }
    vxtest::Seconds(0.5);
    engine::Ui::HitTest({0, 0});
    std::vector<Handle<Object>> goals = {v.panelMissions, ChildNamed(v.panelBonus, {"Back", "Pill"})};
    for (int i = 0; i < row->ChildCount(); ++i) goals.push_back(row->Child(i));
    for (Handle<Object> g : goals) {
      for (Handle<Object> c : covered) {
        EXPECT_FALSE(Overlap(OnScreen(*g), OnScreen(*c))) << g->Name() << " covers " << c->Name();
      }
    }
  }
}

}  // namespace
