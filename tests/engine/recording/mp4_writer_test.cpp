// The clip writer on its own: what a player reads in a finished clip, late frames, and the
// files a failed write, a full disk or a killed process leave.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/recording/internal/mp4_writer.h"
#include "support/temp_dir.h"
#include "tests/engine/recording/probe.h"

namespace {

using engine::Mp4Options;
using engine::Mp4Writer;

constexpr int kW = 160, kH = 96;

// A picture that changes from frame to frame (a bar sweeping across a gradient), with noise
// when asked so the clip is large.
void Paint(uint8_t* p, int64_t index, bool noisy) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint8_t* q = p + (static_cast<size_t>(y) * kW + x) * 4;
      const bool bar = std::abs(x - static_cast<int>(index * 4 % kW)) < 6;
      const uint8_t n = noisy ? static_cast<uint8_t>((x * 7919 + y * 104729 + index * 31337) % 97) : 0;
      q[0] = bar ? 255 : static_cast<uint8_t>(x + n);
      q[1] = static_cast<uint8_t>(y * 2 + n);
      q[2] = bar ? 0 : 128;
      q[3] = 255;
    }
  }
}

// `frames` frames (indices in `indices` when given) and as much of a 440 Hz tone.
void Feed(Mp4Writer& w, int frames, bool noisy = false, const std::vector<int64_t>& indices = {}) {
  std::vector<float> tone(1600 * 2);  // a 30th of a second
  int64_t sample = 0;
  const int count = indices.empty() ? frames : static_cast<int>(indices.size());
  for (int i = 0; i < count; ++i) {
    const int64_t index = indices.empty() ? i : indices[static_cast<size_t>(i)];
    // Kept within the writer's room, as a game at 30 frames a second is: nothing is dropped.
    while (i - w.FramesEncoded() >= 6 && !w.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (w.Done()) return;  // the write failed: nothing more is taken
    uint8_t* slot = w.BeginFrame();
    ASSERT_NE(slot, nullptr);
    Paint(slot, index, noisy);
    w.CommitFrame(index);
    for (size_t s = 0; s < tone.size() / 2; ++s, ++sample) {
      tone[s * 2] = tone[s * 2 + 1] = 0.3f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(sample) / 48000);
    }
    w.AddAudio(tone.data(), tone.size() / 2);
  }
}

Mp4Options Clip(const std::string& path) {
  Mp4Options o;
  o.path = path;
  o.width = kW;
  o.height = kH;
  o.metadata = {{"name", "Vexadrome"}, {"score", "1234"}};
  return o;
}

class Mp4WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vxtest::HaveFfprobe()) GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
  }
  vxtest::TempDir dir_{"vx-mp4"};
  std::string Path(const char* name) const { return (dir_.path() / name).string(); }
};

TEST_F(Mp4WriterTest, AFinishedClipIsH264AndAacAtThirtyFramesWithItsMetadata) {
  Mp4Writer w;
  w.Open(Clip(Path("clip.mp4")));
  Feed(w, 60);
  w.Finish();
  w.Join();
  ASSERT_FALSE(w.Failed()) << w.Error();
  EXPECT_EQ(w.FramesDropped(), 0);

  const vxtest::Probe p = vxtest::ProbeClip(Path("clip.mp4"));
  EXPECT_EQ(p.video.at("codec_name"), "h264");
  EXPECT_EQ(p.video.at("width"), std::to_string(kW));
  EXPECT_EQ(p.video.at("height"), std::to_string(kH));
  EXPECT_EQ(p.video.at("r_frame_rate"), "30/1");
  EXPECT_EQ(p.video.at("nb_read_frames"), "60");
  EXPECT_EQ(p.audio.at("codec_name"), "aac");
  EXPECT_EQ(p.audio.at("sample_rate"), "48000");
  EXPECT_EQ(p.audio.at("channels"), "2");
  EXPECT_NEAR(p.Seconds(), 2.0, 0.1);
  EXPECT_EQ(p.format.at("TAG:name"), "Vexadrome");
  EXPECT_EQ(p.format.at("TAG:score"), "1234");
  EXPECT_EQ(vxtest::DecodeErrors(Path("clip.mp4")), "");
  // The share dialog's picture is the clip's first frame.
  std::vector<uint8_t> first(static_cast<size_t>(kW) * kH * 4);
  Paint(first.data(), 0, false);
  EXPECT_EQ(w.FirstPicture(), first);
}

