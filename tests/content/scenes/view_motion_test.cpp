// What the views' clips do once the game drives them: the resume count-down steps once a second
// on unscaled time while the game is stopped, the pause dialog pops while stopped, banners slide
// through their resting point and hide themselves, copies made at a point show at that point, and
// the "+N" pop-up rises and fades.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ui/main_page_view.h"
#include "content/ui/run_banners.h"
#include "content/ui/run_dialogs.h"
#include "engine/anim/animator.h"
#include "engine/anim/canvas_group.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/internal/world_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/content/scenes/views_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

// Adds nothing to the shared fixture except a suite name, so each test starts from a cleaned
// engine and an empty event list.
class ViewMotion : public vxviews::ViewsTest {};

// Reads the place from the RectTransform, not from the object's own local position. The object
// must have that component, as the pointer is not checked.
Vector2 RectLocal(const Handle<Object>& o) { return o->GetComponentPtr<engine::RectTransform>()->LocalPosition(); }

TEST_F(ViewMotion, TheCountDownNumberStepsOncePerSecondWhileTheGameIsStopped) {
  const content::CountTimeDialog d = content::BuildCountTimeDialog(0);
  d.mesCountTime->SetActive(true);
  engine::Time::SetTimeScale(0);
  // What the count-down does: a copy at (0, -35) under the dialog, keeping its local placement.
  Handle<Object> number = engine::Instantiate(d.effectCount, Vector3(0, -35, 0));
  number->SetParent(d.mesCountTime, false);
  number->AddComponent<vxviews::EventSink>();
  struct Step {
    float until;  // unscaled seconds since the copy was made
    int events;
  };
  const Step steps[] = {{0.5f, 0}, {0.95f, 0}, {1.05f, 1}, {1.95f, 1}, {2.05f, 2}, {3.05f, 3}};
  float now = 0;
  for (const Step& s : steps) {
    Seconds(s.until - now, 1.0f / 100.0f);
    now = s.until;
    EXPECT_EQ(vxviews::Count("UpdateValueCount"), s.events) << "after " << s.until << " s";
  }
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  const Vector2 at = RectLocal(number);
  EXPECT_NEAR(at.x, 0, 0.01f);
  EXPECT_NEAR(at.y, -35, 0.01f);
}

