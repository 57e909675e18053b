// The track-piece layout loader: what a designer's file becomes, every fault it must refuse with
// the file and line, the fairness rule, the set-wide rules, and the pieces built into the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/track/piece_layout.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A well-formed header for "A/A00.txt"; a case's rows follow it from line 7 on.
constexpr std::string_view kHeader =
    "code: A00\n"
    "length: LEN\n"
    "variants: -\n"
    "variant-chance: 0\n"
    "menu: yes\n"
    "theme: city\n";
constexpr int kFirstRowLine = 7;

// The header with the length filled in from the rows, so a case only states what it is about.
std::string Piece(const std::vector<std::string>& rows) {
  // The search is case-sensitive, so "LEN" finds the placeholder and not the word "length" before
  // it. A row is 2 m long: three rows turn the line into "length: 6".
  std::string header(kHeader);
  header.replace(header.find("LEN"), 3, std::to_string(rows.size() * 2));
  for (const std::string& row : rows) header += row + "\n";
  return header;
}

// Gives one error per line and an empty string for no errors. Expectations stream it, so a wrong
// error count shows which errors came instead of just how many.
std::string AllErrors(const std::vector<LayoutError>& errors) {
  std::string text;
  for (const LayoutError& error : errors) text += error.Text() + "\n";
  return text;
}

// One row of the table. The name becomes part of a gtest test name, so it must be unique and made
// of letters, digits or underscores. The message is compared only when line is not 0.
struct LayoutCase {
  const char* name;
  std::string text;
  int line;             // 0: the layout must parse with no error
  const char* message;  // text the one expected error contains
};

