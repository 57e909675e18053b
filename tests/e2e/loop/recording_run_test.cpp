// The game recording a run, drawn offscreen as a player's machine draws it: the record key
// pressed in the menu, the run started, and the process then told to end (SIGTERM) or killed
// (SIGKILL). Told to end, it closes the clip and says so; killed, it leaves a clip that plays to its
// last whole second. Either clip is H.264 + AAC at 540 x 960, 30 frames a second, and shows the run.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/spawned_game.h"
#include "support/temp_dir.h"
#include "tests/engine/recording/probe.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class RecordingRun : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!vxtest::HaveFfprobe()) GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
    // The menu is up by 6 s; the run starts a second after the record key.
    std::ofstream(dir_.path() / "input.txt") << "6.0 press ButtonRecord\n7.0 tap 240 500\n";
  }
  std::vector<fs::path> Clips() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_.path() / "data" / "recordings", ec)) out.push_back(e.path());
    return out;
  }
  vxtest::TempDir dir_{"vx-recrun"};
};

TEST_P(RecordingRun, TheClipOfARunPlaysWhenTheProcessEnds) {
  const int signal = GetParam();
  vxtest::SpawnedGame game({"--offscreen", "--geometry", "540x960", "--seed", "3", "--lang", "en", "--data-dir",
                            (dir_.path() / "data").string(), "--input", (dir_.path() / "input.txt").string()});
  ASSERT_TRUE(game.Started());
  std::string line;
  bool recording = false;
  const auto giveUp = Clock::now() + std::chrono::seconds(60);
  while (!recording && game.NextLine(line, giveUp)) recording = line.rfind("REC: recording to ", 0) == 0;
  ASSERT_TRUE(recording) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(4600));
  kill(game.Pid(), signal);
  game.Wait();
  if (signal == SIGTERM) {
    EXPECT_EQ(game.ExitCode(), 0) << game.Output();
    EXPECT_NE(game.Output().find("REC: recording written: "), std::string::npos) << game.Output();
  } else {
    EXPECT_EQ(game.Signal(), SIGKILL);
  }

  const std::vector<fs::path> clips = Clips();
  ASSERT_EQ(clips.size(), 1u);
  const vxtest::Probe p = vxtest::ProbeClip(clips[0].string());
  EXPECT_EQ(p.video.at("codec_name"), "h264");
  EXPECT_EQ(p.video.at("width"), "540");
  EXPECT_EQ(p.video.at("height"), "960");
  EXPECT_EQ(p.video.at("r_frame_rate"), "30/1");
  EXPECT_EQ(p.audio.at("codec_name"), "aac");
  // About 4.6 s recorded: all of it when told to end, up to its last whole second when killed.
  EXPECT_NEAR(p.Seconds(), signal == SIGTERM ? 4.6 : 4.0, 0.6);
  EXPECT_EQ(vxtest::DecodeErrors(clips[0].string()), "");
  // The run is in it: the picture changes from its first second to its last.
  const std::string first = vxtest::RunCommand("ffmpeg -v error -ss 0.5 -i '" + clips[0].string() +
                                               "' -frames:v 1 -f rawvideo -pix_fmt gray - 2>/dev/null");
  const std::string later = vxtest::RunCommand("ffmpeg -v error -ss 3.5 -i '" + clips[0].string() +
                                               "' -frames:v 1 -f rawvideo -pix_fmt gray - 2>/dev/null");
  ASSERT_EQ(first.size(), 540u * 960u);
  ASSERT_EQ(later.size(), first.size());
  size_t differ = 0;
  for (size_t i = 0; i < first.size(); ++i) differ += std::abs(first[i] - later[i]) > 24;
  EXPECT_GT(differ, first.size() / 20) << "the picture moves";
}

INSTANTIATE_TEST_SUITE_P(Signals, RecordingRun, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::string(p.param == SIGTERM ? "Term" : "Kill");
                         });

}  // namespace
