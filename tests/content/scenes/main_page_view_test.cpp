// The names, child order and start-up visibility the game's components rely on when they reach
// into the views by name or index, and the touch order: every button wins over the full-screen
// touch area, and decorations never swallow a tap meant for the touch area.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/ui/achievement_view.h"
#include "content/ui/high_score_view.h"
#include "content/ui/main_page_view.h"
#include "content/ui/open_box_view.h"
#include "content/ui/run_banners.h"
#include "content/ui/run_dialogs.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/content/scenes/views_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using vxviews::ChildAt;
using vxviews::ChildNamed;

// Builds the main page, the dialogs, the banners and the result pages, and checks them in two
// ways. ViewStructure follows names or child indices down the object trees and reads components
// and flags. ViewTouches asks Ui::HitTest what lies at a point on the screen; since that depends
// on what is active, its tests switch panels on before they ask. Most cases sit in tables whose
// labels appear in the failure message.
class ViewStructure : public vxviews::ViewsTest {};

enum class Kind { Text, Image, Button, Plain };

// The handle is dereferenced without a check, so callers must first assert that the object exists.
bool Has(const Handle<Object>& o, Kind kind) {
  switch (kind) {
    case Kind::Text: return o->GetComponentPtr<engine::Text>() != nullptr;
    case Kind::Image: return o->GetComponentPtr<engine::Image>() != nullptr;
    case Kind::Button: return o->GetComponentPtr<engine::Button>() != nullptr;
    // Plain asks for no widget: being found is enough, as for the page cameras.
    case Kind::Plain: return true;
  }
  // Only a value outside the enumerators would get here.
  return false;
}

TEST_F(ViewStructure, NamedChildrenTheGameLooksUpAreThereWithTheirWidgets) {
  const content::MainPageView v = content::BuildMainPageView(0);
  const content::HighScoreView high = content::BuildHighScoreView(0);
  const content::AchievementView top = content::BuildAchievementView(0);
  const content::OpenBoxView box = content::BuildOpenBoxView(0);
  struct Case {
    const char* what;
    Handle<Object> root;
    std::vector<const char*> path;
    Kind kind;
  };
  const std::vector<Case> cases = {
      {"guide text", v.panelGameGuide, {"TextGuide"}, Kind::Text},
      {"guide arrow", v.panelGameGuide, {"ArrowGuide", "Art"}, Kind::Image},
      {"guide item", v.panelGameGuide, {"IconItemBuy"}, Kind::Image},
      {"score-to-beat avatar", v.panelHighScoreNow, {"Avatar"}, Kind::Image},
      {"score-to-beat text", v.panelHighScoreNow, {"TextHighScore"}, Kind::Text},
      {"rival avatar", v.panelViewEnemy, {"Avatar"}, Kind::Image},
      {"rival text", v.panelViewEnemy, {"TextHighScore"}, Kind::Text},
      {"buy button icon", v.panelShowBuyItems, {"Icon"}, Kind::Image},
      {"buy button count", v.panelShowBuyItems, {"Number"}, Kind::Text},
      {"buy button itself", v.panelShowBuyItems, {}, Kind::Button},
      {"pop-up text", v.panelEffectAddPoint, {"TextXPoint"}, Kind::Text},
      {"mission icon", v.panelMissions, {"IconMissions"}, Kind::Image},
      {"mission count", v.panelMissions, {"TextMissions", "TextMissions"}, Kind::Text},
      {"challenge letter", v.panelChallenge, {"Content", "Text"}, Kind::Text},
      {"high score page camera", high.root, {"MainCamera"}, Kind::Plain},
      {"leaderboard page camera", top.root, {"MainCamera"}, Kind::Plain},
      {"mystery box page camera", box.root, {"MainCamera"}, Kind::Plain},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.root) << c.what;
    Handle<Object> o = c.root;
    for (const char* name : c.path) o = o ? o->FindChild(name) : Handle<Object>{};
    ASSERT_TRUE(o) << c.what;
    EXPECT_TRUE(Has(o, c.kind)) << c.what;
  }
  EXPECT_EQ(high.root->Name(), "ContainHighScore");
  EXPECT_EQ(top.root->Name(), "ContainAchievement");
  EXPECT_EQ(box.root->Name(), "ContainOpenBox");
  // The guide's arrow holder is unturned (its drawing points left): the tutorial turns it.
  EXPECT_FLOAT_EQ(ChildNamed(v.panelGameGuide, {"ArrowGuide"})->LocalEulerAngles().z, 0.0f);
}