std::vector<LayoutCase> LayoutCases() {
  const std::string open = ". | . | . | . | .";
  return {
      // Good layouts: each guards a rule that must not refuse a real piece.
      {"OneOpenRow", Piece({open}), 0, ""},
      {"CommentsAndBlankLinesAreIgnored", "# a note\n\n" + Piece({". | c | . | . | .  # coins start here"}), 0, ""},
      {"RampOntoTrainWithCoinsOnRoof",
       Piece({". | . | . | . | .", ". | / | T1 | T1 | .", ". | T2 c | M1 | M1 | .", ". | = c | T1 | T1 | .",
              ". | . | . | . | ."}),
       0, ""},
      {"AllBarrierKindsInOneRowArePassable", Piece({". | j ~ | r | b | ."}), 0, ""},
      {"ItemsWithChanceAndAlternative",
       Piece({". | ?magnet:30>c | ?key | ?2x:50>j | .", ". | ?reward:10>none | . | ^ | ."}), 0, ""},
      {"WallsTunnelAndGate",
       Piece({"W | . | . | . | W  @tunnel-start", "W | c | . | . | W  @gate", "W | . | . | . | W  @tunnel-end"}), 0,
       ""},
      {"RoofToRoofChainNeedsOnlyOneRamp",
       Piece({". | . | . | . | .", ". | / | M1 | M1 | .", ". | T1 | M1 | M1 | .", ". | T1 | M1 | M1 | ."}), 0, ""},
      {"StepAcrossToANeighbouringRoof",
       Piece({". | . | . | . | .", ". | / | T4 | M1 | .", ". | T2 | = | M1 | .", ". | = | = | M1 | .",
              ". | M1 | = | M1 | ."}),
       0, ""},
      {"OptionalTrainCountsAsPresentButAnotherLaneIsOpen",
       Piece({". | T2:50>c | M2:50>j | . | .", ". | = | : | . | ."}), 0, ""},

      // Bad layouts: each names the line a designer must fix.
      {"UnknownSymbol", Piece({open, ". | . | x | . | ."}), kFirstRowLine + 1, "unknown symbol 'x'"},
      {"RowWithFourCells", Piece({open, ". | . | . | ."}), kFirstRowLine + 1, "row has 4 cells"},
      {"RowWithoutSides", Piece({". | . | ."}), kFirstRowLine, "row has 3 cells"},
      {"EmptyCell", Piece({". |  | . | . | ."}), kFirstRowLine, "is empty; write ."},
      {"DotWithSomethingElse", Piece({". | . c | . | . | ."}), kFirstRowLine, "stands alone"},
      {"UnknownSide", Piece({"X | . | . | . | ."}), kFirstRowLine, "unknown side symbol 'X'"},
      {"UnknownMarker", Piece({". | . | . | . | .  @bridge"}), kFirstRowLine, "unknown row marker '@bridge'"},
      {"MissingHeaderField", "code: A00\nlength: 2\nvariants: -\nvariant-chance: 0\nmenu: yes\n" + open + "\n", 6,
       "header field 'theme' is missing"},
      {"UnknownHeaderField", "colour: red\n" + Piece({open}), 1, "unknown header field 'colour'"},
      {"HeaderFieldTwice", "theme: park\n" + Piece({open}), 7, "'theme' is given twice"},
      {"HeaderAfterRows", Piece({open}) + "theme: park\n", kFirstRowLine + 1, "header line after the rows"},
      {"NotAHeaderNorARow", Piece({open}) + "T4 . .\n", kFirstRowLine + 1,
       "neither a 'key: value' header line nor a row"},
      {"LengthDoesNotMatchRows", std::string(kHeader).replace(std::string(kHeader).find("LEN"), 3, "40") + open + "\n",
       2, "length 40 m does not match 1 rows of 2 m (2 m)"},
      {"LengthNotANumber", std::string(kHeader).replace(std::string(kHeader).find("LEN"), 3, "long") + open + "\n", 2,
       "length 'long' is not a positive number"},
      {"NoRows", std::string(kHeader).replace(std::string(kHeader).find("LEN"), 3, "2"), 6, "the piece has no rows"},
      {"CodeDiffersFromFileName", "code: A01\n" + Piece({open}).substr(10), 1, "differs from the file name 'A00'"},
      {"CodeMalformed", "code: a0\n" + Piece({open}).substr(10), 1, "is not a scene letter and two digits"},
      {"VariantChanceWithoutVariants",
       std::string(Piece({open})).replace(Piece({open}).find("variant-chance: 0"), 17, "variant-chance: 30"), 4,
       "variant-chance is above 0 but there are no variants"},
      {"VariantChanceOutOfRange",
       std::string(Piece({open})).replace(Piece({open}).find("variant-chance: 0"), 17, "variant-chance: 130"), 4,
       "not a whole percent from 0 to 100"},
      {"MenuNeitherYesNorNo", std::string(Piece({open})).replace(Piece({open}).find("menu: yes"), 9, "menu: maybe"), 5,
       "menu 'maybe' must be yes or no"},
      {"TrainRunsPastTheEnd", Piece({". | T3 | . | . | .", ". | = | . | . | ."}), kFirstRowLine,
       "runs past the end of the piece"},
      {"TrainBodyMissing", Piece({". | T2 | . | . | .", ". | c | . | . | ."}), kFirstRowLine + 1,
       "still covers lane 1 here; write '='"},
      {"MovingTrainBodyWrittenAsStanding", Piece({". | . | M2 | . | .", ". | . | = | . | ."}), kFirstRowLine + 1,
       "'=' in lane 2 continues no standing (T) train"},
      {"BodyWithoutTrain", Piece({". | . | . | = | ."}), kFirstRowLine,
       "'=' in lane 3 continues no standing (T) train"},
      {"TrainWithoutLength", Piece({". | T | . | . | ."}), kFirstRowLine, "needs its length in rows"},
      {"TrainInsideTrain", Piece({". | T2 | . | . | .", ". | T1 | . | . | ."}), kFirstRowLine + 1,
       "starts inside the T2 train of line 7"},
      {"TwoGroundThingsInOneCell", Piece({". | j r | . | . | ."}), kFirstRowLine, "holds two of train, ramp, barrier"},
      {"RampLeadsOntoNothing", Piece({open, ". | / | . | . | .", open}), kFirstRowLine + 1,
       "leads onto no standing train"},
      {"RampOntoMovingTrain", Piece({open, ". | / | . | . | .", ". | M1 | . | . | ."}), kFirstRowLine + 1,
       "leads onto no standing train"},
      {"RampOnTheLastRow", Piece({open, ". | / | . | . | ."}), kFirstRowLine + 1, "on the last row"},
      {"RampOnTheFirstRow", Piece({". | / | . | . | .", ". | T1 | . | . | ."}), kFirstRowLine, "no free row before it"},
      {"RampRightAfterABarrier", Piece({". | j | . | . | .", ". | / | . | . | .", ". | T1 | . | . | ."}),
       kFirstRowLine + 1, "no free row before it"},
      {"UnknownItem", Piece({". | ?pizza | . | . | ."}), kFirstRowLine, "unknown item 'pizza'"},
      {"AlternativeOfAnItemThatAlwaysShows", Piece({". | ?key>c | . | . | ."}), kFirstRowLine,
       "has an alternative but always shows"},
      {"ChanceZero", Piece({". | j:0 | . | . | ."}), kFirstRowLine, "not a whole percent from 1 to 100"},
      {"ChanceAboveHundred", Piece({". | ?magnet:150>c | . | . | ."}), kFirstRowLine,
       "not a whole percent from 1 to 100"},
      {"UnknownAlternative", Piece({". | ?key:50>pizza | . | . | ."}), kFirstRowLine, "unknown alternative 'pizza'"},
      {"TunnelNeverEnds", Piece({". | . | . | . | .  @tunnel-start", open}), kFirstRowLine,
       "does not end within the piece"},
      {"TunnelEndWithoutStart", Piece({open, ". | . | . | . | .  @tunnel-end"}), kFirstRowLine + 1,
       "@tunnel-end without a @tunnel-start"},
      {"EveryLaneAStandingTrainWithoutRamp", Piece({open, ". | T1 | T1 | T1 | ."}), kFirstRowLine + 1,
       "unfair: no way through this row, every lane is blocked"},
      {"EveryLaneAMovingTrain", Piece({". | M1 | M1 | M1 | ."}), kFirstRowLine, "every lane is blocked"},
      {"OptionalTrainsStillBlock", Piece({". | T1:10>c | M1:10>c | M1 | ."}), kFirstRowLine, "every lane is blocked"},
      {"OpenLaneBehindTrainsCannotBeReached", Piece({". | . | T2 | T1 | .", ". | T2 | = | . | .", ". | = | . | . | ."}),
       kFirstRowLine + 1, "its open lanes cannot be reached from the row before"},
      {"UnreachableLaneIsReportedOnceNotOnEveryRowAfter",
       Piece({". | . | M3 | M1 | .", ". | M3 | : | . | .", ". | : | : | . | .", ". | : | . | . | ."}),
       kFirstRowLine + 1, "its open lanes cannot be reached from the row before"},

      // A balloon: the hero rises straight up from it, over its row and the rows either side.
      {"BalloonWithBarriersTwoRowsAway",
       Piece({". | j | . | . | .", open, ". | ?balloon | . | . | .", open, ". | r | . | . | ."}), 0, ""},
      {"BalloonBesideBarriersInOtherLanes", Piece({". | j | ?balloon | r | .", ". | T1 | . | M1 | ."}), 0, ""},
      {"BalloonOnARoofAmongTrains",
       Piece(
           {open, ". | / | . | . | .", ". | T1 | . | . | .", ". | T1 ?balloon:20>c | . | . | .", ". | M1 | . | . | ."}),
       0, ""},
      {"BalloonInTheBarriersPlace", Piece({open, ". | j:50>balloon | . | . | .", open}), 0, ""},
      {"BalloonAfterATunnelHasEnded",
       Piece({"W | . | . | . | W  @tunnel-start", "W | . | . | . | W  @tunnel-end", open, ". | . | ?balloon | . | ."}),
       0, ""},
      {"BalloonUnderATunnel",
       Piece({"W | . | . | . | W  @tunnel-start", "W | . | ?balloon | . | W", "W | . | . | . | W  @tunnel-end"}),
       kFirstRowLine + 1, "balloon needs open air above it: the hero rises straight up from it"},
      {"BalloonRightAfterACameraGate", Piece({". | . | . | . | .  @gate", ". | ?balloon | . | . | ."}),
       kFirstRowLine + 1, "the camera gate's arch on line 7 is over it"},
      {"BalloonRightBeforeATrain", Piece({". | ?balloon | . | . | .", ". | T1 | . | . | ."}), kFirstRowLine,
       "the standing train on line 8 is in its lane"},
      {"BalloonRightAfterAMovingTrain", Piece({". | M1 | . | . | .", ". | ?balloon:10>c | . | . | ."}),
       kFirstRowLine + 1, "the moving train on line 7 is in its lane"},
      {"BalloonUnderABarrier", Piece({". | . | r ?balloon | . | ."}), kFirstRowLine,
       "the high barrier on line 7 is in its lane"},
      {"BalloonBesideABarrierThatMayShow", Piece({". | ?key:50>j | . | . | .", ". | ?magnet:30>balloon | . | . | ."}),
       kFirstRowLine + 1, "the low barrier that may show on line 7 is in its lane"},
      {"BalloonOnARampBesideTheTrainsNose", Piece({open, ". | / ?balloon | . | . | .", ". | T1 | . | . | ."}),
       kFirstRowLine + 1, "the standing train on line 9 is in its lane"},
      {"BalloonInATrainsPlaceRisesFromTheTrainsMiddle",
       Piece({open, ". | T2:50>balloon | . | . | .", ". | = | . | . | .", ". | b | . | . | ."}), kFirstRowLine + 1,
       "the jump-or-roll barrier on line 10 is in its lane"},
      {"BalloonWithSeveralThingsInTheWayIsReportedOnce",
       Piece({". | j | . | . | .  @gate", ". | ?balloon | . | . | .", ". | T1 | . | . | ."}), kFirstRowLine + 1,
       "the low barrier on line 7 is in its lane"},
      {"NeighbouringRoofReachedFromARampedRoof",
       Piece({". | . | . | . | .", ". | / | . | M2 | .", ". | T2 | T3 | : | .", ". | = | = | M1 | .",
              ". | M1 | = | M1 | ."}),
       0, ""},
  };
}

