// The scene list: which pieces each scene lays, and the checks that keep a broken list out of the
// game.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/track/track_data.h"
#include "game/track/scene_list.h"

namespace {

// Pieces A00..A09 and X00..X09 without parsing files: the list needs their codes, and the bonus
// road below ends on X05, which holds its reward box.
PieceSet Pieces() {
  PieceSet set;
  for (const char* letter : {"A", "X"}) {
    for (int i = 0; i < 10; ++i) {
      PieceLayout p;
      p.code = std::string(letter) + "0" + std::to_string(i);
      p.rowCount = 1;
      if (p.code == "X05") {
        PlacedThing box;
        box.kind = PlacedKind::item;
        box.item = TypeItems::boxBonus;
        p.things.push_back(box);
      }
      set.pieces.push_back(p);
    }
  }
  return set;
}

// These lines have the fewest codes allowed, five for a normal scene and six for a bonus road, so
// a bad case becomes too short by losing just one code.
constexpr const char* kNormalA = "A normal A00 A01 A02 A03 A04\n";
constexpr const char* kNormalB = "B normal A05 A06 A07 A08 A09\n";
constexpr const char* kBonus = "X bonus X00 X01 X02 X03 X04 X05\n";

struct BadCase {
  const char* name;
  std::string text;
  // Counted from 1; 0 stands for an error about the list as a whole, such as too few normal
  // scenes.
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
    // One mistake can bring further errors with it. An unknown kind, for example, may also leave
    // too few normal scenes, so the case passes if any error has both the right line and the right
    // words.
    for (const LayoutError& e : list.errors) {
      if (e.line == c.line && e.Text().find(c.message) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << c.name << ": got " << list.errors.front().Text();
  }
}

// Where the reward box stands, read from real layouts so the errors carry real files and lines:
// every piece is one row of coins (its row on line 7) but for what a case gives it, and X05, the
// end of the road, ends in its box on line 8.
std::string RoadPiece(const std::string& code, const std::vector<std::string>& rows) {
  std::string text = "code: " + code + "\nlength: " + std::to_string(rows.size() * 2) +
                     "\nvariants: -\nvariant-chance: 0\nmenu: no\ntheme: sky\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

PieceSet RoadPieces(const std::map<std::string, std::vector<std::string>>& given) {
  std::vector<std::string> paths, texts;
  for (const char* letter : {"A", "X"}) {
    for (int i = 0; i < 10; ++i) {
      const std::string code = std::string(letter) + "0" + std::to_string(i);
      std::vector<std::string> rows = {". | c | . | . | ."};
      if (code == "X05") rows.push_back(". | . | ?reward | . | .");
      if (const auto found = given.find(code); found != given.end()) rows = found->second;
      paths.push_back(std::string(letter) + "/" + code + ".txt");
      texts.push_back(RoadPiece(code, rows));
    }
  }
  std::vector<EmbeddedFile> files;
  for (size_t i = 0; i < paths.size(); ++i) files.push_back({paths[i], texts[i]});
  return LoadPieceSet(files);
}

struct RewardCase {
  const char* name;
  std::map<std::string, std::vector<std::string>> pieces;
  std::string path;  // empty: the list and its pieces must pass
  int line;
  const char* message;  // a part of the one error's text
};

TEST(SceneList, ABonusRoadEndsInItsRewardBoxAndTheBoxStandsNowhereElse) {
  const std::string text = std::string(kNormalA) + kNormalB + kBonus;
  const std::string ends = "ends with this piece, so its last row needs a reward box that always shows";
  const RewardCase cases[] = {
      {"the box on the last row of the road's last piece", {}, "", 0, ""},
      {"a box earlier in the last piece as well",
       {{"X05", {". | ?reward:50>c | . | . | .", ". | . | ?reward | . | ."}}},
       "",
       0,
       ""},
      {"a box on a piece the road goes on after",
       {{"X04", {". | c | ?reward:30>c | . | ."}}, {"X05", {". | . | ?reward | . | ."}}},
       "X/X04.txt",
       7,
       "goes on after this piece with X05"},
      {"no box at the end", {{"X05", {". | c | c | c | ."}}}, "X/X05.txt", 7, ends.c_str()},
      {"a box that shows only sometimes", {{"X05", {". | . | ?reward:50>c | . | ."}}}, "X/X05.txt", 7, ends.c_str()},
      {"a box only in another item's place",
       {{"X05", {". | . | ?key:50>reward | . | ."}}},
       "X/X05.txt",
       7,
       ends.c_str()},
      {"the box before the last row",
       {{"X05", {". | . | ?reward | . | .", ". | c | c | c | ."}}},
       "X/X05.txt",
       8,
       ends.c_str()},
      {"a box in a normal scene",
       {{"A02", {". | c | . | . | .", ". | ?reward:10>none | . | . | ."}}},
       "A/A02.txt",
       8,
       "works only on a bonus road, and scene 'A' is normal running"},
  };
  for (const RewardCase& c : cases) {
    const PieceSet pieces = RoadPieces(c.pieces);
    ASSERT_TRUE(pieces.errors.empty()) << c.name << ": " << pieces.errors.front().Text();
    const SceneList list = ParseSceneList("scenes.txt", text, pieces);
    if (c.path.empty()) {
      EXPECT_TRUE(list.errors.empty()) << c.name << ": " << list.errors.front().Text();
      continue;
    }
    ASSERT_EQ(list.errors.size(), 1u) << c.name << ": " << (list.errors.empty() ? "" : list.errors.front().Text());
    EXPECT_EQ(list.errors[0].path, c.path) << c.name;
    EXPECT_EQ(list.errors[0].line, c.line) << c.name << ": " << list.errors[0].Text();
    EXPECT_NE(list.errors[0].message.find(c.message), std::string::npos) << c.name << ": " << list.errors[0].Text();
  }
}

// A piece both roads lay is judged by each: the end of one road is the middle of the other.
TEST(SceneList, APieceEndingOneRoadCannotCarryItsBoxIntoTheMiddleOfAnother) {
  const PieceSet pieces = RoadPieces({});
  const SceneList list =
      ParseSceneList("scenes.txt", std::string(kNormalA) + kNormalB + kBonus + "Y bonus X05 X06 X07 X08 X09 X00\n",
                     pieces);
  ASSERT_EQ(list.errors.size(), 2u);
  EXPECT_EQ(list.errors[0].Text(),
            "X/X05.txt:8: a reward box ends the bonus road when it is taken, but 'Y' goes on after this piece with "
            "X06; put the box on the last row of a bonus road's last piece");
  EXPECT_EQ(list.errors[1].path, "X/X00.txt");
  EXPECT_NE(list.errors[1].message.find("bonus road 'Y' ends with this piece"), std::string::npos);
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
