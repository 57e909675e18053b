// Interstitials between runs, through the real binary and the engine's own house-ad overlay: a
// returning player finishes two runs; nothing shows after the first, one advert after the second.
// Headless first (exact frames), then the same two runs drawn offscreen with a screenshot of the
// advert, which closes itself after five seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_game.h"
#include "support/scenario_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using vxtest::At;

constexpr double kTapToPlay = 5.0;
// A point the taps close an advert at (and a new-best page goes on from); during a run such taps
// land on the touch area, too far apart to be a double tap. The leaderboard's play button is
// pressed by name between them.
constexpr int kPlayX = 240, kPlayY = 594;
constexpr double kEvery = 0.25;

class Interstitials : public vxtest::ScenarioRun {
 protected:
  // Keys 0 (the revive offer runs out) and the first-run gift already given (no gift dialog).
  void SetUp() override { ReturningPlayer({{"SaveKey", "0"}, {"SaveBonusWinFirst", "1;0;0"}}); }

  static std::string Script(double tapsUntil) {
    std::string script = At(kTapToPlay, "tap 240 400");
    for (double t = kTapToPlay + 4; t < tapsUntil; t += 0.5) {
      script += At(t, "tap " + std::to_string(kPlayX) + " " + std::to_string(kPlayY));
      script += At(t + 0.25, "press ButtonPlayAgain");
    }
    return script;
  }

  // The moments the periodic dumps saw: the first run over, the second under way, the advert.
  struct Story {
    double firstOver = -1, secondPlay = -1, secondOver = -1, adFirstSeen = -1, adLastSeen = -1;
    int shownBeforeSecondPlay = 0;
    int counterAfterFirst = -1;
    std::string text;
  };
  Story Read() const {
    Story s;
    std::string last;
    for (const auto& [t, dump] : periodic_) {
      const std::string status = dump["modules"]["statusGame"];
      const bool ad = !dump["ads"]["showing"].is_null();
      const std::string seen = status + (ad ? " ad" : "");
      if (seen != last) s.text += std::to_string(t) + " " + seen + "; ";
      last = seen;
      if (s.firstOver < 0) {
        if (status == "over") s.firstOver = t;
      } else if (s.secondPlay < 0) {
        if (status == "play") {
          s.secondPlay = t;
          s.shownBeforeSecondPlay = dump["ads"]["shown"].get<int>();
          s.counterAfterFirst = dump["modules"]["runTimeShowInterstitial"].get<int>();
        }
      } else if (s.secondOver < 0 && status == "over") {
        s.secondOver = t;
      }
      if (ad) {
        if (s.adFirstSeen < 0) s.adFirstSeen = t;
        s.adLastSeen = t;
      }
    }
    return s;
  }
};

TEST_F(Interstitials, NoneAfterTheFirstRunOneAfterTheSecondDrawnAboveTheResults) {
  // Headless: the taps go on, so the first one after the advert appears closes it.
  // Runs here last seconds: by 30 s two have ended and a third has begun.
  constexpr double kLength = 30;
  json d = Play(Script(kLength), kLength, kEvery, "--seed 1");
  Story h = Read();
  SCOPED_TRACE(h.text);
  ASSERT_GT(h.firstOver, 0) << "the first run should end within the time";
  ASSERT_GT(h.secondPlay, 0) << "play again did not start a second run";
  ASSERT_GT(h.secondOver, 0) << "the second run should end within the time";
  EXPECT_EQ(h.shownBeforeSecondPlay, 0) << "no advert after the first run";
  EXPECT_EQ(h.counterAfterFirst, 1);
  ASSERT_GT(h.adFirstSeen, h.secondOver) << "one advert, after the second run";
  EXPECT_LE(h.adLastSeen - h.adFirstSeen, 0.5 + 1e-6) << "a tap closes it";
  EXPECT_EQ(d["ads"]["shown"], 1);
  EXPECT_TRUE(d["ads"]["showing"].is_null());

  // Drawn offscreen, the same runs with no taps once the second has started: the advert stays
  // until its five seconds are up. The screenshot is taken well inside them.
  fs::remove_all(Data());
  ReturningPlayer({{"SaveKey", "0"}, {"SaveBonusWinFirst", "1;0;0"}});
  const fs::path input = dir_ / "drawn.txt", out = dir_ / "drawn.json";
  std::ofstream(input) << Script(h.secondPlay + 1);
  // In the test's own folder: other builds running the same test share the system's temp folder.
  const fs::path shot = dir_ / "interstitial_overlay.png";
  fs::remove(shot);
  const double shotAt = h.adFirstSeen + 1.5, end = h.adFirstSeen + 8;
  vxtest::GameRun r = vxtest::RunGame("--offscreen --geometry 540x960 --seed 1 --lang en --seconds " +
                                      std::to_string(end) + " --data-dir " + Data() + " --input " + input.string() +
                                      " --dump " + out.string() + " --dump-every " + std::to_string(kEvery) +
                                      " --screenshot " + std::to_string(shotAt) + ":" + shot.string());
  if (r.output.find("cannot open") != std::string::npos && r.exitCode != 0) GTEST_SKIP() << r.output;
  ASSERT_EQ(r.exitCode, 0) << r.output;
  periodic_.clear();
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("drawn.", 0) != 0 || name == "drawn.json" || name == "drawn.txt") continue;
    std::ifstream in(entry.path());
    periodic_[std::stod(name.substr(6, name.size() - 6 - 5))] = json::parse(in);
  }
  Story o = Read();
  SCOPED_TRACE(o.text);
  EXPECT_EQ(o.shownBeforeSecondPlay, 0);
  ASSERT_GT(o.adFirstSeen, o.secondOver);
  EXPECT_LE(o.adFirstSeen, shotAt) << "the screenshot should hold the advert";
  EXPECT_NEAR(o.adLastSeen - o.adFirstSeen, 5.0, 0.5) << "closed by itself after five seconds";
  std::ifstream in(out);
  EXPECT_EQ(json::parse(in)["ads"]["shown"], 1);
  EXPECT_TRUE(fs::exists(shot)) << r.output;
}

}  // namespace