// Test names and failures show the case's name, not its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// TEST_P needs a fixture that carries the parameter type. Each case runs as a test of its own, so
// one failure does not hide the others.
class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, ParsesOrNamesTheLine) {
  const LayoutCase& c = GetParam();
  // The path has to match "code: A00" in kHeader, because the loader compares the code with the
  // file name; another path would add an error to each case.
  const ParsedLayout parsed = ParsePieceLayout("A/A00.txt", c.text);
  // Good layouts leave here, since the checks below read errors[0], which does not exist for them.
  if (c.line == 0) {
    EXPECT_THAT(parsed.errors, IsEmpty()) << AllErrors(parsed.errors) << c.text;
    return;
  }
  // Exactly one error shows two things: the fault is found, and it does not drag further errors
  // behind it. As an ASSERT it also stops the test before errors[0] is read from an empty list.
  ASSERT_EQ(parsed.errors.size(), 1u) << AllErrors(parsed.errors) << c.text;
  EXPECT_EQ(parsed.errors[0].path, "A/A00.txt");
  EXPECT_EQ(parsed.errors[0].line, c.line) << parsed.errors[0].Text();
  // Only a part of the message is compared, so the wording around it can change without touching
  // the table.
  EXPECT_THAT(parsed.errors[0].message, HasSubstr(c.message));
}

