// The --input file format: what each good line means, and the one error line a bad one gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"

namespace {

using engine::InputEvent;
using engine::InputVerb;
using engine::Key;
using engine::ParseInputScript;

// Test names show the line, control characters written out so each name stays one line.
std::string Shown(const char* text) {
  std::string s;
  // Walks to the terminating NUL and spells out newline, carriage return and tab; other characters
  // pass unchanged. The row "3 tap 1 2\r" therefore prints with a visible backslash and r at its
  // end.
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      s += "\\n";
    } else if (*c == '\r') {
      s += "\\r";
    } else if (*c == '\t') {
      s += "\\t";
    } else {
      s += *c;
    }
  }
  return s;
}

// Builds the event a table row expects. The defaults are expectations too: Ev(15, InputVerb::Back)
// demands that from and to are (0, 0) and seconds is 0, because the test compares those fields
// whatever the verb. The default key is the exception, as it is compared for Key events alone.
InputEvent Ev(double time, InputVerb verb, engine::Vector2 from = {0, 0}, engine::Vector2 to = {0, 0},
              double seconds = 0, Key key = Key::Left) {
  InputEvent e;
  e.time = time;
  e.verb = verb;
  e.from = from;
  e.to = to;
  e.seconds = seconds;
  e.key = key;
  // Every table text is a single line; the test checks the parsed number against a literal 1, not
  // against this field.
  e.line = 1;
  return e;
}

InputEvent Press(double time, const char* target, bool byLabel) {
  InputEvent e = Ev(time, InputVerb::Press);
  e.target = target;
  e.byLabel = byLabel;
  return e;
}

struct GoodLine {
  const char* text;
  InputEvent expected;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const GoodLine& g, std::ostream* os) { *os << Shown(g.text); }

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheirEvent) {
  const auto r = ParseInputScript(GetParam().text, "in.txt");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.events.size(), 1u);
  const InputEvent& got = r.events[0];
  const InputEvent& want = GetParam().expected;
  EXPECT_EQ(got.time, want.time);
  EXPECT_EQ(got.verb, want.verb);
  EXPECT_EQ(got.from, want.from);
  EXPECT_EQ(got.to, want.to);
  EXPECT_EQ(got.seconds, want.seconds);
  if (want.verb == InputVerb::Key) {
    EXPECT_EQ(got.key, want.key);
  }
  EXPECT_EQ(got.target, want.target);
  EXPECT_EQ(got.byLabel, want.byLabel);
  EXPECT_EQ(got.line, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    ::testing::Values(
        GoodLine{"8.0   tap 240 400", Ev(8, InputVerb::Tap, {240, 400}, {240, 400})},
        GoodLine{"0 tap 0 0", Ev(0, InputVerb::Tap, {0, 0}, {0, 0})},  // zero time and the corner
        GoodLine{"1\ttap\t10.5\t20.25", Ev(1, InputVerb::Tap, {10.5f, 20.25f}, {10.5f, 20.25f})},  // tabs
        GoodLine{"2 tap 1000 900", Ev(2, InputVerb::Tap, {1000, 900}, {1000, 900})},  // off a narrow canvas
        // Swipes start at the centre and go 150 reference px, y growing downwards.
        GoodLine{"13.0 swipe left", Ev(13, InputVerb::Swipe, {240, 400}, {90, 400}, 0.1)},
        GoodLine{"13.0 swipe right", Ev(13, InputVerb::Swipe, {240, 400}, {390, 400}, 0.1)},
        GoodLine{"13.0 swipe up", Ev(13, InputVerb::Swipe, {240, 400}, {240, 250}, 0.1)},
        GoodLine{"13.0 swipe down", Ev(13, InputVerb::Swipe, {240, 400}, {240, 550}, 0.1)},
        GoodLine{"13.5  drag 240 400 190 400 0.2", Ev(13.5, InputVerb::Drag, {240, 400}, {190, 400}, 0.2)},
        GoodLine{"14.0 down 240 400", Ev(14, InputVerb::Down, {240, 400}, {240, 400})},
        GoodLine{"15.0 key back", Ev(15, InputVerb::Back)},
        GoodLine{"15 key left", Ev(15, InputVerb::Key, {}, {}, 0, Key::Left)},
        GoodLine{"15 key right", Ev(15, InputVerb::Key, {}, {}, 0, Key::Right)},
        GoodLine{"15 key up", Ev(15, InputVerb::Key, {}, {}, 0, Key::Up)},
        GoodLine{"15 key down", Ev(15, InputVerb::Key, {}, {}, 0, Key::Down)},
        GoodLine{"15 key space", Ev(15, InputVerb::Key, {}, {}, 0, Key::Space)},
        GoodLine{"  3 tap 1 2   # trailing comment", Ev(3, InputVerb::Tap, {1, 2}, {1, 2})},
        GoodLine{"3 tap 1 2#comment glued on", Ev(3, InputVerb::Tap, {1, 2}, {1, 2})},
        GoodLine{"3 tap 1 2\r", Ev(3, InputVerb::Tap, {1, 2}, {1, 2})},  // a file saved on Windows
        // A press names an object, or a label in quotes that keeps its spaces and case as written.
        GoodLine{"16.0 press ButtonShop", Press(16, "ButtonShop", false)},
        GoodLine{"16 press  ButtonShop   # the shop", Press(16, "ButtonShop", false)},
        GoodLine{"16 press ButtonShop\r", Press(16, "ButtonShop", false)},
        GoodLine{"16.5 press \"SHOP\"", Press(16.5, "SHOP", true)},
        GoodLine{"1 press \"TAP  TO PLAY\"  # two spaces kept", Press(1, "TAP  TO PLAY", true)},
        GoodLine{"1 press \"No. #1\"", Press(1, "No. #1", true)},  // a '#' inside the quotes is text
        GoodLine{"1 press \"ショップ\"", Press(1, "ショップ", true)},
        GoodLine{"1\tpress\t\"a b\"", Press(1, "a b", true)}));

