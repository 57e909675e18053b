// The icon atlas: every sprite lies inside the picture, on its own ground (no two overlap), has
// solid pixels and clear edges, and no two flags are alike — a wrong cell, a shape drawn outside
// its box or a flag drawn twice shows up here. It also writes the atlas and the mission items' row
// as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ui/icon_atlas.h"
#include "engine/render/sprite.h"

namespace {

struct Named {
  std::string name;
  engine::SpriteRef sprite;
};

std::vector<Named> AllIcons() {
  const content::IconAtlas& a = content::Icons();
  std::vector<Named> all = {
      {"coin", a.coin}, {"key", a.key}, {"mysteryBox", a.mysteryBox}, {"avatarEmpty", a.avatarEmpty}, {"disc", a.disc}};
  for (size_t i = 0; i < a.powerUps.size(); ++i) all.push_back({"powerUp" + std::to_string(i), a.powerUps[i]});
  for (size_t i = 0; i < a.flags.size(); ++i) all.push_back({"flag" + std::to_string(i), a.flags[i]});
  return all;
}

int OpaquePixels(const engine::Picture& p, const engine::PixelRect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) n += p.GetPixel(x, y).a > 200;
  }
  return n;
}

TEST(IconAtlas, EverySpriteLiesInsideTheAtlasOnItsOwnGroundAndHasSolidPixels) {
  const content::IconAtlas& atlas = content::Icons();
  ASSERT_TRUE(atlas.picture);
  const engine::Picture& pic = *atlas.picture;
  const std::string file = (std::filesystem::temp_directory_path() / "vx_icon_atlas.png").string();
  pic.WritePng(file);
  const std::vector<Named> icons = AllIcons();
  for (size_t i = 0; i < icons.size(); ++i) {
    const Named& n = icons[i];
    ASSERT_TRUE(n.sprite) << n.name;
    EXPECT_EQ(n.sprite->GetTexture().get(), atlas.picture.get()) << n.name;
    const engine::PixelRect& r = n.sprite->Rect();
    EXPECT_GE(r.x, 0) << n.name;
    EXPECT_GE(r.y, 0) << n.name;
    EXPECT_LE(r.x + r.width, static_cast<float>(pic.Width())) << n.name;
    EXPECT_LE(r.y + r.height, static_cast<float>(pic.Height())) << n.name;
    EXPECT_GT(r.width, 32) << n.name;
    // A readable icon covers a good part of its box with solid colour.
    EXPECT_GT(OpaquePixels(pic, r), static_cast<int>(r.width * r.height) / 8) << n.name << " " << file;
    for (size_t j = 0; j < i; ++j) {
      const engine::PixelRect& o = icons[j].sprite->Rect();
      const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
      EXPECT_TRUE(apart) << n.name << " overlaps " << icons[j].name;
    }
  }
}

TEST(IconAtlas, NothingIsDrawnOutsideTheSprites) {
  const content::IconAtlas& atlas = content::Icons();
  const engine::Picture& pic = *atlas.picture;
  std::vector<bool> inside(static_cast<size_t>(pic.Width() * pic.Height()), false);
  for (const Named& n : AllIcons()) {
    const engine::PixelRect& r = n.sprite->Rect();
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        inside[static_cast<size_t>(y * pic.Width() + x)] = true;
      }
    }
  }
  int stray = 0;
  for (int y = 0; y < pic.Height(); ++y) {
    for (int x = 0; x < pic.Width(); ++x)
      stray += !inside[static_cast<size_t>(y * pic.Width() + x)] && pic.GetPixel(x, y).a > 0;
  }
  EXPECT_EQ(stray, 0);
}

TEST(IconAtlas, TheFlagsDifferFromEachOther) {
  const content::IconAtlas& atlas = content::Icons();
  const engine::Picture& pic = *atlas.picture;
  for (size_t i = 0; i < atlas.flags.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const engine::PixelRect& a = atlas.flags[i]->Rect();
      const engine::PixelRect& b = atlas.flags[j]->Rect();
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      int different = 0;
      for (int y = 0; y < static_cast<int>(a.height); ++y) {
        for (int x = 0; x < static_cast<int>(a.width); ++x) {
          const engine::Color32 p = pic.GetPixel(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
          const engine::Color32 q = pic.GetPixel(static_cast<int>(b.x) + x, static_cast<int>(b.y) + y);
          different += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
      }
      // Even the two red flags with gold stars differ over a tenth of their area.
      EXPECT_GT(different, static_cast<int>(a.width * a.height) / 10) << "flags " << i << " and " << j;
    }
  }
}

// The mission items' row: each icon on that picture, inside it, solid, apart from the others and
// unlike them, and nothing drawn between them.
TEST(IconAtlas, EachMissionItemHasAnIconOfItsOwn) {
  const content::IconAtlas& atlas = content::Icons();
  ASSERT_TRUE(atlas.missions);
  const engine::Picture& pic = *atlas.missions;
  const std::string file = (std::filesystem::temp_directory_path() / "vx_mission_icons.png").string();
  pic.WritePng(file);
  std::vector<bool> inside(static_cast<size_t>(pic.Width() * pic.Height()), false);
  for (size_t i = 0; i < atlas.missionItems.size(); ++i) {
    const engine::SpriteRef& s = atlas.missionItems[i];
    ASSERT_TRUE(s) << i;
    EXPECT_EQ(s->GetTexture().get(), atlas.missions.get()) << i;
    const engine::PixelRect& r = s->Rect();
    ASSERT_GE(r.x, 0);
    ASSERT_GE(r.y, 0);
    ASSERT_LE(r.x + r.width, static_cast<float>(pic.Width()));
    ASSERT_LE(r.y + r.height, static_cast<float>(pic.Height()));
    EXPECT_GT(OpaquePixels(pic, r), static_cast<int>(r.width * r.height) / 6) << i << " " << file;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        inside[static_cast<size_t>(y * pic.Width() + x)] = true;
      }
    }
    for (size_t j = 0; j < i; ++j) {
      const engine::PixelRect& o = atlas.missionItems[j]->Rect();
      ASSERT_TRUE(r.x + r.width <= o.x || o.x + o.width <= r.x) << i << " overlaps " << j;
      int different = 0;
      for (int y = 0; y < static_cast<int>(r.height); ++y) {
        for (int x = 0; x < static_cast<int>(r.width); ++x) {
          const engine::Color32 p = pic.GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y);
          const engine::Color32 q = pic.GetPixel(static_cast<int>(o.x) + x, static_cast<int>(o.y) + y);
          different += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a) > 60;
        }
      }
      EXPECT_GT(different, static_cast<int>(r.width * r.height) / 5) << "icons " << i << " and " << j;
    }
  }
  int stray = 0;
  for (int y = 0; y < pic.Height(); ++y) {
    for (int x = 0; x < pic.Width(); ++x)
      stray += !inside[static_cast<size_t>(y * pic.Width() + x)] && pic.GetPixel(x, y).a > 0;
  }
  EXPECT_EQ(stray, 0);
}

}  // namespace