// The lambda turns each case's name into the test's suffix, in place of the running index that
// gtest would use.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTable, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The same blocked row, fair or not by one ramp.
TEST(Fairness, RejectsARowBlockedInAllThreeLanesAndAcceptsARampOntoATrain) {
  const ParsedLayout blocked =
      ParsePieceLayout("A/A00.txt", Piece({". | . | . | . | .", ". | T2 | T2 | T2 | .", ". | = | = | = | ."}));
  ASSERT_EQ(blocked.errors.size(), 1u) << AllErrors(blocked.errors);
  EXPECT_EQ(blocked.errors[0].line, kFirstRowLine + 1);
  EXPECT_THAT(blocked.errors[0].message, HasSubstr("unfair"));

  const ParsedLayout ramped =
      ParsePieceLayout("A/A00.txt",
                       Piece({". | . | . | . | .", ". | . | / | . | .", ". | T2 | T2 | T2 | .", ". | = | = | = | ."}));
  EXPECT_THAT(ramped.errors, IsEmpty()) << AllErrors(ramped.errors);
}

// The last case above must not be fair by accident: the same rows with the ramp removed leave
// the hero nowhere, since a roof cannot be climbed from the lane beside it.
TEST(Fairness, RoofNextToARampedRoofIsReachableButNotFromTheGround) {
  const std::string blocked =
      Piece({". | . | . | M2 | .", ". | T2 | T3 | : | .", ". | = | = | M1 | .", ". | M1 | = | M1 | ."});
  const ParsedLayout parsed = ParsePieceLayout("A/A00.txt", blocked);
  ASSERT_EQ(parsed.errors.size(), 1u) << AllErrors(parsed.errors);
  EXPECT_EQ(parsed.errors[0].line, kFirstRowLine + 1);
  EXPECT_THAT(parsed.errors[0].message, HasSubstr("every lane is blocked"));
}