TEST(InputScriptParse, MoveAndUpFollowTheirDownAndKeepFileOrderAndLineNumbers) {
  const auto r = ParseInputScript(
      "# a held finger\n"
      "\n"
      "14.0 down 240 400\n"
      "   \t\n"
      "14.1 move 200 400   # half way\n"
      "14.1 up 190 400\n",
      "in.txt");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].verb, InputVerb::Down);
  EXPECT_EQ(r.events[1].verb, InputVerb::Move);
  EXPECT_EQ(r.events[1].from, engine::Vector2(200, 400));
  EXPECT_EQ(r.events[2].verb, InputVerb::Up);
  EXPECT_EQ(r.events[2].from, engine::Vector2(190, 400));
  // Lines are counted from 1 in the file, not per event: the comment, the empty line and the
  // whitespace line are 1, 2 and 4 and yield no event, which leaves 3, 5 and 6.
  EXPECT_EQ(r.events[0].line, 3);
  EXPECT_EQ(r.events[1].line, 5);
  EXPECT_EQ(r.events[2].line, 6);
}

TEST(InputScriptParse, AnEmptyOrCommentOnlyFileIsAnEmptyScript) {
  // "\r\n" leaves a lone carriage return on its line, which has to count as blank. The comment
  // text ends without a newline, so a last line must be accepted without one.
  for (const char* text : {"", "\n\n", "# nothing yet\n   # still nothing", "\r\n"}) {
    const auto r = ParseInputScript(text, "in.txt");
    EXPECT_EQ(r.error, "") << text;
    EXPECT_TRUE(r.events.empty()) << text;
  }
}

// A repeated time is not a step backwards. Left, Right, Left exposes two mistakes: merging equal
// presses would leave fewer than three events, and grouping them by key would put the two Lefts
// together.
TEST(InputScriptParse, EqualTimesAreFineAndKeepFileOrder) {
  const auto r = ParseInputScript("5 key left\n5 key right\n5 key left\n", "in.txt");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].key, Key::Left);
  EXPECT_EQ(r.events[1].key, Key::Right);
  EXPECT_EQ(r.events[2].key, Key::Left);
}

