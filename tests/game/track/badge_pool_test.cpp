// The badges of passed rivals come from the track generator's pool: a badge shows for a second and
// goes back, the next one is the same copy with the new name and picture, and a run passing rival
// after rival keeps lending the few copies that can show at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/track/terrain_controller.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;

namespace {

class BadgePool : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Handle<Object> badge = engine::World::Get().CreateTemplate("EffectAvatar");
    engine::CreateObject("Avatar", badge)->AddComponent<engine::Image>();
    engine::CreateObject("TextHighScore", badge)->AddComponent<engine::Text>();
    Handle<Object> camera = engine::CreateObject("Track");
    tc = camera->AddComponent<TerrainController>();
    // Only the badges are under test: the generator itself does not run.
    tc->SetEnabled(false);
    tc->effectAvatar = badge;
    tc->containEffectAvatar = engine::CreateObject("ContainEffectAvatar");
    Frames(30);  // past the throttle of the first badge
  }

  Object* Container() const { return tc->containEffectAvatar.Get(); }
  static std::string Name(Object* badge) {
    return badge->FindChild("TextHighScore")->GetComponentPtr<engine::Text>()->GetText();
  }

  TerrainController* tc = nullptr;
};

TEST_F(BadgePool, TheNextBadgeIsTheSameCopyWithTheNewRival) {
  auto amy = std::make_shared<engine::Sprite>();
  auto zed = std::make_shared<engine::Sprite>();
  tc->CreateEffectAvatar(amy, "AMY");
  ASSERT_EQ(Container()->ChildCount(), 1);
  const Handle<Object> first = Container()->Child(0);
  Frames(62);
  ASSERT_EQ(Container()->ChildCount(), 0) << "gone after a second";
  ASSERT_TRUE(first) << "kept for the next one";
  EXPECT_FALSE(first->ActiveInHierarchy());

  tc->CreateEffectAvatar(zed, "ZED");
  ASSERT_EQ(Container()->ChildCount(), 1);
  Object* badge = Container()->ChildrenView()[0];
  EXPECT_EQ(badge->Self(), first);
  EXPECT_EQ(Name(badge), "ZED");
  EXPECT_EQ(badge->FindChild("Avatar")->GetComponentPtr<engine::Image>()->GetSprite(), zed);
  Frames(62);
  EXPECT_EQ(Container()->ChildCount(), 0);
}

TEST_F(BadgePool, RivalAfterRivalLendsTheFewCopiesThatShowAtOnce) {
  size_t objects = 0;
  for (int wave = 0; wave < 4; ++wave) {
    SCOPED_TRACE(wave);
    for (int i = 0; i < 5; ++i) {
      tc->CreateEffectAvatar(nullptr, "R" + std::to_string(i));
      Frames(13);  // a little over the 0.2 s between two badges
    }
    EXPECT_GE(Container()->ChildCount(), 4) << "several show at once";
    Frames(70);
    EXPECT_EQ(Container()->ChildCount(), 0);
    if (wave == 1) objects = engine::World::Get().ObjectCount();
    if (wave > 1) {
      EXPECT_EQ(engine::World::Get().ObjectCount(), objects) << "no new copies once the pool holds enough";
    }
  }
}

}  // namespace