TEST(Fairness, ReportsOneBlockageOnceNotOnEveryFollowingRow) {
  const ParsedLayout parsed =
      ParsePieceLayout("A/A00.txt", Piece({". | T3 | T3 | T3 | .", ". | = | = | = | .", ". | = | = | = | .",
                                           ". | . | . | . | .", ". | M1 | M1 | M1 | ."}));
  ASSERT_EQ(parsed.errors.size(), 2u) << AllErrors(parsed.errors);
  EXPECT_EQ(parsed.errors[0].line, kFirstRowLine);
  EXPECT_EQ(parsed.errors[1].line, kFirstRowLine + 4);
}

TEST(Layout, ReportsEveryFaultOfAFileNotJustTheFirst) {
  const ParsedLayout parsed =
      ParsePieceLayout("A/A00.txt", Piece({". | x | . | . | .", ". | . | . | .", ". | ?pizza | . | . | ."}));
  ASSERT_EQ(parsed.errors.size(), 3u) << AllErrors(parsed.errors);
  EXPECT_EQ(parsed.errors[0].line, kFirstRowLine);
  EXPECT_EQ(parsed.errors[1].line, kFirstRowLine + 1);
  EXPECT_EQ(parsed.errors[2].line, kFirstRowLine + 2);
}

TEST(Layout, ErrorTextNamesFileAndLine) {
  const ParsedLayout parsed = ParsePieceLayout("A/A00.txt", Piece({". | x | . | . | ."}));
  ASSERT_EQ(parsed.errors.size(), 1u);
  // The whole text is pinned here, unlike in the tables: path, colon, line, colon, space, message.
  // The set test further down searches for strings of this form.
  EXPECT_EQ(parsed.errors[0].Text(), "A/A00.txt:7: unknown symbol 'x'");
}