TEST_F(ViewStructure, BannerTextsSitAtTheChildIndicesTheGameFills) {
  const content::RunBanners b = content::BuildRunBanners(0);
  struct Case {
    const char* what;
    Handle<Object> root;
    std::vector<int> path;
    engine::Text* expected;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"bonus top", b.panelTextEffectBonus, {1, 0}, b.textBonusTop.Get(), "BONUS"},
      {"bonus bottom", b.panelTextEffectBonus, {1, 1}, b.textBonusBottom.Get(), "ROAD"},
      {"win/lose main", b.panelTextEffectWinLose, {1, 0}, b.textWinLoseMain.Get(), "WIN"},
      {"win/lose title", b.panelTextEffectWinLose, {1, 1}, b.textWinLoseTitle.Get(), "YOU"},
      {"win/lose bonus line", b.panelTextEffectWinLose, {1, 2}, b.textWinLoseBonus.Get(), ""},
  };
  for (const Case& c : cases) {
    Handle<Object> o = c.root;
    // The index is compared with ChildCount first, so a missing child ends in a failed assertion
    // and not in an access out of range. The path {1, 2} means the third child of the root's
    // second child.
    for (int i : c.path) o = o && i < o->ChildCount() ? o->Child(i) : Handle<Object>{};
    ASSERT_TRUE(o) << c.what;
    engine::Text* t = o->GetComponentPtr<engine::Text>();
    ASSERT_NE(t, nullptr) << c.what;
    // Pointers are compared, so the text found by index must be the very one the builder hands
    // out; the same words on another object would not do.
    EXPECT_EQ(t, c.expected) << c.what;
    EXPECT_EQ(t->GetText(), c.text) << c.what;
  }
  // The counts are exact: a child added at the end fails here although the indices tested above
  // would still be right.
  EXPECT_EQ(b.panelTextEffectBonus->Child(1)->ChildCount(), 2);
  EXPECT_EQ(b.panelTextEffectWinLose->Child(1)->ChildCount(), 3);
  const struct {
    Handle<Object> root;
    const char* state;
  } states[] = {{b.panelTextEffectBonus, "TextEffectBonusRoadRun"}, {b.panelTextEffectWinLose, "TextEffectWinLoseRun"}};
  for (const auto& s : states) {
    auto* animator = s.root->GetComponentPtr<engine::Animator>();
    ASSERT_NE(animator, nullptr) << s.state;
    // A negative index means the controller has no such state. Without this check a missing state
    // would pass the comparison below, since its index would differ from the default state's.
    EXPECT_GE(animator->Controller()->StateIndex(s.state), 0) << s.state;
    // Nothing plays until the game asks: the default state is not the banner's run.
    EXPECT_NE(animator->Controller()->DefaultState(), animator->Controller()->StateIndex(s.state)) << s.state;
  }
}

