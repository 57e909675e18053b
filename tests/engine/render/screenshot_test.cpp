// The real binary drawing: --screenshot writes PNGs of the window's size through the normal
// frame, headless skips them with one line, malformed flags exit with code 2, and no way to
// draw exits with code 1 and one line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/render/texture.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using vxtest::GameRun;
using vxtest::RunGame;

// Counts line ends, so a message printed without its newline counts as 0 and fails the tests that
// expect 1.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

bool LoadPng(const fs::path& file, engine::Picture& into) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // LoadImage takes JPEG as well, so the first bytes are checked to be sure of the format. The
  // size test comes first, which keeps the indexing in range and makes a missing file, read as no
  // bytes, return false.
  return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && into.LoadImage(bytes);
}

class Screenshots : public ::testing::Test {
 protected:
  vxtest::TempDir temp_{"vx-shot"};
  // Must stay below temp_: members are initialised in the order they are declared, and this one
  // reads the other's path.
  fs::path dir_ = temp_.path();
  // The leading space lets tests append this straight to their flags.
  std::string DataDir() const { return " --data-dir " + (dir_ / "data").string(); }
};

TEST_F(Screenshots, TheFlagWritesPngsOfTheWindowSizeShowingTheScene) {
  const fs::path a = dir_ / "a.png", b = dir_ / "b.png";
  // The two shots use the two spellings, a space and an equals sign, and show that the flag may be
  // repeated. Both times fall before the run ends at 0.8 s.
  GameRun r = RunGame("--offscreen --geometry 120x200 --seconds 0.8" + DataDir() + " --screenshot 0.3:" + a.string() +
                      " --screenshot=0.6:" + b.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const fs::path& f : {a, b}) {
    engine::Picture shot(1, 1);
    ASSERT_TRUE(LoadPng(f, shot)) << f << " is not a readable PNG";
    EXPECT_EQ(shot.Width(), 120);
    EXPECT_EQ(shot.Height(), 200);
    std::set<uint32_t> colours;
    // Every third pixel each way gives 40 by 67 samples. Packing red, green and blue into one
    // number lets the set count distinct colours, and a window that was merely cleared would give
    // 1.
    for (int y = 0; y < shot.Height(); y += 3) {
      for (int x = 0; x < shot.Width(); x += 3) {
        engine::Color32 c = shot.GetPixel(x, y);
        colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        EXPECT_EQ(c.a, 255);
      }
    }
    EXPECT_GT(colours.size(), 20u) << f << " shows the scene, not one flat colour";
  }
}

TEST_F(Screenshots, HeadlessSkipsThemWithOneLine) {
  const fs::path a = dir_ / "a.png";
  // A shot at time 0 is due at once, so the missing file is down to headless mode and not to a run
  // that ended too early.
  GameRun r = RunGame("--headless --frames 5" + DataDir() + " --screenshot 0:" + a.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
}

TEST_F(Screenshots, AShotAfterTheRunEndsIsReportedNotWritten) {
  const fs::path late = dir_ / "late.png";
  GameRun r = RunGame("--offscreen --geometry 60x100 --seconds 0.2" + DataDir() + " --screenshot 9:" + late.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(late));
  EXPECT_NE(r.output.find("not taken"), std::string::npos) << r.output;
}

TEST(ScreenshotFlags, MalformedOnesExitWithCodeTwoAndOneLine) {
  const char* bad[] = {"--screenshot",         "--screenshot 1.0",      "--screenshot 1:",     "--screenshot x:a.png",
                       "--screenshot 1:a.jpg", "--screenshot -1:a.png", "--screenshot 1:.png", "--offscreen=yes",
                       "--fullscreen=1",       "--headless --offscreen"};
  for (const char* args : bad) {
    GameRun r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(Lines(r.output), 1) << args << ": " << r.output;
  }
}

TEST(NoDisplay, WithoutAnyVideoDriverTheGameSaysSoInOneLineAndExitsWithOne) {
  // Naming a driver that does not exist makes opening the window fail even on a machine with a
  // display. The exit code 1 keeps this apart from the 2 given for malformed flags.
  GameRun r = RunGame("--seconds 1 --data-dir /tmp/vx-no-display", "SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("vexadrome:"), std::string::npos) << r.output;
}

}  // namespace
