// The run's control icons: each lies inside its own picture apart from the others and is drawn
// where its shape says — the pause bars with a gap between them, the ring hollow (a radial fill
// over it must read as a ring, not a pie), the arrow's tip at the top (the tutorial turns it from
// there), the glow fading out before its edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/icon_atlas.h"
#include "engine/render/sprite.h"

namespace {

struct Probe {
  const char* icon;
  engine::SpriteRef sprite;
  // Points in the icon's own 96 px box, from its lower left.
  std::vector<engine::Vector2> solid, clear;
};

std::vector<Probe> Probes() {
  const content::IconAtlas& a = content::Icons();
  return {
      {"pause", a.pause, {{33, 48}, {63, 48}}, {{48, 48}, {6, 90}}},
      {"play", a.play, {{40, 48}, {70, 48}}, {{80, 80}, {80, 16}, {12, 48}}},
      {"home", a.home, {{48, 72}, {30, 30}}, {{48, 14}, {6, 6}}},
      {"gear", a.gear, {{48, 26}, {48 + 30, 48}}, {{48, 48}, {4, 4}}},
      {"ring", a.ring, {{48, 8}, {48, 88}, {9, 48}}, {{48, 48}, {48, 60}}},
      {"video", a.video, {{38, 48}, {84, 48}}, {{6, 90}, {90, 6}}},
      {"arrowUp", a.arrowUp, {{48, 84}, {48, 20}}, {{12, 84}, {84, 84}, {12, 20}}},
      {"trophy", a.trophy, {{48, 62}, {48, 14}}, {{8, 90}, {90, 8}}},
  };
}

TEST(ControlIcons, EachIconIsDrawnInItsOwnBoxWhereItsShapeIs) {
  const content::IconAtlas& atlas = content::Icons();
  ASSERT_TRUE(atlas.controls);
  const engine::Picture& pic = *atlas.controls;
  std::vector<Probe> probes = Probes();
  probes.push_back({"glow", atlas.glow, {}, {{2, 48}, {48, 94}}});
  for (size_t i = 0; i < probes.size(); ++i) {
    const Probe& p = probes[i];
    ASSERT_TRUE(p.sprite) << p.icon;
    EXPECT_EQ(p.sprite->GetTexture().get(), atlas.controls.get()) << p.icon;
    const engine::PixelRect& r = p.sprite->Rect();
    EXPECT_GE(r.x, 0) << p.icon;
    EXPECT_GE(r.y, 0) << p.icon;
    EXPECT_LE(r.x + r.width, static_cast<float>(pic.Width())) << p.icon;
    EXPECT_LE(r.y + r.height, static_cast<float>(pic.Height())) << p.icon;
    for (size_t j = 0; j < i; ++j) {
      const engine::PixelRect& o = probes[j].sprite->Rect();
      const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
      EXPECT_TRUE(apart) << p.icon << " overlaps " << probes[j].icon;
    }
    auto alphaAt = [&](engine::Vector2 q) {
      return pic.GetPixel(static_cast<int>(r.x + q.x), static_cast<int>(r.y + q.y)).a;
    };
    for (const engine::Vector2& q : p.solid) EXPECT_GT(alphaAt(q), 200) << p.icon << " at " << q.x << ", " << q.y;
    for (const engine::Vector2& q : p.clear) EXPECT_LT(alphaAt(q), 20) << p.icon << " at " << q.x << ", " << q.y;
  }
  // The glow is brightest in its middle and fades smoothly.
  const engine::PixelRect& g = atlas.glow->Rect();
  const int mid = pic.GetPixel(static_cast<int>(g.x + 48), static_cast<int>(g.y + 48)).a;
  const int half = pic.GetPixel(static_cast<int>(g.x + 72), static_cast<int>(g.y + 48)).a;
  EXPECT_GT(mid, 230);
  EXPECT_GT(half, 20);
  EXPECT_LT(half, mid);
}

TEST(ControlIcons, TheFirstPictureKeepsItsIconsWhereTheyWere) {
  // The controls have a picture of their own, so the first atlas and its sprites are untouched.
  const content::IconAtlas& atlas = content::Icons();
  EXPECT_NE(atlas.controls.get(), atlas.picture.get());
  EXPECT_EQ(atlas.coin->GetTexture().get(), atlas.picture.get());
  EXPECT_EQ(atlas.disc->GetTexture().get(), atlas.picture.get());
}

}  // namespace
