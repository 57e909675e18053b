// The ready-made UI motion: the dialog controller's open and close pop as the game drives it
// (show, TriOpen, TriClose, DeactiveBox hides it, show again), page fades and the banner slide.
#include "engine/anim/ui_clips.h"
#include "anim_fixture.h"
#include "engine/anim/canvas_group.h"

namespace vxanim {
namespace {

using engine::Animator;
using engine::CanvasGroup;
using engine::ClipPlayer;
using engine::Handle;
using engine::Object;
using engine::Vector3;

// The group and the animator are components of root; box is the child that gets scaled.
struct Dialog {
  Handle<Object> root;
  Handle<Object> box;
  Animator* animator;
  CanvasGroup* group;
};

Dialog MakeDialog() {
  Dialog d;
  d.root = engine::CreateObject("DialogSettings");
  d.box = engine::CreateObject("Box", d.root);
  d.group = d.root->AddComponent<CanvasGroup>();
  // With this flag the Receiver switches the root off when DeactiveBox arrives, standing in for
  // the game's own handler.
  d.root->AddComponent<Receiver>()->hideOnBox = true;
  d.animator = d.root->AddComponent<Animator>();
  engine::DialogPop pop;
  pop.box = "Box";  // the root fades, its box pops
  d.animator->SetController(engine::MakeDialogController(pop));
  // The test sets the time scale to 0 before opening, so without this the dialog would never leave
  // its first pose.
  d.animator->unscaledTime = true;  // settings dialogs open over a paused game
  return d;
}

TEST_F(AnimTest, DialogOpensWithAPopAndClosesIntoDeactiveBox) {
  Dialog d = MakeDialog();
  Frames(2);
  EXPECT_TRUE(d.animator->IsInState("Idle"));
  engine::Time::SetTimeScale(0);

  d.animator->SetTrigger(engine::kTriggerOpen);
  Frames(1);
  ASSERT_TRUE(d.animator->IsInState("Open"));
  EXPECT_NEAR(d.box->LocalScale().x, 0.6f, 1e-5);
  EXPECT_NEAR(d.group->alpha, 0, 1e-5);
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    peak = std::max(peak, d.box->LocalScale().x);
  }
  EXPECT_GT(peak, 1.05f) << "overshoots before settling";
  EXPECT_FLOAT_EQ(d.box->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(d.group->alpha, 1);
  EXPECT_EQ(Count("DialogSettings.PlayAudioShow"), 1);

  d.animator->SetTrigger(engine::kTriggerClose);
  Frames(1);
  ASSERT_TRUE(d.animator->IsInState("Close"));
  Frames(30);
  EXPECT_EQ(Count("DialogSettings.DeactiveBox"), 1);
  EXPECT_FALSE(d.root->ActiveSelf()) << "the receiver hid the dialog at the end of the close";
  EXPECT_NEAR(d.box->LocalScale().x, 0.6f, 1e-5);
  EXPECT_NEAR(d.group->alpha, 0, 1e-5);

  // Shown again: back in Idle, so the next TriOpen pops it open from the start.
  d.root->SetActive(true);
  EXPECT_TRUE(d.animator->IsInState("Idle"));
  d.animator->SetTrigger(engine::kTriggerOpen);
  Frames(30);
  EXPECT_TRUE(d.animator->IsInState("Open"));
  EXPECT_FLOAT_EQ(d.box->LocalScale().x, 1);
  EXPECT_EQ(Count("DialogSettings.PlayAudioShow"), 2);
  EXPECT_EQ(Count("DialogSettings.DeactiveBox"), 1);
  EXPECT_TRUE(AnimLines().empty());
}

TEST_F(AnimTest, PageFadesEndAtTheirAlphaAndFireTheirEndEvent) {
  for (bool fadeIn : {true, false}) {
    TearDown();
    SetUp();
    Handle<Object> page = engine::CreateObject("Page");
    auto* group = page->AddComponent<CanvasGroup>();
    page->AddComponent<Receiver>();
    auto* player = page->AddComponent<ClipPlayer>();
    engine::PageFade fade;
    fade.fadeIn = fadeIn;
    fade.seconds = 0.3f;
    fade.endEvent = "Hit";
    auto clip = engine::MakePageFadeClip(fade);
    player->AddClip(clip);
    player->Play(clip->Name());
    Frames(1, 0.15f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
    EXPECT_EQ(Count("Page.Hit"), 0);
    Frames(3, 0.15f);
    EXPECT_FLOAT_EQ(group->alpha, fadeIn ? 1.0f : 0.0f);
    EXPECT_EQ(Count("Page.Hit"), 1);
  }
}

TEST_F(AnimTest, BannerSlidesInHoldsAndSlidesOut) {
  Handle<Object> banner = engine::CreateObject("TextEffect");
  Handle<Object> text = engine::CreateObject("Text", banner);
  auto* player = banner->AddComponent<ClipPlayer>();
  engine::BannerSlide slide;
  slide.path = "Text";
  slide.rest = Vector3(0, 200, 0);
  player->AddClip(engine::MakeBannerClip("BonusRoad", slide));
  player->Play("BonusRoad");
  struct Row {
    float dt;
    float x;
  };
  // In over 0.3 s from +600, held 1.2 s, out over 0.3 s to -600.
  const Row rows[] = {{0.15f, 300}, {0.15f, 0}, {1.2f, 0}, {0.15f, -300}, {0.15f, -600}};
  for (const Row& r : rows) {
    Frames(1, r.dt);
    EXPECT_NEAR(text->LocalPosition().x, r.x, 1e-2);
    EXPECT_FLOAT_EQ(text->LocalPosition().y, 200);
  }
  Frames(1, 0.1f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(text->LocalPosition().x, -600, 1e-2) << "the end pose stays";
}

}  // namespace
}  // namespace vxanim
