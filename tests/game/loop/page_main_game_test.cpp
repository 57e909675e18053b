// The main page: swipes and double taps into hero commands, the sensitivity, the back key, the
// buy buttons, the rating prompt and the start of a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/net/web.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/track/change_height_fog.h"
#include "game/ui/all_languages.h"
#include "page_fixture.h"
#include "support/counted_allocations.h"
#include "support/fake_web.h"

namespace pagetest {
namespace {

enum class Way { left, right, up, down };

// The words are also the values that the tests expect in page->oldSwipe, so changing one breaks
// those comparisons and not just the failure messages.
const char* WayName(Way w) {
  switch (w) {
    case Way::left: return "left";
    case Way::right: return "right";
    case Way::up: return "up";
    case Way::down: return "down";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new direction is added without a case.
  return "";
}

// What the hero shows of each command.
bool HeroDid(const HeroController& h, Way w) {
  // The lanes are compared as absolute numbers, so left and right are only told apart from the
  // middle lane, 0. A hero moving left from lane 1 ends in lane 0, and this returns false for it.
  switch (w) {
    case Way::left: return h.numberLaneNew == -1;
    case Way::right: return h.numberLaneNew == 1;
    case Way::up: return h.statusHero == StatusHero::jump;
    case Way::down: return h.isDown;
  }
  return false;
}

bool HeroIdle(const HeroController& h) { return h.numberLaneNew == 0 && h.statusHero != StatusHero::jump && !h.isDown; }

// ---- Swipes -----------------------------------------------------------------------------------

struct SwipeCase {
  int width, height;
  Way way;
};

// Derives from PageTest rather than PageInRun because the screen size has to be set before the
// page is built and the run started.
class SwipeThreshold : public PageTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeThreshold, ExactlyTheThresholdDoesNothingOnePixelMoreActs) {
  const SwipeCase c = GetParam();
  engine::Device::SetScreenSize(c.width, c.height);
  BuildPage();
  ASSERT_TRUE(StartRun());
  Frames(10);
  HeroController* h = Hero();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(HeroIdle(*h));
  // Sensitivity 60 makes both thresholds 48 reference pixels.
  ASSERT_FLOAT_EQ(page->minSwipeDistX, 48.0f);
  // Thresholds are kept in reference pixels of a 480 by 800 canvas, while touches are in screen
  // pixels. On 1080 by 1920 the 48 becomes 48 * 2.25 = 108 across and 48 * 2.4 = 115.2 up or down.
  const float tx = page->minSwipeDistX * (static_cast<float>(c.width) / 480.0f);
  const float ty = page->minSwipeDistY * (static_cast<float>(c.height) / 800.0f);
  const float sx = c.way == Way::left ? -1.0f : 1.0f;
  // Screen y grows upwards for touches, so a downward swipe has a negative offset.
  const float sy = c.way == Way::down ? -1.0f : 1.0f;
  const bool across = c.way == Way::left || c.way == Way::right;