TEST_F(ViewMotion, ThePauseDialogPopsOpenWhileTheGameIsStopped) {
  const content::PauseDialog d = content::BuildPauseDialog(0);
  const content::SaveMeDialog s = content::BuildSaveMeDialog(0);
  engine::Time::SetTimeScale(0);
  for (Handle<Object> root : {d.mesPauseGame, s.mesSaveMeBox}) {
    root->SetActive(true);
    root->GetComponentPtr<engine::Animator>()->SetTrigger(engine::kTriggerOpen);
  }
  Seconds(0.4f);
  Handle<Object> panel = d.mesPauseGame->FindChild("Panel");
  EXPECT_NEAR(panel->LocalScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(d.mesPauseGame->GetComponentPtr<engine::UiGroup>()->alpha, 1.0f, 1e-3f);
  EXPECT_TRUE(d.mesPauseGame->GetComponentPtr<engine::Animator>()->IsInState("Open"));
  // The save-me dialog shows during a running game: on stopped time it has not opened.
  EXPECT_FALSE(s.mesSaveMeBox->GetComponentPtr<engine::Animator>()->IsInState("Open"));
}

TEST_F(ViewMotion, BannersSlideThroughTheirRestAndHideAtTheEnd) {
  const content::RunBanners b = content::BuildRunBanners(0);
  struct Case {
    const char* state;
    Handle<Object> root;
    Handle<Object> word;
    Vector2 rest;
    bool slides;  // the bonus words slide; the win / lose line scales in place
  };
  const Case cases[] = {
      {content::kStateBonusRoad, b.panelTextEffectBonus, b.textBonusTop->GetObject().Self(), {0, 48}, true},
      {content::kStateBonusRoad, b.panelTextEffectBonus, b.textBonusBottom->GetObject().Self(), {0, -52}, true},
      {content::kStateWinLose, b.panelTextEffectWinLose, b.textWinLoseMain->GetObject().Self(), {0, -6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word->Name());
    vxviews::Events().clear();
    c.root->AddComponent<vxviews::EventSink>();
    c.root->SetActive(true);
    auto* animator = c.root->GetComponentPtr<engine::Animator>();
    animator->Play(c.state);
    Seconds(0.05f);
    if (c.slides) {
      EXPECT_GT(std::fabs(RectLocal(c.word).x), 300.0f) << "starts off screen";
    }
    Seconds(0.95f);
    EXPECT_NEAR(RectLocal(c.word).x, c.rest.x, 0.5f);
    EXPECT_NEAR(RectLocal(c.word).y, c.rest.y, 0.5f);
    EXPECT_NEAR(c.root->GetComponentPtr<engine::UiGroup>()->alpha, 1.0f, 1e-3f);
    EXPECT_EQ(vxviews::Count("DeactiveBox"), 0);
    Seconds(2.0f);
    EXPECT_EQ(vxviews::Count("DeactiveBox"), 1);
    c.root->SetActive(false);
    engine::World::Get().Destroy(Handle<engine::Component>(c.root->GetComponent<vxviews::EventSink>()));
    engine::WorldFrame::RunDestroyQueue();
  }
}

TEST_F(ViewMotion, CopiesMadeAtAPointShowThere) {
  const content::MainPageView v = content::BuildMainPageView(0);
  v.containUIPlay->SetActive(true);
  struct Case {
    const char* what;
    Handle<Object> source, parent;
    Vector3 at;
  };
  // The first two rows copy one template into the same container at y = 0 and y = 120, so a copy
  // that ignored its point would fail on the second.
  const Case cases[] = {
      {"head-start button", v.panelShowBuyItems, v.containButtonBuy, {0, 0, 0}},
      {"score-booster button", v.panelShowBuyItems, v.containButtonBuy, {0, 120, 0}},
      {"coin pop-up", v.panelEffectAddPoint, v.containEffectAddPoint, {-60, 210, 0}},
      {"board pop-up", v.panelEffectAddPoint, v.parentSkis, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Handle<Object> copy = engine::Instantiate(c.source, c.at);
    // Passing false keeps the point given to Instantiate as the local position under the new
    // parent.
    copy->SetParent(c.parent, false);
    // The copy turns its local position into its rectangle's place during a frame, so one must run
    // before reading it.
    engine::Frame::Run(1.0f / 60.0f);
    const Vector2 p = RectLocal(copy);
    EXPECT_NEAR(p.x, c.at.x, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.at.y, 0.01f) << c.what;
  }
}

TEST_F(ViewMotion, TheBuyButtonPopsOpenAndThePopUpRisesAndFades) {
  const content::MainPageView v = content::BuildMainPageView(0);
  v.containUIPlay->SetActive(true);
  Handle<Object> buy = engine::Instantiate(v.panelShowBuyItems, v.containButtonBuy);
  buy->GetComponentPtr<engine::Animator>()->SetTrigger(engine::kTriggerOpen);
  Handle<Object> pop = engine::Instantiate(v.panelEffectAddPoint, v.containEffectAddPoint);
  Handle<Object> text = pop->FindChild("TextXPoint");
  ASSERT_TRUE(text);
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_LT(buy->LocalScale().x, 0.8f);
  const float startY = RectLocal(text).y;
  Seconds(0.3f);
  EXPECT_NEAR(buy->LocalScale().x, 1.0f, 1e-3f);
  EXPECT_GT(RectLocal(text).y, startY + 30);
  Seconds(0.3f);
  EXPECT_LT(pop->GetComponentPtr<engine::UiGroup>()->alpha, 0.05f);
  // The copy's shadow follows the copy's own text, not the template's.
  text->GetComponentPtr<engine::Text>()->SetText("+25");
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_EQ(pop->FindChild("TextXPointShadow")->GetComponentPtr<engine::Text>()->GetText(), "+25");
  EXPECT_EQ(v.panelEffectAddPoint->FindChild("TextXPointShadow")->GetComponentPtr<engine::Text>()->GetText(), "+1");
}

}  // namespace
