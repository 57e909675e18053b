// The two banners over a run: the bonus-road banner (bonus road, win, lose) with its rule that a
// win or lose banner is not overwritten while it shows, and the online race's win/lose banner
// with its title and paid bonus line. Both recolour their texts through a Gradient, which must
// show the new colour even when the words stay the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/ui/gradient.h"
#include "support/engine_test.h"

namespace {

using engine::Color32;
using engine::Handle;
using engine::Object;

// The expected colours are spelled out here instead of being read from the game, so a changed
// banner colour fails the tests.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kOrange{255, 150, 0, 255};

class Banner : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Animation::Install();
    Modules::indexLanguage = 0;
    bonusPanel = Panel("PanelTextEffectBonus", "TextEffectBonusRoadRun", {"Top", "Bottom"});
    winLosePanel = Panel("PanelTextEffectWinLose", "TextEffectWinLoseRun", {"Main", "Title", "Bonus"});
    Modules::panelTextEffectBonus = bonusPanel;
    Modules::panelTextEffectWinLose = winLosePanel;
  }

  // A hidden banner: child 0 a backdrop, child 1 the texts, each with a Gradient; its animator
  // knows the banner's run state.
  static Handle<Object> Panel(const char* name, const char* state, std::initializer_list<const char*> lines) {
    Handle<Object> panel = engine::CreateObject(name);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState(state, std::make_shared<const engine::AnimationClip>(state, 2.0f));
    panel->AddComponent<engine::Animator>()->SetController(controller);
    engine::CreateObject("Backdrop", panel);
    Handle<Object> texts = engine::CreateObject("Texts", panel);
    for (const char* line : lines) {
      Handle<Object> o = engine::CreateObject(line, texts);
      o->AddComponent<engine::Text>()->SetText("old");
      o->AddComponent<Gradient>();
    }
    panel->SetActive(false);
    return panel;
  }
  static Object& Line(Handle<Object> panel, int index) { return *panel->Child(1)->Child(index).Get(); }
  static engine::Text& TextOf(Handle<Object> panel, int index) {
    return *Line(panel, index).GetComponentPtr<engine::Text>();
  }
  static Color32 EndOf(Handle<Object> panel, int index) {
    return Line(panel, index).GetComponentPtr<Gradient>()->EndColor;
  }
  static engine::Animator& AnimatorOf(Handle<Object> panel) { return *panel->GetComponentPtr<engine::Animator>(); }

  Handle<Object> bonusPanel, winLosePanel;
};

struct Look {
  const char* top;
  const char* bottom;
  Color32 colour;
};
// Only 0 and 1 have looks of their own. Any other number, such as 7, falls through to the bonus
// road.
Look LookOf(int type) {
  if (type == 1) return {"YOU", "LOSE", kRed};
  if (type == 0) return {"YOU", "WIN", kGreen};
  return {"BONUS", "ROAD", kOrange};
}