  Down(0, 0);
  if (across) {
    Held(sx * tx, 0);
  } else {
    Held(0, sy * ty);
  }
  EXPECT_TRUE(HeroIdle(*h)) << WayName(c.way) << ": the threshold itself must not swipe";
  // The comparison is strict, and a distance that falls short leaves the touch open. The next
  // position is measured from the same starting point, so one more pixel completes the swipe
  // without a new touch.
  EXPECT_TRUE(page->firstSwipe);
  if (across) {
    Held(sx * (tx + 1), 0);
  } else {
    Held(0, sy * (ty + 1));
  }
  EXPECT_TRUE(HeroDid(*h, c.way)) << WayName(c.way) << " one pixel past the threshold";
  EXPECT_EQ(page->oldSwipe, WayName(c.way));
  // Clearing firstSwipe marks the touch as used up, which is what makes later movement of the same
  // finger do nothing.
  EXPECT_FALSE(page->firstSwipe);
}

INSTANTIATE_TEST_SUITE_P(Screens, SwipeThreshold,
                         ::testing::Values(SwipeCase{480, 800, Way::left}, SwipeCase{480, 800, Way::right},
                                           SwipeCase{480, 800, Way::up}, SwipeCase{480, 800, Way::down},
                                           SwipeCase{1080, 1920, Way::left}, SwipeCase{1080, 1920, Way::right},
                                           SwipeCase{1080, 1920, Way::up}, SwipeCase{1080, 1920, Way::down}));

// The screen size changes after SetUp has built the page, and the swipe still has to be judged by
// the new size.
TEST_F(PageInRun, ThresholdsScaleWithTheScreenNotTheReferenceCanvas) {
  // 60 screen pixels across: past 48 on a 480-wide screen, short of 108 on a 1080-wide one.
  engine::Device::SetScreenSize(1080, 1920);
  Down(0, 0);
  Held(60, 0);
  EXPECT_TRUE(HeroIdle(*Hero()));
  Held(0, 100);  // and 100 up is short of 115.2
  EXPECT_TRUE(HeroIdle(*Hero()));
  EXPECT_TRUE(page->firstSwipe);
}

struct DiagonalCase {
  float x, y;
  Way expected;
};

class DiagonalSwipe : public PageInRun, public ::testing::WithParamInterface<DiagonalCase> {};

// Both legs are 60 pixels, past the threshold of 48 on either axis, so either direction could win.
// The tie has to go to up or down; sideways movement must be strictly longer to change lane.
TEST_P(DiagonalSwipe, EqualLegsCountAsVertical) {
  const DiagonalCase c = GetParam();
  Down(0, 0);
  Held(c.x, c.y);
  EXPECT_TRUE(HeroDid(*Hero(), c.expected)) << WayName(c.expected);
  EXPECT_EQ(Hero()->numberLaneNew, 0) << "a diagonal with equal legs must not change lane";
  EXPECT_EQ(page->oldSwipe, WayName(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Corners, DiagonalSwipe,
                         ::testing::Values(DiagonalCase{60, 60, Way::up}, DiagonalCase{-60, 60, Way::up},
                                           DiagonalCase{60, -60, Way::down}, DiagonalCase{-60, -60, Way::down}));

TEST_F(PageInRun, ASecondSwipeWithoutLiftingIsIgnoredANewTouchIsNot) {
  HeroController& h = *Hero();
  Down(0, 0);
  Held(60, 0);
  ASSERT_EQ(h.numberLaneNew, 1);
  // Measured from the starting point this is 200 pixels to the left, far past the threshold, so
  // only the used-up state of the touch can hold it back. The next line tries the same with an
  // upward swipe.
  Held(-200, 0);  // back across, still the same touch
  Held(-200, 300);
  EXPECT_EQ(h.numberLaneNew, 1);
  EXPECT_EQ(h.addMoreMove, 0) << "an ignored swipe must not even be buffered";
  EXPECT_EQ(page->oldSwipe, "right");
  Up(-200, 300);
  // Lifting the finger clears the remembered direction, so oldSwipe only describes a touch in
  // progress.
  EXPECT_EQ(page->oldSwipe, "");
  Frames(30);  // the lane change ends
  ASSERT_TRUE(h.doneMoveLeftRight);
  Down(0, 0);
  Held(-60, 0);
  // The hero stood in lane 1 after the first swipe, so a swipe to the left brings it back to 0.
  // Had the new touch been ignored, the lane would still be 1.
  EXPECT_EQ(h.numberLaneNew, 0) << "a new touch swipes again";
}

TEST_F(PageInRun, TheFirstCommandOfATouchMayBeBuffered) {
  // The hero is still changing lane: only a command sent with checkMoreMove true is buffered.
  HeroController& h = *Hero();
  // The hero is moved by a direct call, so no touch has been used up and the swipe below is the
  // first command of its own touch.
  h.MoveRight(true);
  ASSERT_FALSE(h.doneMoveLeftRight);
  Down(0, 0);
  Held(-60, 0);
  // A value of 0 would mean that the command was dropped, as happens to the second swipe of a
  // touch in the test above.
  EXPECT_EQ(h.addMoreMove, 1);
}

TEST_F(PageInRun, TheHeldCallbackDoesNotAllocate) {
  struct Move {
    float x, y;
  };
  // Short of the threshold, then each direction once past it, each on its own touch.
  const Move moves[] = {{10, 0}, {0, -10}, {60, 0}, {-60, 0}, {0, 60}, {0, -60}};
  for (const Move& m : moves) {
    Down(0, 0);
    const long before = vxtest::Allocations();
    Held(m.x / 2, m.y / 2);
    Held(m.x, m.y);
    Held(m.x * 2, m.y * 2);
    EXPECT_EQ(vxtest::Allocations(), before) << m.x << ", " << m.y;
    Up(m.x, m.y);
    Frames(40);  // the command ends before the next one
  }
}

TEST_F(PageInRun, APausedFrameEndsTheTouch) {
  Down(0, 0);
  ASSERT_TRUE(page->firstSwipe);
  // A time scale of 0 is how a pause shows itself to the page. One frame in that state has to
  // close the open touch.
  engine::Time::SetTimeScale(0);
  Frames(1);
  EXPECT_FALSE(page->firstSwipe);
  Held(0, 200);
  EXPECT_TRUE(HeroIdle(*Hero())) << "a finger held through a pause must not swipe";
}

// ---- Desktop keys -----------------------------------------------------------------------------

struct KeyCase {
  engine::Key key;
  Way way;
};

class DesktopKeys : public PageInRun, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override {
    PageInRun::SetUp();
    engine::Input::InstallFrameHook();
  }
};

TEST_P(DesktopKeys, ArrowsMoveTheHeroInARun) {
  const KeyCase c = GetParam();
  // A key is queued first and takes effect in the frame that follows, so the result can be checked
  // only after Frames(1).
  engine::Input::QueueKey(c.key);
  Frames(1);
  EXPECT_TRUE(HeroDid(*Hero(), c.way)) << WayName(c.way);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeys,
                         ::testing::Values(KeyCase{engine::Key::Left, Way::left}, KeyCase{engine::Key::Right, Way::right},
                                           KeyCase{engine::Key::Up, Way::up}, KeyCase{engine::Key::Down, Way::down}));
// clang-format on

TEST_F(PageTest, KeysAreNotReadWhilePaused) {
  engine::Input::InstallFrameHook();
  BuildPage();
  ASSERT_TRUE(StartRun());
  Frames(10);
  page->ButtonPauseGameClick();
  Frames(1);
  engine::Input::QueueKey(engine::Key::Left);
  Frames(1);
  EXPECT_EQ(Hero()->numberLaneNew, 0);
}

// ---- Double tap -------------------------------------------------------------------------------

struct TapCase {
  int width, height;
  float refApart;  // reference pixels between the taps
  int framesApart;
  bool board;
};

// The screen size is set after the run has started, and the allowed distance between taps has to
// follow it as the swipe thresholds do.
class DoubleTap : public PageInRun, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DoubleTap, TwoCloseQuickTapsUseTheBoard) {
  const TapCase c = GetParam();
  engine::Device::SetScreenSize(c.width, c.height);
  // Both directions of the distance limit are given in reference pixels, so 8 becomes 8 * 2.25 =
  // 18 screen pixels on a screen 1080 wide. That is above 10 and still has to count as close.
  const float px = c.refApart * static_cast<float>(c.width) / 480.0f;
  Down(200, 300);
  Up(200, 300);
  ASSERT_EQ(page->commandsUseSkis, 0) << "one tap is no double tap";
  Frames(c.framesApart);
  Down(200 + px, 300);
  // The second tap is judged when the finger goes down, without waiting for it to lift. The
  // boundary of 10 reference pixels is included, while 11 is too far.
  EXPECT_EQ(page->commandsUseSkis, c.board ? 1 : 0);
  if (c.board) {
    // The stored point is moved so far away that the next tap cannot lie within reach of it.
    // Without this, three quick taps would count as two double taps.
    EXPECT_EQ(page->oldTap, Vector2(-1000, -1000)) << "a third tap must start afresh";
  } else {
    // A tap that fails to pair becomes the first tap of the next possible pair.
    EXPECT_EQ(page->oldTap, Vector2(200 + px, 300));
  }
  // The second tap also opens a touch of its own, so the same finger can go on to swipe.
  EXPECT_TRUE(page->firstSwipe);
}

INSTANTIATE_TEST_SUITE_P(Taps, DoubleTap,
                         ::testing::Values(TapCase{480, 800, 8, 12, true},      // 0.2 s, 8 ref px
                                           TapCase{480, 800, 10, 12, true},     // exactly 10 ref px
                                           TapCase{480, 800, 8, 18, false},     // 0.3 s
                                           TapCase{480, 800, 11, 12, false},    // too far
                                           TapCase{1080, 1920, 8, 12, true},    // 18 screen px on a wide screen
                                           TapCase{1080, 1920, 12, 12, false},  // 27 screen px
                                           TapCase{1080, 1920, 8, 18, false}));

TEST_F(PageInRun, TheDoubleTapWindowCountsFromTheLatestTap) {
  // A far tap, then 0.2 s later another: its partner 0.1 s after it is still a double tap,
  // though the first tap's window has run out meanwhile.
  Down(100, 100);
  Up(100, 100);
  Frames(12);
  Down(400, 400);
  Up(400, 400);
  Frames(6);
  // This tap comes 18 frames, or 0.3 seconds, after the first one, which would be too late if the
  // window still ran from there. Measured from the second tap it is 6 frames and 2 pixels away, so
  // it pairs.
  Down(402, 400);
  EXPECT_EQ(page->commandsUseSkis, 1);
}

// ---- Sensitivity ------------------------------------------------------------------------------

struct SensitivityCase {
  float editor;
  int sensitivity;
  float threshold;
};

// The table fits editor + 10 - sensitivity / 5, rounded to a whole number. For 50 and 60 that is
// 50 + 10 - 12 = 48; for 50 and 67 it is 46.6, giving 47; for 50 and 33 it is 53.4, giving 53.
class Sensitivity : public PageTest, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(Sensitivity, ThresholdsFollowTheSetting) {
  const SensitivityCase c = GetParam();
  // The stage is built separately so that the editor values can be put on the page before
  // BuildPage adjusts them. Set afterwards, they would simply overwrite the adjusted thresholds.
  BuildStage();
  page->minSwipeDistX = c.editor;
  page->minSwipeDistY = c.editor;
  Modules::valueSensitivity = c.sensitivity;
  BuildPage();
  EXPECT_FLOAT_EQ(page->minSwipeDistX, c.threshold);
  EXPECT_FLOAT_EQ(page->minSwipeDistY, c.threshold);
  EXPECT_FLOAT_EQ(page->originSwipeDistX, c.editor);
  // The slider again: from the editor value, not from the adjusted one.
  Modules::UpdateValueSensitivity();
  Modules::UpdateValueSensitivity();
  // If each update started from the adjusted value, the first row would drift from 48 to 46 and
  // then 44. Keeping the editor value in originSwipeDistX makes the update repeatable.
  EXPECT_FLOAT_EQ(page->minSwipeDistX, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(Values, Sensitivity,
                         ::testing::Values(SensitivityCase{50, 60, 48}, SensitivityCase{50, 0, 60},
                                           SensitivityCase{50, 100, 40}, SensitivityCase{50, 50, 50},
                                           SensitivityCase{50, 75, 45}, SensitivityCase{50, 67, 47},
                                           SensitivityCase{50, 33, 53}, SensitivityCase{70, 60, 68}));

// The page already exists when the setting changes, so the update has to reach it without a
// rebuild: 50 + 10 - 20 = 40.
TEST_F(PageTest, TheSliderMovesTheThresholdsOfTheLivePage) {
  BuildPage();
  Modules::valueSensitivity = 100;
  Modules::UpdateValueSensitivity();
  EXPECT_FLOAT_EQ(page->minSwipeDistX, 40);
  EXPECT_FLOAT_EQ(page->minSwipeDistY, 40);
}

// ---- Back key ---------------------------------------------------------------------------------

struct BackCase {
  const char* name;
  StatusGame status;
  bool dialogOpen;
  bool settingsInScene;
  bool expectPause;
  bool expectSettings;
};

class BackKeyOnPage : public PageTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyOnPage, ClosesNothingPausesOrOpensSettings) {
  const BackCase c = GetParam();
  BuildStage();
  Handle<Object> settings;
  // The last case leaves mesSetting unset, and the back key in the menu then has to do nothing at
  // all.
  if (c.settingsInScene) {
    settings = Plain("MessageSetting", false);
    page->mesSetting = settings;
  }
  BuildPage();
  if (c.status == StatusGame::play) {
    ASSERT_TRUE(StartRun());
  }
  // The missions dialog stands for any open dialog here. It is opened only after the run has
  // started, so that it is on screen when the key arrives.
  if (c.dialogOpen) missions->SetActive(true);
  BackKey();
  EXPECT_EQ(engine::Time::TimeScale() == 0.0f, c.expectPause) << c.name;
  EXPECT_EQ(pauseDialog->ActiveSelf(), c.expectPause) << c.name;
  if (settings) {
    EXPECT_EQ(settings->ActiveSelf(), c.expectSettings) << c.name;
  }
  // A pause stops time and shows its dialog but leaves statusGame at play. Code that needs to know
  // about a pause has to look at the time scale, not at the state.
  EXPECT_EQ(Modules::statusGame, c.status) << c.name << ": the pause keeps the state";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeyOnPage,
    ::testing::Values(BackCase{"run, dialog open", StatusGame::play, true, true, false, false},
                      BackCase{"menu, dialog open", StatusGame::menu, true, true, false, false},
                      BackCase{"run", StatusGame::play, false, true, true, false},
                      BackCase{"menu", StatusGame::menu, false, true, false, true},
                      BackCase{"menu, no settings dialog yet", StatusGame::menu, false, false, false, false}));
// clang-format on

TEST_F(PageTest, TheBackKeyDuringTheIntroDoesNothing) {
  BuildPage();
  page->ClickPlayGame(false);
  page->StartMainGame();
  // The start state lies between menu and play. The back key acts in those two, so this third
  // state needs its own check.
  ASSERT_EQ(Modules::statusGame, StatusGame::start);
  BackKey();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(pauseDialog->ActiveSelf());
}

TEST_F(PageTest, ThePauseButtonIsIgnoredInAnOnlineRace) {
  BuildPage();
  ASSERT_TRUE(StartRun());
  // Set once the run is going, so that the flag alone makes the difference between this click and
  // one that pauses.
  Modules::startViewOnline = true;
  page->ButtonPauseGameClick();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(pauseDialog->ActiveSelf());
}

// ---- Buy buttons ------------------------------------------------------------------------------

struct BuyCase {
  int headStarts, boosters;
  std::vector<std::pair<std::string, float>> buttons;  // code, height
};

class BuyButtons : public PageTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyButtons, OneButtonPerOwnedKindStackedFromTheBottom) {
  const BuyCase c = GetParam();
  BuildPage();
  // The totals are set after the page is built and before the run starts, because the buttons are
  // made from them at the start of the run.
  Modules::totalHeadStart = c.headStarts;
  Modules::totalScoreBooster = c.boosters;
  ASSERT_TRUE(StartRun());
  Object& container = *buyButtons.Get();
  ASSERT_EQ(container.ChildCount(), static_cast<int>(c.buttons.size()));
  for (size_t i = 0; i < c.buttons.size(); ++i) {
    Object* button = container.Child(static_cast<int>(i)).Get();
    const auto& [code, height] = c.buttons[i];
    EXPECT_EQ(button->GetComponentPtr<ButtonItemBuy>()->codeItem, code);
    // Buttons are 120 apart and an item the player does not own leaves no gap: with boosters only,
    // the booster button takes height 0 instead of 120.
    EXPECT_FLOAT_EQ(button->LocalPosition().y, height) << code;
    EXPECT_FLOAT_EQ(button->LocalPosition().x, 0) << code;
    const int count = code == "headStart" ? c.headStarts : c.boosters;
    EXPECT_EQ(button->FindChild("Number")->GetComponentPtr<engine::Text>()->GetText(), std::to_string(count));
    if (code == "headStart") {
      EXPECT_TRUE(button->FindChild("IconLock")->GetComponentPtr<engine::Image>()->Enabled())
          << "the head start stays locked until the hero may use it";
    }
  }
  // The lock icon and this flag have to agree: while it is false, the head start button shows its
  // lock.
  EXPECT_FALSE(Modules::allowUseHoverbike);
}

INSTANTIATE_TEST_SUITE_P(Counts, BuyButtons,
                         ::testing::Values(BuyCase{3, 0, {{"headStart", 0.0f}}},
                                           BuyCase{3, 2, {{"headStart", 0.0f}, {"scoreBooster", 120.0f}}},
                                           BuyCase{0, 2, {{"scoreBooster", 0.0f}}}, BuyCase{0, 0, {}}));

TEST_F(PageTest, RecreatingTheBuyButtonsReplacesThemAndKeepsTheLock) {
  BuildPage();
  Modules::totalHeadStart = 2;
  Modules::totalScoreBooster = 1;
  ASSERT_TRUE(StartRun());
  ASSERT_FALSE(Modules::allowUseHoverbike);
  Modules::totalScoreBooster = 0;
  page->ReCreateButtonItemBuys();
  Object& container = *buyButtons.Get();
  // No frame passes between the call and this count, so the old buttons must leave the container
  // at once. If they lingered until the end of the frame, the count would be 3.
  ASSERT_EQ(container.ChildCount(), 1);
  Object* button = container.Child(0).Get();
  EXPECT_EQ(button->GetComponentPtr<ButtonItemBuy>()->codeItem, "headStart");
  EXPECT_TRUE(button->FindChild("IconLock")->GetComponentPtr<engine::Image>()->Enabled());
}

// ---- Rating prompt ----------------------------------------------------------------------------

struct RateCase {
  int gameStarts;
  int rated;
  bool dialogOpen;
  bool shows;
};

// The prompt needs three things together: at least three game starts, no rating yet and no open
// dialog. The row with 7 starts shows that the count is a minimum and not an exact match.
class RatePrompt : public PageTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePrompt, OpensOneSecondAfterTheMenuFromTheThirdStartUntilRated) {
  const RateCase c = GetParam();
  Modules::totalUseGame = c.gameStarts;
  Modules::clickRate = c.rated;
  BuildPage();
  // The dialog opens after the page has been built, so the page has to look for open dialogs when
  // the second is up and not when it starts waiting.
  if (c.dialogOpen) missions->SetActive(true);
  Seconds(0.9f);
  EXPECT_FALSE(rate->ActiveSelf()) << "not before the second is up";
  Seconds(0.2f);
  EXPECT_EQ(rate->ActiveSelf(), c.shows);
}

INSTANTIATE_TEST_SUITE_P(Starts, RatePrompt,
                         ::testing::Values(RateCase{2, 0, false, false}, RateCase{3, 0, false, true},
                                           RateCase{7, 0, false, true}, RateCase{3, 1, false, false},
                                           RateCase{3, 0, true, false}));

TEST_F(PageTest, TheRatingPromptDoesNotOpenOnceTheRunHasStarted) {
  Modules::totalUseGame = 3;
  BuildPage();
  // Play is pressed while the prompt is still waiting for its second, and the wait must then come
  // to nothing.
  page->ClickPlayGame(true);
  Seconds(1.2f);
  EXPECT_FALSE(rate->ActiveSelf());
}

// ---- Menu set-up and the intro ----------------------------------------------------------------

TEST_F(PageTest, TheMenuPlacesHeroChaserCarAndRigOnTheGroundHeight) {
  // A height other than zero shows that each object is placed relative to the ground. The hero
  // stands 0.3 above it, which gives 2.3.
  Modules::pointHeroTerrain = 2.0f;
  BuildPage();
  ASSERT_NE(Hero(), nullptr);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Hero()->GetObject().Position(), Vector3(0, 2.3f, 0));
  EXPECT_EQ(Hero()->GetObject().Parent(), mainPage);
  EXPECT_EQ(cameraRig->Position(), Vector3(0, 2, 0));
  ASSERT_TRUE(page->createEnemyLeft);
  EXPECT_EQ(page->createEnemyLeft->Position(), Vector3(2, 2, 4));
  ASSERT_TRUE(page->carPolice);
  EXPECT_EQ(page->carPolice->Position(), Vector3(1, 2, 6));
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(play->ActiveSelf());
  // A second reset replaces the characters rather than adding to them.
  const Handle<Object> firstHero = Modules::mainCharacter;
  const Handle<Object> firstChaser = page->createEnemyLeft;
  page->ResetGame();
  // A handle yields null once its object is destroyed, so these checks show that the old
  // characters are gone right after ResetGame, without a frame in between.
  EXPECT_FALSE(firstHero.Get());
  EXPECT_FALSE(firstChaser.Get());
  EXPECT_NE(Modules::mainCharacter, firstHero);
}