TEST_F(ViewStructure, OnlyTheMenuShowsAtStart) {
  const content::MainPageView v = content::BuildMainPageView(0);
  const content::RunDialogs d = content::BuildRunDialogs(0);
  const content::RunBanners b = content::BuildRunBanners(0);
  const content::HighScoreView r = content::BuildHighScoreView(0);
  const content::AchievementView top = content::BuildAchievementView(0);
  EXPECT_TRUE(v.containUIMenu->ActiveInHierarchy());
  EXPECT_TRUE(v.touchObject->ActiveInHierarchy());
  // clang-format off
  const struct {
    const char* what;
    Handle<Object> o;
  } hidden[] = {
      {"in-run overlay", v.containUIPlay},         {"score-to-beat", v.panelHighScoreNow},
      {"rival", v.panelViewEnemy},                 {"guide", v.panelGameGuide},
      {"missions", v.panelMissions},               {"challenge", v.panelChallenge},
      {"cracked glass", v.panelCrackGlass},        {"bonus", v.panelBonus},
      {"save me", d.saveMe.mesSaveMeBox},          {"pause", d.pause.mesPauseGame},
      {"count-down", d.countTime.mesCountTime},    {"first-run bonus", d.bonusFirst.bonusFirstBox},
      {"not enough keys", d.notEnoughKey.mesNotEnoughKey}, {"bonus banner", b.panelTextEffectBonus},
      {"win/lose banner", b.panelTextEffectWinLose}, {"bonus band", b.panelBGEffectBonus},
      {"high score page", r.root},
      {"leaderboard page", top.root},
  };
  // clang-format on
  for (const auto& h : hidden) {
    ASSERT_TRUE(h.o) << h.what;
    EXPECT_FALSE(h.o->ActiveInHierarchy()) << h.what;
  }
  for (Handle<Object> t : {v.panelShowBuyItems, v.panelEffectAddPoint, d.countTime.effectCount}) {
    EXPECT_TRUE(t->IsTemplate()) << t->Name();
  }
}

TEST_F(ViewStructure, DialogsThatShowWhileTheGameIsStoppedAnimateOnUnscaledTime) {
  const content::RunDialogs d = content::BuildRunDialogs(0);
  // clang-format off
  const struct {
    const char* what;
    Handle<Object> o;
    bool unscaled;
  } cases[] = {
      {"pause", d.pause.mesPauseGame, true},           {"count-down", d.countTime.mesCountTime, true},
      {"count-down number", d.countTime.effectCount, true}, {"save me", d.saveMe.mesSaveMeBox, false},
      {"first-run bonus", d.bonusFirst.bonusFirstBox, false}, {"not enough keys", d.notEnoughKey.mesNotEnoughKey, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto* animator = c.o->GetComponentPtr<engine::Animator>();
    ASSERT_NE(animator, nullptr) << c.what;
    // An animator on scaled time stands still when the time scale is zero, so the dialogs shown
    // while the game is stopped need the unscaled clock. The check is an equality, so the other
    // three must stay on scaled time.
    EXPECT_EQ(animator->unscaledTime, c.unscaled) << c.what;
  }
}

// ---- Touches ----

class ViewTouches : public vxviews::ViewsTest {
 protected:
  // Returns void because ASSERT_NE requires it. A failed assertion leaves only this helper, and
  // the calling test goes on with its next check.
  static void ExpectHit(const char* what, const engine::Object& target) {
    const engine::Vector2 p = vxviews::CentreOnScreen(target);
    engine::Object* hit = engine::Ui::HitTest(p);
    ASSERT_NE(hit, nullptr) << what;
    EXPECT_EQ(hit->Name(), target.Name()) << what << " at " << p.x << ", " << p.y;
    // Names can repeat, so the pointer decides; the name comparison above makes a failure
    // readable.
    EXPECT_EQ(hit, &target) << what;
  }
};

TEST_F(ViewTouches, ButtonsWinOverTheTouchAreaAndDecorationsLetTapsThrough) {
  for (const engine::Vector2& screen :
       {engine::Vector2{540, 960}, engine::Vector2{1080, 1920}, engine::Vector2{960, 540}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y)));
    TearDown();
    SetUp();
    engine::Device::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const content::MainPageView v = content::BuildMainPageView(0);
    // The menu: everything drawn over the scene is for looking at; a tap anywhere is the touch
    // area's, counters and title included.
    for (Handle<Object> deco :
         {v.textTapToPlay->GetObject().Self(), v.textTotalSkis->GetObject().Self(), v.textTotalKeys->GetObject().Self(),
          v.textTotalCoins->GetObject().Self(), ChildNamed(v.containUIMenu, {"Title"})}) {
      EXPECT_EQ(engine::Ui::HitTest(vxviews::CentreOnScreen(*deco)), v.touchObject.Get()) << deco->Name();
    }
    EXPECT_EQ(engine::Ui::HitTest({screen.x * 0.5f, screen.y * 0.45f}), v.touchObject.Get());
    // The run: the pause button takes its taps, the score and panels do not.
    v.containUIPlay->SetActive(true);
    for (Handle<Object> panel :
         {v.panelHighScoreNow, v.panelGameGuide, v.panelMissions, v.panelChallenge, v.panelCrackGlass, v.panelBonus}) {
      panel->SetActive(true);
    }
    ExpectHit("pause", *v.buttonPause);
    EXPECT_EQ(engine::Ui::HitTest(vxviews::CentreOnScreen(v.textScorePlay->GetObject())), v.touchObject.Get());
    EXPECT_EQ(engine::Ui::HitTest({screen.x * 0.5f, screen.y * 0.3f}), v.touchObject.Get())
        << "the guide and cracked glass must not block swipes";
    // A buy button copied into its column wins over the touch area.
    Handle<Object> buy = engine::Instantiate(v.panelShowBuyItems, v.containButtonBuy);
    ExpectHit("buy button", *buy);
  }
}