TEST(Layout, ReadsHeaderAndPlacesThings) {
  const std::string text =
      "code: A03b\nlength: 10\nvariants: A03c A03d\nvariant-chance: 35\nmenu: no\n"
      "theme: station\n"
      ". | . | . | . | .\n"
      ". | / | c | ?magnet:30>c | W\n"
      ". | T3 c | j:60>b | . | W  @gate\n"
      ". | = | . | M2 | .\n"
      ". | = ^ | ~ | : | .\n";
  const ParsedLayout parsed = ParsePieceLayout("A/A03b.txt", text);
  ASSERT_THAT(parsed.errors, IsEmpty()) << AllErrors(parsed.errors);
  const PieceLayout& layout = parsed.layout;
  EXPECT_EQ(layout.scene, "A");
  EXPECT_EQ(layout.code, "A03b");
  EXPECT_FLOAT_EQ(layout.length, 10.0f);
  EXPECT_EQ(layout.variants, (std::vector<std::string>{"A03c", "A03d"}));
  EXPECT_EQ(layout.variantChance, 35);
  EXPECT_FALSE(layout.supportMenu);
  EXPECT_EQ(layout.theme, "station");
  EXPECT_EQ(layout.rowCount, 5);

  auto find = [&](PlacedKind kind, int lane, int row) -> const PlacedThing* {
    for (const PlacedThing& thing : layout.things) {
      if (thing.kind == kind && thing.lane == lane && thing.row == row) return &thing;
    }
    return nullptr;
  };
  const PlacedThing* train = find(PlacedKind::trainStanding, 0, 2);
  ASSERT_NE(train, nullptr);
  EXPECT_EQ(train->rows, 3);
  EXPECT_FLOAT_EQ(train->z, 4.0f);
  EXPECT_FLOAT_EQ(train->length, 6.0f);
  EXPECT_EQ(train->line, 9);
  const PlacedThing* moving = find(PlacedKind::trainMoving, 2, 3);
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(moving->rows, 2);

  const PlacedThing* magnet = find(PlacedKind::item, 2, 1);
  ASSERT_NE(magnet, nullptr);
  EXPECT_EQ(magnet->item, TypeItems::magnet);
  EXPECT_EQ(magnet->chance, 30);
  EXPECT_EQ(magnet->other.kind, PlacedKind::coin);

  const PlacedThing* barrier = find(PlacedKind::barrierJump, 1, 2);
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->chance, 60);
  EXPECT_EQ(barrier->other.kind, PlacedKind::barrierEither);

  // Consecutive wall cells are one wall, as long as the rows it spans.
  const PlacedThing* wall = find(PlacedKind::wall, kLaneRightSide, 1);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->rows, 2);
  EXPECT_FLOAT_EQ(wall->length, 4.0f);
  EXPECT_EQ(find(PlacedKind::wall, kLaneRightSide, 2), nullptr);

  EXPECT_NE(find(PlacedKind::ramp, 0, 1), nullptr);
  EXPECT_NE(find(PlacedKind::cameraGate, kLaneAcross, 2), nullptr);
  EXPECT_NE(find(PlacedKind::coin, 0, 2), nullptr);  // on the roof
  EXPECT_NE(find(PlacedKind::coinHigh, 0, 4), nullptr);
  EXPECT_NE(find(PlacedKind::coinArc, 1, 4), nullptr);
  EXPECT_TRUE(
      std::is_sorted(layout.things.begin(), layout.things.end(), [](const PlacedThing& a, const PlacedThing& b) {
        return a.row != b.row ? a.row < b.row : a.lane < b.lane;
      }));
}

TEST(Layout, EveryItemWordNamesItsKind) {
  // clang-format off
  const std::vector<std::pair<std::string, TypeItems>> words = {
      {"key", TypeItems::key},           {"sneaker", TypeItems::sneaker},
      {"magnet", TypeItems::magnet},     {"jetpack", TypeItems::jetpack},
      {"trampoline", TypeItems::trampoline}, {"2x", TypeItems::xpoint},
      {"hoverboard", TypeItems::hoverboard}, {"booster", TypeItems::scoreBooster},
      {"headstart", TypeItems::headStart},   {"mystery", TypeItems::mysteryBox},
      {"hoverbike", TypeItems::hoverbike},   {"balloon", TypeItems::balloon},
      {"mission", TypeItems::missions},      {"letter", TypeItems::challenge},
      {"bonusroad", TypeItems::roadBonus},   {"reward", TypeItems::boxBonus},
  };
  // clang-format on
  for (const auto& [word, item] : words) {
    // Each word is tried in both places it can stand: as an item in the first lane, and as the
    // alternative of a key in the second. The key has a chance of 50 because an item that always
    // shows may not have an alternative.
    const ParsedLayout parsed =
        ParsePieceLayout("A/A00.txt", Piece({". | ?" + word + " | ?key:50>" + word + " | . | ."}));
    ASSERT_THAT(parsed.errors, IsEmpty()) << word << "\n" << AllErrors(parsed.errors);
    // Both things lie on row 0, so lane order puts the plain item at index 0 and the key at index
    // 1. The count is asserted first because the next lines index into the list.
    ASSERT_EQ(parsed.layout.things.size(), 2u) << word;
    EXPECT_EQ(parsed.layout.things[0].item, item) << word;
    EXPECT_EQ(parsed.layout.things[1].other.kind, PlacedKind::item) << word;
    EXPECT_EQ(parsed.layout.things[1].other.item, item) << word;
  }
}