// A request is dropped only when the panel is active and the banner on it is a win or a lose, even
// if the new one is a win or a lose too.
TEST_F(Banner, ANewBonusRoadBannerReplacesAnythingButAWinOrLoseStillShowing) {
  struct Case {
    const char* name;
    int first;        // -1: none before
    bool stillShown;  // the first is still on screen
    int second;
    bool replaced;
  };
  const Case cases[] = {
      {"nothing before", -1, false, 2, true},
      {"bonus road over bonus road", 2, true, 2, true},
      {"win over bonus road", 2, true, 0, true},
      {"lose over bonus road", 2, true, 1, true},
      {"bonus road over win", 0, true, 2, false},
      {"bonus road over lose", 1, true, 2, false},
      {"win over lose", 1, true, 0, false},
      {"lose over win", 0, true, 1, false},
      {"bonus road after a lose has gone", 1, false, 2, true},
      {"any other type is the bonus road", -1, false, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's own set-up runs once per test, not once per case. Repeating it by hand gives
    // each case hidden panels and a fresh `oldTypeMessage`.
    TearDown();
    SetUp();
    if (c.first >= 0) {
      Modules::ShowMessageBonusRoad(c.first);
      // Ten frames move the state time to about 0.17 s, which lets the checks below tell a banner
      // that plays on from one started again at zero.
      Frames(10);
      // Only the panel is hidden and the recorded type stays as it was: a remembered lose must not
      // block the next banner once it is off the screen.
      if (!c.stillShown) bonusPanel->SetActive(false);
    }
    Modules::ShowMessageBonusRoad(c.second);
    // A dropped request must leave no trace, the recorded type included: bonus road (2) over win
    // (0) still expects 0. A shown type is recorded as given, so 7 stays 7 although it looks like
    // 2.
    const int shownType = c.replaced ? c.second : c.first;
    const Look look = LookOf(shownType);
    EXPECT_TRUE(bonusPanel->ActiveSelf());
    EXPECT_EQ(TextOf(bonusPanel, 0).GetText(), look.top);
    EXPECT_EQ(TextOf(bonusPanel, 1).GetText(), look.bottom);
    EXPECT_EQ(EndOf(bonusPanel, 0), look.colour);
    EXPECT_EQ(EndOf(bonusPanel, 1), look.colour);
    EXPECT_EQ(Modules::oldTypeMessage, shownType);
    engine::Animator& animator = AnimatorOf(bonusPanel);
    EXPECT_TRUE(animator.IsInState("TextEffectBonusRoadRun"));
    if (c.replaced) {
      // Exactly zero, because no frame runs between the request and this reading.
      EXPECT_EQ(animator.StateTime(), 0.0f) << "played from its start";
    } else {
      EXPECT_GT(animator.StateTime(), 0.0f) << "the first banner plays on";
    }
  }
}

TEST_F(Banner, TheSameWordsInANewColourAreDrawnInTheNewColour) {
  // "YOU" is the top line of both a win and a lose: only the colour changes.
  Modules::ShowMessageBonusRoad(0);
  engine::Text& top = TextOf(bonusPanel, 0);
  // The gradient puts its end colour at the low edge, so the lowest vertex carries that colour
  // unblended.
  auto lowest = [&top] {
    auto quads = top.Quads();
    EXPECT_FALSE(quads.empty());
    engine::UiVertex low = quads.front();
    for (const engine::UiVertex& v : quads) {
      if (v.position.y < low.position.y) low = v;
    }
    return low.color;
  };
  // This reading also makes the text produce its vertices in green. Were they kept because the
  // words did not change, the last check would still find green.
  EXPECT_EQ(lowest(), kGreen);
  // A win still showing would make the next call do nothing.
  bonusPanel->SetActive(false);
  Modules::ShowMessageBonusRoad(1);
  EXPECT_EQ(top.GetText(), "YOU");
  EXPECT_EQ(lowest(), kRed);
}

TEST_F(Banner, TheWinLoseBannerShowsItsTitleAndPaysItsBonusOnlyWithBoth) {
  struct Case {
    const char* name;
    int type;
    const char* title;
    int bonus;
    const char* mainText;
    Color32 mainColour;
    // True only with a title and a bonus above zero; it decides both whether the two extra lines
    // show and whether the bonus is paid.
    bool lines;
    const char* bonusText;
  };
  const Case cases[] = {
      {"lose, nothing more", 1, "", 0, "YOU LOSE", kRed, false, ""},
      {"win with a bonus", 0, "WIN 3 TIMES", 200, "YOU WIN", kGreen, true, "+200 coins"},
      {"lose with a title but no bonus", 1, "RANK 2", 0, "YOU LOSE", kRed, false, ""},
      {"win with a bonus but no title", 0, "", 200, "YOU WIN", kGreen, false, ""},
      {"a negative bonus", 0, "WIN", -5, "YOU WIN", kGreen, false, ""},
      {"the smallest bonus", 1, "CONSOLATION", 1, "YOU LOSE", kRed, true, "+1 coins"},
      {"another type keeps the main text", 4, "T", 10, "old", Color32{0, 0, 0, 255}, true, "+10 coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Starting above zero makes a wrong payment visible either way: 200 must give 1200, and -5
    // must leave 1000 rather than 995.
    Modules::totalCoin = 1000;
    Modules::ShowMessageWinLose(c.type, c.title, c.bonus);
    EXPECT_TRUE(winLosePanel->ActiveSelf());
    EXPECT_EQ(TextOf(winLosePanel, 0).GetText(), c.mainText);
    // For type 4 no colour is set, so the expected black is the one the Gradient started with.
    EXPECT_EQ(EndOf(winLosePanel, 0), c.mainColour);
    EXPECT_EQ(Line(winLosePanel, 1).ActiveSelf(), c.lines);
    EXPECT_EQ(Line(winLosePanel, 2).ActiveSelf(), c.lines);
    const int paid = c.lines ? c.bonus : 0;
    EXPECT_EQ(Modules::totalCoin, 1000 + paid);
    if (c.lines) {
      EXPECT_EQ(TextOf(winLosePanel, 1).GetText(), c.title);
      EXPECT_EQ(TextOf(winLosePanel, 2).GetText(), c.bonusText);
      // Read back through the cipher, so the total must have been stored in both copies, not just
      // changed in memory.
      EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(1000 + paid));
    } else {
      // The store is new for each case, so an empty result means that this case wrote no coins.
      EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "") << "nothing paid, nothing saved";
    }
    EXPECT_TRUE(AnimatorOf(winLosePanel).IsInState("TextEffectWinLoseRun"));
  }
}

TEST_F(Banner, WithoutTheirPanelsTheBannersStillPayAndDoNotFail) {
  // SetUp has filled both handles; emptying them stands for a scene without banners.
  Modules::panelTextEffectBonus = {};
  Modules::panelTextEffectWinLose = {};
  Modules::totalCoin = 0;
  Modules::ShowMessageBonusRoad(2);
  // The payment must not hang on the panel: with nothing to show, the total still goes from 0 to
  // 50.
  Modules::ShowMessageWinLose(0, "WIN", 50);
  EXPECT_EQ(Modules::totalCoin, 50);
}

}  // namespace
