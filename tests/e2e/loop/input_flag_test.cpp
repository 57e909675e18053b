// --input on the real binary: a bad script or a missing file stops the game before it starts
// with one line and exit code 2; a good one plays and the run ends normally.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

// The stream is a temporary, so the text is flushed and the file closed at the end of that
// statement, before the game opens the path.
std::string WriteFile(const vxtest::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = (dir.path() / name).string();
  std::ofstream(path) << text;
  return path;
}

// Counts newlines, plus one for a last line that lacks its own: "a\nb" gives 1 + 1 = 2, "a\n"
// gives 1 and empty text 0, so a silent exit fails the one-line check too.
int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n + (!s.empty() && s.back() != '\n');
}

struct BadInput {
  const char* what;
  const char* text;  // nullptr: the file is not there; "/": the path is a folder
  // A part of the expected message, searched for anywhere in the output.
  const char* mustName;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput; without it a failure shows the parameter as raw bytes.
void PrintTo(const BadInput& b, std::ostream* os) { *os << b.what; }

class InputFlagRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(InputFlagRefuses, WithOneLineAndExitCodeTwo) {
  vxtest::TempDir dir{"vx-input"};
  const char* text = GetParam().text;
  const std::string path = !text                      ? (dir.path() / "missing.txt").string()
                           : std::string(text) == "/" ? dir.str()
                                                      : WriteFile(dir, "input.txt", text);
  const vxtest::GameRun r = vxtest::RunGame("--headless --seconds 1 --data-dir " + dir.str() + " --input " + path);
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find(GetParam().mustName), std::string::npos) << r.output;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, InputFlagRefuses,
    ::testing::Values(BadInput{"unknown event", "0.5 tap 240 400\n# ok so far\n1.0 tapp 240 400\n",
                               "input.txt:3: unknown event \"tapp\""},
                      BadInput{"bad number", "0.5 tap 240 four\n", "input.txt:1: \"four\" is not a number"},
                      BadInput{"time going back", "2 key left\n1 key right\n", "input.txt:2: time 1 is before"},
                      BadInput{"a press label left open", "1 press \"SHOP\n",
                               "input.txt:1: the label \"SHOP has no closing quote"},
                      BadInput{"a press of nothing", "1 press\n", "input.txt:1: press takes NAME or \"LABEL\", got nothing"},
                      BadInput{"missing file", nullptr, "missing.txt"},
                      BadInput{"a folder", "/", "is a folder"}));
// clang-format on

TEST(InputFlag, AGoodScriptPlaysAndTheRunEndsNormally) {
  vxtest::TempDir dir{"vx-input"};
  // The last event is at 0.9 s, so all of them fall due within the one-second session. Only the
  // exit code is checked, not what the gestures do.
  const std::string path = WriteFile(dir, "input.txt",
                                     "# every kind of line, inside the first second\n"
                                     "0.1 tap 240 400\n"
                                     "0.2 swipe left\n"
                                     "0.4 drag 240 400 190 400 0.2\n"
                                     "0.7 down 240 400\n"
                                     "0.75 move 200 400\n"
                                     "0.8 up 200 400\n"
                                     "0.85 key left\n"
                                     "0.9 key back\n");
  const vxtest::GameRun r =
      vxtest::RunGame("--headless --seconds 1 --lang en --data-dir " + dir.str() + " --input " + path);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(InputFlag, TheHelpTextNamesTheFlag) {
  const vxtest::GameRun r = vxtest::RunGame("--help");
  // Asking for help counts as success, unlike a refused script's 2.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("--input FILE"), std::string::npos) << r.output;
}

}  // namespace
