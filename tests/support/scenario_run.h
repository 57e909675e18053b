// A scenario through the real binary: a data folder of its own (a fresh install, or a returning
// player prepared the way the game saves), a timed --input script in, the --dump record out, with
// the periodic dumps by time. Derive a test fixture from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/temp_dir.h"

namespace vxtest {

class ScenarioRun : public ::testing::Test {
 protected:
  using json = nlohmann::json;

  // A returning player: the tutorial done, and whatever else the case saves.
  void ReturningPlayer(std::vector<std::pair<std::string, std::string>> values = {}) {
    GameRun r = RunGame("--headless --frames 2 --data-dir " + Data());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    values.emplace_back("SaveGameGuide", "NO");
    ASSERT_TRUE(SaveAsTheGameWould(Data(), values));
    // VX_KEEP_PLAYER=DIR keeps a copy of the prepared folder, to play it by hand or take
    // screenshots of a returning player's run.
    if (const char* keep = std::getenv("VX_KEEP_PLAYER")) {
      std::filesystem::remove_all(keep);
      std::filesystem::copy(Data(), keep, std::filesystem::copy_options::recursive);
    }
  }

  // Runs the game headless with `script` for `seconds`; the final dump, and with `every` > 0
  // the periodic ones by time.
  json Play(const std::string& script, double seconds, double every = 0, const std::string& extra = "") {
    namespace fs = std::filesystem;
    const fs::path input = dir_ / "input.txt";
    std::ofstream(input) << script;
    const fs::path out = dir_ / "out.json";
    std::string args = "--headless --seconds " + std::to_string(seconds) + " --data-dir " + Data() + " --input " +
                       input.string() + " --dump " + out.string() + " --lang en " + extra;
    if (every > 0) args += " --dump-every " + std::to_string(every);
    last_ = RunGame(args);
    EXPECT_EQ(last_.exitCode, 0) << last_.output;
    periodic_.clear();
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("out.", 0) != 0 || name == "out.json") continue;
      const double t = std::stod(name.substr(4, name.size() - 4 - 5));
      std::ifstream in(entry.path());
      periodic_[t] = json::parse(in);
      fs::remove(entry.path());
    }
    std::ifstream in(out);
    return json::parse(in);
  }

  std::string Data() const { return (dir_ / "data").string(); }

  TempDir temp_{"vx-scenario"};
  std::filesystem::path dir_ = temp_.path();
  GameRun last_;
  std::map<double, json> periodic_;
};

// One line of an --input script at time `t`.
inline std::string At(double t, const std::string& line) { return std::to_string(t) + " " + line + "\n"; }

// Down at the centre, moved to `to`, lifted a tenth of a second later.
inline std::string Held(double t, const std::string& to) {
  return At(t, "down 240 400") + At(t + 0.05, "move " + to) + At(t + 0.15, "up " + to);
}

}  // namespace vxtest
