// The same seed and the same input give the same game, byte for byte: two runs of the real
// binary on identical copies of a player's folder write identical dumps. A difference means
// something reads the wall clock, an unseeded random, or the order of a hash map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scenario_run.h"
#include "support/server_address.h"

namespace {

namespace fs = std::filesystem;
using vxtest::At;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Determinism : public vxtest::ScenarioRun {
 protected:
  // Runs `args` on a fresh copy of the prepared folder; the dump's bytes, but for the address of
  // the game's own server.
  std::string DumpOf(const std::string& name, const std::string& args) {
    const fs::path data = dir_ / name;
    fs::copy(Data(), data, fs::copy_options::recursive);
    const fs::path out = dir_ / (name + ".json");
    vxtest::GameRun r = vxtest::RunGame(args + " --data-dir " + data.string() + " --dump " + out.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string text = ReadAll(out);
    if (text.empty()) return text;
    return vxtest::WithoutServerAddress(nlohmann::json::parse(text)).dump(2);
  }
};

TEST_F(Determinism, TheSameSeedAndInputGiveTheSameDump) {
  // A returning player: obstacles, a crash, the save-me offer declined by waiting, the gift,
  // the results and the next run, so the track's chances, the dialogs and the saves all play.
  ReturningPlayer();
  const fs::path input = dir_ / "input.txt";
  std::ofstream(input) << At(5.0, "tap 240 400") + At(6.8, "swipe right") + At(7.8, "swipe down") +
                              At(9.2, "swipe up") + At(16.0, "tap 240 594") + At(20.0, "tap 240 594") +
                              At(23.0, "swipe left");
  const std::string args = "--headless --seconds 26 --seed 42 --lang en --input " + input.string();
  const std::string first = DumpOf("first", args);
  const std::string second = DumpOf("second", args);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // And the seed matters: another one lays other chances (or the test above proves nothing).
  EXPECT_NE(first, DumpOf("other", "--headless --seconds 26 --seed 7 --lang en --input " + input.string()));
}

}  // namespace
