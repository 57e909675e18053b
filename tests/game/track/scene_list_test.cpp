// The scene list: which pieces each scene lays, and the checks that keep a broken list out of the
// game.
#include <gtest/gtest.h>

#include <string>

#include "content/track/track_data.h"
#include "game/track/scene_list.h"

namespace {

// Pieces A00..A09 and X00..X09 without parsing files: the list only needs their codes.
PieceSet Pieces() {
  PieceSet set;
  for (const char* letter : {"A", "X"}) {
    for (int i = 0; i < 10; ++i) {
      PieceLayout p;
      p.code = std::string(letter) + "0" + std::to_string(i);
      set.pieces.push_back(p);
    }
  }
  return set;
}

constexpr const char* kNormalA = "A normal A00 A01 A02 A03 A04\n";
constexpr const char* kNormalB = "B normal A05 A06 A07 A08 A09\n";
constexpr const char* kBonus = "X bonus X00 X01 X02 X03 X04 X05\n";

struct BadCase {
  const char* name;
  std::string text;
  int line;
  const char* message;  // a part of the error's text
};

TEST(SceneList, AGoodListKeepsItsOrderAndKinds) {
  const SceneList list =
      ParseSceneList("scenes.txt", std::string("# comment\n\n") + kNormalA + kBonus + kNormalB, Pieces());
  ASSERT_TRUE(list.errors.empty()) << list.errors.front().Text();
  ASSERT_EQ(list.scenes.size(), 3u);
  EXPECT_EQ(list.scenes[1].codes.front(), "X00");
  EXPECT_EQ(list.NormalIndices(), (std::vector<int>{0, 2}));
  EXPECT_EQ(list.BonusIndices(), (std::vector<int>{1}));
  EXPECT_EQ(list.scenes[2].line, 5);
}

TEST(SceneList, BrokenListsNameTheirLine) {
  const BadCase cases[] = {
      {"unknown code", std::string("A normal A00 A01 A02 A03 Q99\n") + kNormalB + kBonus, 1, "Q99"},
      {"short normal scene", std::string("A normal A00 A01 A02 A03\n") + kNormalB + kBonus, 1, "at least 5"},
      {"short bonus road", std::string(kNormalA) + kNormalB + "X bonus X00 X01 X02 X03 X04\n", 3, "at least 6"},
      {"unknown kind", std::string(kNormalA) + "B fast A05 A06 A07 A08 A09\n" + kBonus, 2, "unknown scene kind"},
      {"repeated name", std::string(kNormalA) + "A normal A05 A06 A07 A08 A09\n" + kBonus, 2, "twice"},
      {"one normal scene", std::string(kNormalA) + kBonus, 0, "two normal scenes"},
      {"no bonus road", std::string(kNormalA) + kNormalB, 0, "bonus road"},
      {"name only", std::string(kNormalA) + kNormalB + kBonus + "C\n", 4, "needs a name"},
  };
  for (const BadCase& c : cases) {
    const SceneList list = ParseSceneList("scenes.txt", c.text, Pieces());
    ASSERT_FALSE(list.errors.empty()) << c.name;
    bool found = false;
    for (const LayoutError& e : list.errors) {
      if (e.line == c.line && e.Text().find(c.message) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << c.name << ": got " << list.errors.front().Text();
  }
}

TEST(SceneList, TheBuiltInTrackIsPlayable) {
  const content::TrackData& track = content::Track();
  for (const LayoutError& e : track.errors) ADD_FAILURE() << e.Text();
  EXPECT_GE(track.scenes.NormalIndices().size(), 3u);
  EXPECT_GE(track.scenes.BonusIndices().size(), 2u);
  for (int i : track.scenes.NormalIndices()) {
    EXPECT_GE(track.scenes.scenes[static_cast<size_t>(i)].codes.size(), 12u)
        << track.scenes.scenes[static_cast<size_t>(i)].name;
  }
}

}  // namespace
