// Tracks: each property's curve as the player samples it onto the bound object, stepped keys,
// paths to descendants, and what happens when a target is missing.
#include <functional>

#include "anim_fixture.h"
#include "engine/anim/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vxanim {
namespace {

using engine::AnimationClip;
using engine::ClipPlayer;
using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Quaternion;
using engine::TrackProperty;
using engine::Vector3;

// Angle in degrees, 0 to 180, between two unit rotations. Their dot product is the cosine of half
// the angle, hence the doubling: 0.7071 gives 45, so 90 degrees. fabs is needed because q and -q
// are the same rotation, and min keeps a dot rounded above 1 from turning acos into NaN. One float
// step below 1 already reads as about 0.04 degrees, so tolerances much under 0.05 would fail on
// rounding.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST_F(AnimTest, EachPropertyFollowsItsCurveOnTheNamedDescendant) {
  struct Row {
    const char* what;
    std::function<void(engine::Track&)> keys;
    TrackProperty property;
    // Reads the driven value at t = 0.25 s of a 1 s clip.
    std::function<void(Object&)> check;
  };
  const Row rows[] = {
      {"position, linear", [](engine::Track& t) { t.Key(0, Vector3(0, 0, 0)).Key(1, Vector3(4, -8, 2)); },
       TrackProperty::LocalPosition,
       [](Object& o) {
         EXPECT_NEAR(o.LocalPosition().x, 1, 1e-4);
         EXPECT_NEAR(o.LocalPosition().y, -2, 1e-4);
         EXPECT_NEAR(o.LocalPosition().z, 0.5f, 1e-4);
       }},
      {"scale, linear", [](engine::Track& t) { t.Key(0, Vector3(1)).Key(1, Vector3(3)); }, TrackProperty::LocalScale,
       [](Object& o) { EXPECT_NEAR(o.LocalScale().y, 1.5f, 1e-4); }},
      {"stepped key holds until the next", [](engine::Track& t) { t.Key(0, Vector3(1), true).Key(1, Vector3(3)); },
       TrackProperty::LocalScale, [](Object& o) { EXPECT_FLOAT_EQ(o.LocalScale().x, 1); }},
      {"rotation slerps along the shorter arc",
       [](engine::Track& t) {
         t.Key(0, engine::EulerToQuaternion(Vector3(0, 350, 0))).Key(1, engine::EulerToQuaternion(Vector3(0, 30, 0)));
       },
       TrackProperty::LocalRotation,
       [](Object& o) {
         EXPECT_NEAR(AngleBetween(o.LocalRotation(), engine::EulerToQuaternion(Vector3(0, 0, 0))), 0, 0.05f);
       }},
      {"rotation turns at a steady rate, not a straight-line blend",
       [](engine::Track& t) { t.Key(0, Quaternion(1, 0, 0, 0)).Key(1, engine::EulerToQuaternion(Vector3(170, 0, 0))); },
       TrackProperty::LocalRotation,
       [](Object& o) { EXPECT_NEAR(AngleBetween(o.LocalRotation(), Quaternion(1, 0, 0, 0)), 42.5f, 0.05f); }},
      {"Euler keys turn the long way when keyed so",
       [](engine::Track& t) { t.Key(0, Vector3(0, 0, 0)).Key(1, Vector3(0, 360, 0)); }, TrackProperty::LocalEulerAngles,
       [](Object& o) {
         EXPECT_NEAR(AngleBetween(o.LocalRotation(), engine::EulerToQuaternion(Vector3(0, 90, 0))), 0, 0.05f);
       }},
      {"group alpha", [](engine::Track& t) { t.Key(0, 0.0f).Key(1, 1.0f); }, TrackProperty::GroupAlpha,
       [](Object& o) { EXPECT_NEAR(o.GetComponentPtr<engine::CanvasGroup>()->alpha, 0.25f, 1e-4); }},
      {"active is always stepped", [](engine::Track& t) { t.Key(0, 0.0f).Key(0.5f, 1.0f); }, TrackProperty::Active,
       [](Object& o) { EXPECT_FALSE(o.ActiveSelf()); }},
      {"colour of an image", [](engine::Track& t) { t.Key(0, Color(1, 0, 0, 1)).Key(1, Color(0, 0, 1, 0)); },
       TrackProperty::Color,
       [](Object& o) {
         const Color c = o.GetComponentPtr<engine::Image>()->GetColor();
         EXPECT_NEAR(c.r, 0.75f, 1e-4);
         EXPECT_NEAR(c.b, 0.25f, 1e-4);
         EXPECT_NEAR(c.a, 0.75f, 1e-4);
       }},
  };
  for (const Row& row : rows) {
    TearDown();
    SetUp();
    Handle<Object> hero = engine::CreateObject("Hero");
    Handle<Object> body = engine::CreateObject("Body", hero);
    Handle<Object> arm = engine::CreateObject("Arm", body);
    arm->AddComponent<engine::CanvasGroup>();
    arm->AddComponent<engine::Image>();
    auto clip = std::make_shared<AnimationClip>("Pose", 1.0f);
    row.keys(clip->AddTrack("Body/Arm", row.property));
    auto* player = hero->AddComponent<ClipPlayer>();
    player->AddClip(clip);
    player->Play("Pose");
    Frames(1, 0.25f);
    SCOPED_TRACE(row.what);
    row.check(*arm);
    EXPECT_TRUE(AnimLines().empty());
  }
}