TEST_F(Mp4WriterTest, AFrameThatCameLateLeavesTheLastPictureHoldingItsPlace) {
  Mp4Writer w;
  w.Open(Clip(Path("late.mp4")));
  Feed(w, 0, false, {0, 1, 2, 6, 7});  // 3, 4 and 5 never came
  w.Finish();
  w.Join();
  ASSERT_FALSE(w.Failed()) << w.Error();
  EXPECT_EQ(w.FramesEncoded(), 5);
  EXPECT_EQ(w.FramesWritten(), 8);
  EXPECT_EQ(vxtest::ProbeClip(Path("late.mp4")).video.at("nb_read_frames"), "8");
}

TEST_F(Mp4WriterTest, AFullQueueDropsFramesAndCountsThem) {
  Mp4Writer w;
  Mp4Options o = Clip(Path("full.mp4"));
  o.queueFrames = 2;
  w.Open(o);
  // Nothing waits for the encoder here: past its two slots, frames are refused and counted.
  int refused = 0;
  for (int i = 0; i < 50; ++i) {
    if (uint8_t* slot = w.BeginFrame()) {
      Paint(slot, i, true);
      w.CommitFrame(i);
    } else {
      ++refused;
    }
  }
  w.Finish();
  w.Join();
  EXPECT_EQ(w.FramesDropped(), refused);
  EXPECT_EQ(w.FramesEncoded() + w.FramesDropped(), 50);
}

TEST_F(Mp4WriterTest, AFileThatCannotBeMadeFailsWithItsReasonAndLeavesNothing) {
  Mp4Writer w;
  const std::string path = Path("missing-folder/clip.mp4");
  w.Open(Clip(path));
  Feed(w, 3);
  w.Finish();
  w.Join();
  EXPECT_TRUE(w.Failed());
  EXPECT_NE(w.Error().find("cannot create"), std::string::npos) << w.Error();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A disk that fills mid-clip (a file-size limit in a child process stands in for it): the file
// is cut back to its last whole second and plays to there; with no whole second, nothing is left.
TEST_F(Mp4WriterTest, ADiskThatFillsLeavesAFileThatPlaysToItsLastWholeSecond) {
  Mp4Writer sizing;
  sizing.Open(Clip(Path("sizing.mp4")));
  Feed(sizing, 150, true);
  sizing.Finish();
  sizing.Join();
  ASSERT_FALSE(sizing.Failed());
  const auto fullSize = std::filesystem::file_size(Path("sizing.mp4"));

  for (const double part : {0.5, 0.01}) {
    const std::string path = Path(part > 0.1 ? "half.mp4" : "tiny.mp4");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      rlimit limit{static_cast<rlim_t>(static_cast<double>(fullSize) * part),
                   static_cast<rlim_t>(static_cast<double>(fullSize) * part)};
      setrlimit(RLIMIT_FSIZE, &limit);
      Mp4Writer w;
      w.Open(Clip(path));
      Feed(w, 150, true);
      w.Finish();
      w.Join();
      _exit(w.Failed() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write past the limit did not fail";
    if (part > 0.1) {
      ASSERT_TRUE(std::filesystem::exists(path));
      const vxtest::Probe p = vxtest::ProbeClip(path);
      EXPECT_EQ(p.video.at("codec_name"), "h264");
      EXPECT_GE(p.Seconds(), 1.0);
      EXPECT_LT(p.Seconds(), 5.0);
      EXPECT_EQ(std::stoi(p.video.at("nb_read_frames")) % 30, 0) << "ends on a whole second";
      EXPECT_EQ(vxtest::DecodeErrors(path), "");
    } else {
      EXPECT_FALSE(std::filesystem::exists(path)) << "a file without one whole second is removed";
    }
  }
}

// A process killed while recording (SIGKILL: nothing is closed) leaves a clip that plays up to
// its last whole second.
TEST_F(Mp4WriterTest, AKilledProcessLeavesAClipThatPlaysUpToItsLastFragment) {
  const std::string path = Path("killed.mp4");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Mp4Writer w;
    w.Open(Clip(path));
    Feed(w, 100);  // 3.3 s
    while (w.FramesEncoded() < 100) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const vxtest::Probe p = vxtest::ProbeClip(path);
  EXPECT_EQ(p.video.at("codec_name"), "h264");
  EXPECT_EQ(p.audio.at("codec_name"), "aac");
  EXPECT_GE(p.Seconds(), 2.9);
  EXPECT_EQ(vxtest::DecodeErrors(path), "");
}

}  // namespace