TEST_F(ViewTouches, EachDialogsButtonsTakeTheirTapsAndTheDimTakesTheRest) {
  const content::MainPageView v = content::BuildMainPageView(0);
  const content::RunDialogs d = content::BuildRunDialogs(0);
  const content::HighScoreView r = content::BuildHighScoreView(0);
  const content::AchievementView top = content::BuildAchievementView(0);
  struct Case {
    const char* what;
    Handle<Object> root;
    std::vector<engine::Button*> buttons;
  };
  const std::vector<Case> cases = {
      {"save me", d.saveMe.mesSaveMeBox, {d.saveMe.buttonSaveMe.Get(), d.saveMe.butShareVideoButton.Get()}},
      {"pause",
       d.pause.mesPauseGame,
       {d.pause.buttonResume.Get(), d.pause.buttonHome.Get(), d.pause.buttonSetting.Get(),
        d.pause.butShareVideoButton.Get()}},
      {"first-run bonus", d.bonusFirst.bonusFirstBox, {d.bonusFirst.buttonBonusFirst.Get()}},
      {"not enough keys",
       d.notEnoughKey.mesNotEnoughKey,
       {d.notEnoughKey.buttonApply.Get(), d.notEnoughKey.buttonCancel.Get()}},
      {"high score page", r.root, {r.tapToContinue.Get()}},
      {"leaderboard page",
       top.root,
       {top.buttonPlay.Get(), top.buttonGoHome.Get(), top.buttonShop.Get(), top.buttonDoubleCoin.Get(),
        top.tabs[0].Get(), top.tabs[1].Get(), top.tabs[2].Get(), top.tabs[3].Get()}},
      {"count-down", d.countTime.mesCountTime, {}},
  };
  for (const Case& c : cases) {
    c.root->SetActive(true);
    for (engine::Button* b : c.buttons) {
      ASSERT_NE(b, nullptr) << c.what;
      ExpectHit(c.what, b->GetObject());
    }
    // Near a corner: outside the panel, on the dim, never the page's touch area below.
    engine::Object* corner = engine::Ui::HitTest({8, 8});
    EXPECT_NE(corner, nullptr) << c.what;
    EXPECT_NE(corner, v.touchObject.Get()) << c.what;
    c.root->SetActive(false);
  }
  d.saveMe.mesSaveMeBox->SetActive(true);
  EXPECT_EQ(engine::Ui::HitTest({8, 8}), &d.saveMe.outside->GetObject());
}

}  // namespace