TEST_F(AnimTest, ColourTracksFallBackToTheTargetsText) {
  Handle<Object> label = engine::CreateObject("Label");
  label->AddComponent<engine::Text>();
  auto clip = std::make_shared<AnimationClip>("Blink", 1.0f);
  clip->AddTrack("", TrackProperty::Color).Key(0, Color(0, 0, 0, 1)).Key(1, Color(1, 1, 1, 1));
  auto* player = label->AddComponent<ClipPlayer>();
  player->AddClip(clip);
  player->Play("Blink");
  Frames(1, 0.5f);
  EXPECT_NEAR(label->GetComponentPtr<engine::Text>()->GetColor().g, 0.5f, 1e-4);
}

TEST_F(AnimTest, AMissingTargetLogsOnceAndTheRestOfTheClipPlays) {
  Handle<Object> hero = engine::CreateObject("Hero");
  Handle<Object> arm = engine::CreateObject("Arm", engine::CreateObject("Body", hero));
  auto clip = std::make_shared<AnimationClip>("Wave", 0.5f);
  clip->AddTrack("Body/Tail", TrackProperty::LocalPosition).Key(0, Vector3(0)).Key(0.5f, Vector3(1));
  clip->AddTrack("Body/Tail", TrackProperty::LocalScale).Key(0, Vector3(1)).Key(0.5f, Vector3(2));
  clip->AddTrack("Body/Arm", TrackProperty::LocalPosition).Key(0, Vector3(0)).Key(0.5f, Vector3(0, 5, 0));
  clip->AddTrack("Body/Arm", TrackProperty::GroupAlpha).Key(0, 0.0f).Key(0.5f, 1.0f);  // Arm has no CanvasGroup
  clip->AddEvent(0.25f, "Hit");
  hero->AddComponent<Receiver>();
  auto* player = hero->AddComponent<ClipPlayer>();
  player->AddClip(clip);
  player->Play("Wave");
  Frames(10, 0.1f);  // two passes: the binding is reused, not re-reported
  player->Stop();
  player->Play("Wave");  // a restart binds again
  Frames(1, 0.1f);
  EXPECT_NEAR(arm->LocalPosition().y, 1, 1e-4) << "the bound track still plays";
  EXPECT_EQ(Count("Hero.Hit"), 2) << "events still fire";
  ASSERT_EQ(AnimLines().size(), 2u) << "one line per missing target, not per track or frame";
  EXPECT_NE(AnimLines()[0].find("\"Body/Tail\""), std::string::npos) << AnimLines()[0];
  EXPECT_NE(AnimLines()[1].find("CanvasGroup"), std::string::npos) << AnimLines()[1];
}

TEST_F(AnimTest, ADescendantCreatedAfterPlayIsBoundAtTheFirstAdvance) {
  Handle<Object> hero = engine::CreateObject("Hero");
  auto clip = std::make_shared<AnimationClip>("Wave", 1.0f);
  clip->AddTrack("Arm", TrackProperty::LocalPosition).Key(0, Vector3(0)).Key(1, Vector3(1, 0, 0));
  auto* player = hero->AddComponent<ClipPlayer>();
  player->AddClip(clip);
  player->Play("Wave");
  Handle<Object> arm = engine::CreateObject("Arm", hero);
  Frames(1, 0.5f);
  EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-4);
  EXPECT_TRUE(AnimLines().empty());
}

}  // namespace
}  // namespace vxanim