// A small set of files in memory, each header written out so a case changes one thing only.
std::string SetPiece(std::string_view code, std::string_view variants, int chance = 30) {
  return "code: " + std::string(code) + "\nlength: 2\nvariants: " + std::string(variants) +
         "\nvariant-chance: " + std::to_string(variants == "-" ? 0 : chance) +
         "\nmenu: yes\ntheme: city\n. | . | c | . | .\n";
}

TEST(PieceSetRules, AGoodSetHasNoErrorAndKeepsEveryPiece) {
  const std::string a00 = SetPiece("A00", "A00b");
  const std::string a00b = SetPiece("A00b", "-");
  const std::string x00 = SetPiece("X00", "-");
  // The X piece is passed first on purpose, so the path order checked below cannot come from the
  // input order.
  const PieceSet set = LoadPieceSet({{"X/X00.txt", x00}, {"A/A00.txt", a00}, {"A/A00b.txt", a00b}});
  EXPECT_THAT(set.errors, IsEmpty()) << AllErrors(set.errors);
  ASSERT_EQ(set.pieces.size(), 3u);
  EXPECT_EQ(set.pieces[0].path, "A/A00.txt");  // in path order, whatever order they came in
  EXPECT_EQ(set.pieces[2].scene, "X");
}

struct SetCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string path;
  int line;
  const char* message;
};