TEST_F(PageTest, TheMenuPutsBackTheFogABalloonFlightThinned) {
  BuildPage();
  auto* fog = page->GetObject().AddComponent<ChangeHeightFog>();
  fog->fogOrigin = {70, 230};
  engine::RenderSettings::SetFog({1, 1, 1, 1}, 5, 40);  // as a flight left it
  page->ResetGame();
  EXPECT_FALSE(fog->Enabled()) << "the fog follows the hero only during a flight";
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogStart(), 70);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogEnd(), 230);
}

TEST_F(PageTest, AHeroCodeWithoutTemplateMakesTheStarterHero) {
  // A hand-edited save: the chosen code is no template's, so the starter is used and chosen.
  Modules::codeHeroUse = "999";
  Modules::listHeroUnlock = {"999", "001"};
  BuildPage();
  ASSERT_NE(Hero(), nullptr);
  EXPECT_EQ(Hero()->idHero, "001");
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  // The intro and the run start with it.
  ASSERT_TRUE(StartRun());
  Down(0, 0);
  Held(200, 0);
  Down(0, 0);
}

TEST_F(PageTest, TapToPlayRunsTheIntroIntoTheRun) {
  BuildPage();
  auto* animator = camera->GetComponentPtr<engine::Animator>();
  HeroController* h = Hero();
  ASSERT_NE(h, nullptr);
  // Kept because the intro moves the hero away from this point and has to bring it back to it.
  const Vector3 menuPoint = h->GetObject().Position();

  page->ClickPlayGame(true);
  EXPECT_TRUE(animator->IsTriggerSet("TriPlay"));
  EXPECT_FALSE(menu->ActiveSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the state changes at the animation's event";

  page->StartMainGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::start);
  EXPECT_TRUE(page->mesAniStart);
  EXPECT_FLOAT_EQ(page->timeAniStart, kIntroSeconds);
  EXPECT_EQ(h->GetObject().Position(), Vector3(0, 0, -4)) << "the hero steps back to its show point";
  EXPECT_FALSE(h->listObjectHide.front()->ActiveSelf());
  // Only x and z of the chaser's target are fixed; its height is taken from where the chaser
  // already stands.
  EXPECT_EQ(page->pointEnemyLeftTarget, Vector3(0.5f, page->createEnemyLeft->Position().y, -3));

  Seconds(kIntroSeconds * 0.5f);
  EXPECT_EQ(Modules::statusGame, StatusGame::start);
  EXPECT_FALSE(play->ActiveSelf());

  ASSERT_GT(FramesUntil([] { return Modules::statusGame == StatusGame::play; }, 60), 0);
  // Positions are compared exactly, so the last step of the intro has to set the target itself. A
  // movement that merely comes close would fail here.
  EXPECT_EQ(h->GetObject().Position(), menuPoint) << "the intro ends exactly on the target";
  EXPECT_TRUE(play->ActiveSelf());
  EXPECT_FALSE(page->mesAniStart);
  EXPECT_EQ(h->onlyShowMenu, 0);
  EXPECT_EQ(h->statusHero, StatusHero::run);
}