struct BadScript {
  const char* text;
  const char* error;  // the whole line, exactly
};
void PrintTo(const BadScript& b, std::ostream* os) { *os << Shown(b.text); }

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// The whole message is compared, so the name passed here must match the "input.txt" prefix in the
// table, and a change of wording in the parser needs the same change there. Events must be empty
// even when earlier lines were good: in the row with 8.0 and then 3.0 the first tap is valid and
// is still dropped.
TEST_P(BadScripts, GiveOneLineNamingTheFileTheLineAndTheFault) {
  const auto r = ParseInputScript(GetParam().text, "input.txt");
  EXPECT_EQ(r.error, GetParam().error);
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_TRUE(r.events.empty());  // nothing half-played from a bad file
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, BadScripts,
    ::testing::Values(
        BadScript{"1 tap 1 1\n# fine\n3.0 tapp 240 400\n",
                  "input.txt:3: unknown event \"tapp\" (line: 3.0 tapp 240 400)"},
        BadScript{"TAP 1 1", "input.txt:1: the time \"TAP\" is not a number (line: TAP 1 1)"},
        BadScript{"1 TAP 1 1", "input.txt:1: unknown event \"TAP\" (line: 1 TAP 1 1)"},  // names are exact
        BadScript{"5", "input.txt:1: no event after the time (line: 5)"},
        BadScript{"5   # tap later", "input.txt:1: no event after the time (line: 5)"},
        BadScript{"1 tap 240", "input.txt:1: tap takes X Y, got 1 value(s) (line: 1 tap 240)"},
        BadScript{"1 tap 240 400 1", "input.txt:1: tap takes X Y, got 3 value(s) (line: 1 tap 240 400 1)"},
        BadScript{"1 swipe", "input.txt:1: swipe takes left|right|up|down, got 0 value(s) (line: 1 swipe)"},
        BadScript{"1 drag 1 2 3 4", "input.txt:1: drag takes X1 Y1 X2 Y2 SECONDS, got 4 value(s) (line: 1 drag 1 2 3 4)"},
        BadScript{"1 drag 1 2 3 4 5 6 7 8 9",
                  "input.txt:1: drag takes X1 Y1 X2 Y2 SECONDS, got too many values (line: 1 drag 1 2 3 4 5 6 7 8 9)"},
        BadScript{"1 key", "input.txt:1: key takes back|left|right|up|down|space, got 0 value(s) (line: 1 key)"},
        BadScript{"1 tap 24O 400", "input.txt:1: \"24O\" is not a number (line: 1 tap 24O 400)"},
        BadScript{"1 tap 240 400px", "input.txt:1: \"400px\" is not a number (line: 1 tap 240 400px)"},
        BadScript{"1 tap +240 400", "input.txt:1: \"+240\" is not a number (line: 1 tap +240 400)"},
        BadScript{"1 tap -5 400", "input.txt:1: \"-5\" is negative (line: 1 tap -5 400)"},
        BadScript{"-1 tap 5 400", "input.txt:1: the time \"-1\" is negative (line: -1 tap 5 400)"},
        BadScript{"inf tap 5 400", "input.txt:1: the time \"inf\" is not a finite number (line: inf tap 5 400)"},
        BadScript{"1 tap nan 400", "input.txt:1: \"nan\" is not a finite number (line: 1 tap nan 400)"},
        BadScript{"1 drag 1 2 3 4 0", "input.txt:1: a drag needs a duration above 0 s, got \"0\" (line: 1 drag 1 2 3 4 0)"},
        BadScript{"1 drag 1 2 3 4 0.0", "input.txt:1: a drag needs a duration above 0 s, got \"0.0\" (line: 1 drag 1 2 3 4 0.0)"},
        BadScript{"1 drag 1 2 3 4 -1", "input.txt:1: \"-1\" is negative (line: 1 drag 1 2 3 4 -1)"},
        BadScript{"1 swipe sideways",
                  "input.txt:1: unknown swipe direction \"sideways\" (left, right, up or down) (line: 1 swipe sideways)"},
        BadScript{"1 key enter",
                  "input.txt:1: unknown key \"enter\" (back, left, right, up, down or space) (line: 1 key enter)"},
        BadScript{"1 key Back", "input.txt:1: unknown key \"Back\" (back, left, right, up, down or space) (line: 1 key Back)"},
        // Times may not go backwards: a typo would otherwise play late without a word.
        BadScript{"8.0 tap 1 1\n\n3.0 tap 1 1", "input.txt:3: time 3 is before the previous line's 8 (lines go in time order) (line: 3.0 tap 1 1)"},
        // A held finger is a pair of lines.
        BadScript{"1 move 1 1", "input.txt:1: move with no finger down (a down line comes first) (line: 1 move 1 1)"},
        BadScript{"1 down 1 1\n2 up 1 1\n3 up 1 1", "input.txt:3: up with no finger down (a down line comes first) (line: 3 up 1 1)"},
        BadScript{"1 down 1 1\n2 down 5 5",
                  "input.txt:2: down while the finger put down on line 1 is still down (line: 2 down 5 5)"},
        // A press line that names nothing, or more than one thing.
        BadScript{"1 press", "input.txt:1: press takes NAME or \"LABEL\", got nothing (line: 1 press)"},
        BadScript{"1 press   # later", "input.txt:1: press takes NAME or \"LABEL\", got nothing (line: 1 press)"},
        BadScript{"1 press \"SHOP", "input.txt:1: the label \"SHOP has no closing quote (line: 1 press \"SHOP)"},
        BadScript{"1 press \"SHOP # the shop",
                  "input.txt:1: the label \"SHOP # the shop has no closing quote (line: 1 press \"SHOP # the shop)"},
        BadScript{"1 press \"\"", "input.txt:1: an empty label \"\" matches nothing (line: 1 press \"\")"},
        BadScript{"1 press \"SHOP\" now",
                  "input.txt:1: press takes NAME or \"LABEL\", got more after the label (line: 1 press \"SHOP\" now)"},
        BadScript{"1 press Button Shop",
                  "input.txt:1: press takes NAME or \"LABEL\", got more than one name (a label with spaces goes in quotes) "
                  "(line: 1 press Button Shop)"},
        BadScript{"1 press Shop\"s",
                  "input.txt:1: a quote inside the name \"Shop\"s\" (a label goes wholly in quotes) (line: 1 press Shop\"s)"},
        BadScript{"1 PRESS ButtonShop", "input.txt:1: unknown event \"PRESS\" (line: 1 PRESS ButtonShop)"},
        BadScript{"5 press ButtonShop\n4 press ButtonShop",
                  "input.txt:2: time 4 is before the previous line's 5 (lines go in time order) (line: 4 press ButtonShop)"}));
// clang-format on

}  // namespace