// gtest finds this through the argument's type, so it has to stay in the same namespace as
// SetCase.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetTable : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetTable, NamesTheFileAndLine) {
  const SetCase& c = GetParam();
  std::vector<EmbeddedFile> files;
  for (const auto& [path, text] : c.files) files.push_back({path, text});
  // The files go in together because these rules compare pieces with each other or with their
  // folder. Each text parses without error on its own, so the single error must come from the set.
  const PieceSet set = LoadPieceSet(files);
  ASSERT_EQ(set.errors.size(), 1u) << AllErrors(set.errors);
  EXPECT_EQ(set.errors[0].path, c.path);
  EXPECT_EQ(set.errors[0].line, c.line);
  EXPECT_THAT(set.errors[0].message, HasSubstr(c.message));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sets, SetTable,
    ::testing::Values(
        SetCase{"UnknownVariant",
                {{"A/A00.txt", SetPiece("A00", "A00b")}},
                "A/A00.txt", 3, "variant 'A00b' names no piece of the set"},
        SetCase{"VariantFromAnotherScene",
                {{"A/A00.txt", SetPiece("A00", "X00")}, {"X/X00.txt", SetPiece("X00", "-")}},
                "A/A00.txt", 3, "variant 'X00' belongs to scene 'X', not 'A'"},
        SetCase{"VariantIsThePieceItself",
                {{"A/A00.txt", SetPiece("A00", "A00")}},
                "A/A00.txt", 3, "names the piece itself"},
        SetCase{"DuplicateCode",
                {{"A/A00.txt", SetPiece("A00", "-")}, {"old/A/A00.txt", SetPiece("A00", "-")}},
                "old/A/A00.txt", 1, "code 'A00' is already used by A/A00.txt"},
        SetCase{"FileOutsideASceneFolder",
                {{"A00.txt", SetPiece("A00", "-")}},
                "A00.txt", 0, "must lie in its scene's folder"},
        SetCase{"CodeOfAnotherScene",
                {{"B/A00.txt", SetPiece("A00", "-")}},
                "B/A00.txt", 1, "does not start with its scene's letter 'B'"}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST(PieceSetRules, ReturnsTheErrorsOfEveryFileAndKeepsOnlyCleanPieces) {
  const std::string bad = SetPiece("A01", "-") + ". | x | . | . | .\n";
  const PieceSet set =
      LoadPieceSet({{"A/A00.txt", SetPiece("A00", "A09")}, {"A/A01.txt", bad}, {"A/A02.txt", SetPiece("A02", "-")}});
  ASSERT_EQ(set.errors.size(), 3u) << AllErrors(set.errors);
  const std::string all = AllErrors(set.errors);
  EXPECT_THAT(all, HasSubstr("A/A00.txt:3: variant 'A09'"));
  EXPECT_THAT(all, HasSubstr("A/A01.txt:8: unknown symbol 'x'"));
  EXPECT_THAT(all, HasSubstr("A/A01.txt:2: length 2 m does not match 2 rows"));
  ASSERT_EQ(set.pieces.size(), 2u);
  EXPECT_EQ(set.pieces[1].code, "A02");
}

// The pieces built into the game.

TEST(EmbeddedPieces, EveryFileParsesAndTheWholeSetValidates) {
  const auto& files = TrackPieceFiles();
  // Without this, an empty list would pass the loop and the size check below without testing
  // anything.
  ASSERT_FALSE(files.empty());
  for (const EmbeddedFile& file : files) {
    const ParsedLayout parsed = ParsePieceLayout(file.path, file.text);
    EXPECT_THAT(parsed.errors, IsEmpty()) << AllErrors(parsed.errors);
  }
  // Parsing alone cannot see unknown variants, codes used twice or files in the wrong folder; the
  // set check does. The equal sizes below show that no piece was dropped.
  const PieceSet set = LoadPieceSet(files);
  EXPECT_THAT(set.errors, IsEmpty()) << AllErrors(set.errors);
  EXPECT_EQ(set.pieces.size(), files.size());
}

TEST(EmbeddedPieces, HoldTheNormalSceneAndTheBonusRoadInFull) {
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  std::set<std::string> codes;
  for (const PieceLayout& piece : set.pieces) codes.insert(piece.code);
  for (const char* code : {"A00", "A01", "A02", "A03", "A04", "A05", "A06", "A07", "A08", "A09", "A10", "A11", "X00",
                           "X01", "X02", "X03", "X04", "X05"}) {
    EXPECT_EQ(codes.count(code), 1u) << code;
  }
}

// The run starts on A00 and the menu rebuilds the track under the hero, so the first piece must
// be allowed there; the bonus road ends only by its reward box, so its last piece must hold one
// that always shows.
TEST(EmbeddedPieces, FirstPieceSuitsTheMenuAndTheBonusRoadEndsWithItsReward) {
  const PieceSet set = LoadPieceSet(TrackPieceFiles());
  const auto piece = [&](std::string_view code) -> const PieceLayout* {
    for (const PieceLayout& one : set.pieces) {
      if (one.code == code) return &one;
    }
    return nullptr;
  };
  ASSERT_NE(piece("A00"), nullptr);
  EXPECT_TRUE(piece("A00")->supportMenu);
  ASSERT_NE(piece("X05"), nullptr);
  const auto& things = piece("X05")->things;
  EXPECT_TRUE(std::any_of(things.begin(), things.end(), [](const PlacedThing& thing) {
    return thing.kind == PlacedKind::item && thing.item == TypeItems::boxBonus && thing.chance == 100;
  }));
  for (const PieceLayout& one : set.pieces) {
    if (one.scene != "X") continue;
    for (const PlacedThing& thing : one.things) {
      EXPECT_NE(thing.kind, PlacedKind::trainStanding) << one.path << ":" << thing.line;
      EXPECT_NE(thing.kind, PlacedKind::trainMoving) << one.path << ":" << thing.line;
    }
  }
}

TEST(EmbeddedPieces, PathsAreSceneFolderAndCode) {
  for (const EmbeddedFile& file : TrackPieceFiles()) {
    const ParsedLayout parsed = ParsePieceLayout(file.path, file.text);
    // Stricter than the set rule, which accepts further folders in front: "old/A/A00.txt" would
    // pass there, but here the path must be exactly "A/A00.txt" for scene A and code A00.
    EXPECT_EQ(std::string(file.path), parsed.layout.scene + "/" + parsed.layout.code + ".txt");
  }
}

}  // namespace