TEST_F(PageTest, ThePoliceCarLeavesFiveSecondsIntoTheRun) {
  BuildPage();
  ASSERT_TRUE(page->carPolice);
  ASSERT_TRUE(StartRun());
  EXPECT_TRUE(page->carPolice->ActiveSelf());
  Seconds(4.2f);
  EXPECT_FALSE(page->carPolice->ActiveSelf());
}

TEST_F(PageTest, TheTutorialRunShowsTheGuideInsteadOfTheMissions) {
  Modules::gameGuide = "YES";
  BuildStage();
  Handle<Object> guide = Plain("PanelGameGuide", false);
  engine::CreateObject("TextGuide", guide)->AddComponent<engine::Text>();
  // The panel is attached to the page before BuildPage, and its text child exists by then, so the
  // page finds the guide complete when the run starts.
  page->panelGameGuide = guide;
  BuildPage();
  ASSERT_TRUE(StartRun());
  EXPECT_TRUE(guide->ActiveSelf());
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FALSE(Modules::allowUseHoverbike);
}

TEST_F(PageTest, MenuCountersShowGainsEveryTwoSeconds) {
  Modules::totalSkis = 3;
  Modules::totalKey = 5;
  BuildStage();
  Handle<Object> skisLabel = Plain("TextSkis");
  Handle<Object> keyLabel = Plain("TextKey");
  page->textSkis = engine::HandleOf(skisLabel->AddComponent<engine::Text>());
  page->textKey = engine::HandleOf(keyLabel->AddComponent<engine::Text>());
  BuildPage();
  // The labels refresh every two seconds, so 2.5 seconds takes in the first refresh. The two
  // seconds further down reach 4.5 and take in the one at 4, after the key total has changed.
  Seconds(2.5f);
  EXPECT_EQ(page->oldValueSkis, 3);
  EXPECT_EQ(page->textSkis->GetText(), "3");
  EXPECT_EQ(page->textKey->GetText(), "5");
  Modules::totalKey = 9;
  Seconds(2.0f);
  EXPECT_EQ(page->oldValueKeys, 9);
  EXPECT_EQ(page->textKey->GetText(), "9");
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// ---- Score to beat ----------------------------------------------------------------------------

struct RivalCase {
  const char* name;
  std::vector<std::string> rivals;
  std::vector<float> scores;
  float bestScore;
  std::string shownName;
  float scoreToBeat;
};

class ScoreToBeat : public PageTest, public ::testing::WithParamInterface<RivalCase> {};

TEST_P(ScoreToBeat, ShowsTheLastRivalOrThePlayersOwnBest) {
  const RivalCase c = GetParam();
  BuildStage();
  Handle<Object> panel = Plain("PanelHighScoreNow", false);
  engine::CreateObject("Avatar", panel)->AddComponent<engine::Image>();
  engine::CreateObject("TextHighScore", panel)->AddComponent<engine::Text>();
  page->panelHighScoreNow = panel;
  BuildPage();
  Modules::totalScore = c.bestScore;
  Modules::fbNameEnemy = c.rivals;
  Modules::fbHighScore = c.scores;
  // Names, scores and avatars are parallel lists, so the avatars must have as many entries as the
  // names even though they are empty here.
  Modules::fbAvatarEnemy.assign(c.rivals.size(), "");
  ASSERT_TRUE(StartRun());
  // The first attempt comes one second into the run. With no rivals the retries follow at 2, 3, 4,
  // 5 and 6 seconds: the panel is still hidden at 5.6 and shows by 6.2 with the player's own best.
  Seconds(1.1f);
  if (c.rivals.empty()) {
    // No rivals yet: five retries a second apart before the panel gives up waiting.
    EXPECT_FALSE(panel->ActiveSelf()) << c.name;
    Seconds(4.5f);
    EXPECT_FALSE(panel->ActiveSelf()) << c.name;
    Seconds(0.6f);
  }
  EXPECT_TRUE(panel->ActiveSelf()) << c.name;
  EXPECT_EQ(panel->FindChild("TextHighScore")->GetComponentPtr<engine::Text>()->GetText(), c.shownName) << c.name;
  EXPECT_FLOAT_EQ(Modules::totalScoreNow, c.scoreToBeat) << c.name;
  // The retry counter is back at zero once the panel shows, so the next run gets its full number
  // of attempts.
  EXPECT_EQ(page->Runtime, 0) << c.name;
}

// The second case expects 500, the score of the last rival, and not the 900 of the first or the
// player's own 300. The name is shown in capitals.
INSTANTIATE_TEST_SUITE_P(Rivals, ScoreToBeat,
                         ::testing::Values(RivalCase{"no rivals", {}, {}, 700, "HIGH SCORE", 700},
                                           RivalCase{"rivals", {"ann", "Bob k"}, {900, 500}, 300, "BOB K", 500}));

TEST_F(PageTest, ScoreToBeatRetriesStopWithTheRun) {
  BuildStage();
  Handle<Object> panel = Plain("PanelHighScoreNow", false);
  page->panelHighScoreNow = panel;
  BuildPage();
  ASSERT_TRUE(StartRun());
  Seconds(2.2f);
  ASSERT_FALSE(panel->ActiveSelf());
  page->ResetGame();  // home from the pause dialog
  // Left running, the retries would bring up the panel at 6 seconds, 3.8 seconds from here.
  // Waiting 6 seconds goes well past that point.
  Seconds(6.0f);
  EXPECT_FALSE(panel->ActiveSelf()) << "a retry of the abandoned run must not show it in the menu";
}

struct RivalPictureCase {
  const char* name;
  std::vector<uint8_t> body;
  bool shown;
  engine::PixelRect corner;
};

std::vector<uint8_t> BrokenPng() {
  std::vector<uint8_t> png = engine::Picture(64, 64).EncodePng();
  png.resize(20);
  return png;
}

class RivalPicture : public PageTest, public ::testing::WithParamInterface<RivalPictureCase> {};

TEST_P(RivalPicture, ComesInTheBackgroundAndTheNameIsDrawnAsTyped) {
  const RivalPictureCase c = GetParam();
  engine::Web::Install();
  vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
  web.ReplyBytes("http://pics.test/bo.png", 200, c.body, 3);
  BuildStage();
  Handle<Object> panel = Plain("PanelHighScoreNow", false);
  auto* avatar = engine::CreateObject("Avatar", panel)->AddComponent<engine::Image>();
  auto* name = engine::CreateObject("TextHighScore", panel)->AddComponent<engine::Text>();
  page->panelHighScoreNow = panel;
  BuildPage();
  Modules::iconAvatarNull = std::make_shared<engine::Sprite>();
  avatar->SetSprite(std::make_shared<engine::Sprite>());  // the last run's rival
  Modules::totalScore = 300;
  Modules::fbNameEnemy = {"<color=red>bo</color>"};
  Modules::fbHighScore = {500};
  Modules::fbAvatarEnemy = {"http://pics.test/bo.png"};
  ASSERT_TRUE(StartRun());
  ASSERT_GT(FramesUntil([&] { return panel->ActiveSelf(); }), 0);
  EXPECT_EQ(avatar->GetSprite(), Modules::iconAvatarNull) << "the template's until the picture comes";
  EXPECT_EQ(name->GetText(), "<COLOR=RED>BO</COLOR>");
  EXPECT_FALSE(name->richText) << "another player's name is drawn as typed";
  Frames(5);
  ASSERT_EQ(web.SentRequests().size(), 1u);
  if (c.shown) {
    ASSERT_NE(avatar->GetSprite(), Modules::iconAvatarNull);
    EXPECT_EQ(avatar->GetSprite()->Rect(), c.corner);
    EXPECT_EQ(avatar->GetSprite()->Pivot(), engine::Vector2(0, 0));
  } else {
    EXPECT_EQ(avatar->GetSprite(), Modules::iconAvatarNull);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RivalPicture,
    ::testing::Values(
        RivalPictureCase{"larger than the panel", engine::Picture(200, 150).EncodePng(), true, {0, 0, 128, 128}},
        RivalPictureCase{"small", engine::Picture(64, 64).EncodePng(), true, {0, 0, 64, 64}},
        RivalPictureCase{"broken", BrokenPng(), false, {}},
        RivalPictureCase{"too large to decode", engine::Picture(2000, 16).EncodePng(), false, {}}));

// ---- Texts ------------------------------------------------------------------------------------

TEST_F(PageTest, LabelsTakeTheCurrentLanguage) {
  ASSERT_GE(AllLanguages::menuTapToPlay.size(), 2u);
  BuildStage();
  Handle<Object> tap = Plain("TextTapToPlay");
  Handle<Object> need = Plain("TextNeedKeys");
  Handle<Object> keys = Plain("TextTotalKeySave");
  page->textTapToPlay = engine::HandleOf(tap->AddComponent<engine::Text>());
  page->textNeedKeys = engine::HandleOf(need->AddComponent<engine::Text>());
  page->textTotalKeySave = engine::HandleOf(keys->AddComponent<engine::Text>());
  BuildPage();
  // Two languages are set in turn on the same page, so the labels have to be replaced on each call
  // and not just filled once.
  for (int language : {0, 1}) {
    Modules::indexLanguage = language;
    page->ChangeAllLanguage();
    const auto i = static_cast<size_t>(language);
    EXPECT_EQ(page->textTapToPlay->GetText(), AllLanguages::menuTapToPlay[i]);
    // This label joins a translated word with a number, so it is written again with the number
    // after the language has changed.
    page->UpdateNeedKeys(4);
    EXPECT_EQ(page->textNeedKeys->GetText(), AllLanguages::playKeyNeed[i] + " 4");
  }
  Modules::totalKey = 12;
  page->UpdateKeys();
  EXPECT_EQ(page->textTotalKeySave->GetText(), "12");
}

}  // namespace
}  // namespace pagetest
