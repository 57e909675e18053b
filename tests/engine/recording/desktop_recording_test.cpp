// The desktop's recording service on an offscreen GL context: ready or not for its folder, a
// clip's size and length with a pause in it, the thumbnail, the share dialog and its upload,
// playing the last clip, metadata set after the clip closed, and a stop that closes the file.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/phone_services.h"
#include "engine/recording/desktop_recording.h"
#include "engine/render/gl/gl_frame_grabber.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"
#include "support/temp_dir.h"
#include "tests/engine/recording/probe.h"

namespace {

using engine::DesktopRecording;
using engine::RecordingService;

TEST(RecordingSizeTest, FiveHundredFortyWideAtTheScreensAspectBothEven) {
  struct Case {
    int screenW, screenH, w, h;
  };
  // clang-format off
  const Case cases[] = {
      {540, 960, 540, 960}, {1080, 1920, 540, 960}, {480, 800, 480, 800},  // narrower: its own size
      {1000, 700, 540, 378}, {301, 500, 300, 498}, {1, 1, 2, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    int w = 0, h = 0;
    engine::RecordingSize(c.screenW, c.screenH, &w, &h);
    EXPECT_EQ(w, c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(h, c.h) << c.screenW << "x" << c.screenH;
  }
}

class DesktopRecordingTest : public vxtest::EngineTest {
 protected:
  static constexpr int kW = 270, kH = 480;

  void SetUp() override {
    EngineTest::SetUp();
    if (!vxtest::HaveFfprobe()) GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
    std::string error;
    if (!gl_.Open(kW, kH, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      std::lock_guard<std::mutex> lock(linesMutex_);
      lines_.emplace_back(line);
    });
  }

  // The service on this folder, its frame slots filled: each frame clears the screen to a colour
  // that changes with the frame, then the capture slot reads it back.
  void StartService(const std::string& dataDir, bool keptAfterSwap = true) {
    engine::DeviceOptions device;
    device.dataDir = dataDir;
    device.screenWidth = kW;
    device.screenHeight = kH;
    engine::Device::Init(device);
    auto service = DesktopRecording::Make(
        grabber_, [](int& w, int& h) { w = kW, h = kH; }, keptAfterSwap);
    desktop_ = service.get();
    RecordingService::Install(std::move(service));
    engine::RecordingEvents events;
    events.readyForRecording = [this](bool ready) { ready_ = ready ? 1 : 0; };
    events.uploadCompleted = [this](int n) { uploaded_ = n; };
    RecordingService::Listen(std::move(events));
    engine::InstallPhoneServices();
    engine::Audio::Install();
    engine::Frame::Hooks().render = [this] {
      ++drawn_;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, kW, kH);
      glClearColor(0.9f, static_cast<float>(drawn_ % 60) / 60.0f, 0.1f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      // The top quarter blue, so a picture turned over shows.
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, kH * 3 / 4, kW, kH / 4);
      glClearColor(0.1f, 0.2f, 0.9f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    };
    engine::Frame::Hooks().capture = [] { RecordingService::Get().Capture(); };
  }

  // Frames about as fast as the game's, so the encoder keeps up as it does in a game.
  void Paced(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
  }

  // Frames until the clip in progress is closed and written.
  std::string WaitForClip() {
    const std::string before = desktop_->LastFile();
    FramesUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          return desktop_->LastFile() != before && !desktop_->LastFile().empty();
        },
        1000);
    return desktop_->LastFile();
  }

  std::string Lines() {
    std::lock_guard<std::mutex> lock(linesMutex_);
    std::string all;
    for (const std::string& l : lines_) all += l + "\n";
    return all;
  }

  bool Logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(linesMutex_);
    for (const std::string& l : lines_) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  void TearDown() override {
    RecordingService::Reset();  // closes the clip while the context is there
    grabber_.Drop();
    engine::SetLogSink({});
    EngineTest::TearDown();
    gl_.Close();
  }

  vxtest::OffscreenDrawing gl_;
  engine::GlFrameGrabber grabber_;
  DesktopRecording* desktop_ = nullptr;
  vxtest::TempDir dir_{"vx-rec"};
  int ready_ = -1, uploaded_ = 0, drawn_ = 0;
  std::mutex linesMutex_;
  std::vector<std::string> lines_;
};

TEST_F(DesktopRecordingTest, APausedStretchIsLeftOutOfTheOneClip) {
  StartService(dir_.str());
  Frames(2);
  ASSERT_EQ(ready_, 1);
  RecordingService& s = RecordingService::Get();
  s.Start();
  EXPECT_TRUE(s.IsRecording());
  Paced(1.0);
  s.Pause();
  EXPECT_TRUE(s.IsPaused());
  EXPECT_TRUE(s.IsRecording()) << "recording while paused";
  Seconds(1.5);
  s.Resume();
  Paced(1.0);
  s.Stop();
  EXPECT_FALSE(s.IsRecording());
  const std::string clip = WaitForClip();
  ASSERT_FALSE(clip.empty()) << Lines();
  EXPECT_EQ(std::filesystem::path(clip).parent_path(), std::filesystem::path(dir_.str()) / "recordings");
  EXPECT_EQ(std::filesystem::path(clip).filename().string().rfind("vexadrome-", 0), 0u) << clip;

  const vxtest::Probe p = vxtest::ProbeClip(clip);
  EXPECT_EQ(p.video.at("codec_name"), "h264");
  EXPECT_EQ(p.video.at("width"), std::to_string(kW));
  EXPECT_EQ(p.video.at("height"), std::to_string(kH));
  EXPECT_EQ(p.video.at("r_frame_rate"), "30/1");
  EXPECT_EQ(p.audio.at("codec_name"), "aac");
  EXPECT_NEAR(p.Seconds(), 2.0, 0.15) << "the 1.5 s paused are not in the clip";
  EXPECT_EQ(desktop_->LastStats().framesDropped, 0);
  EXPECT_NEAR(desktop_->LastSeconds(), p.Seconds(), 0.1) << "the length the share dialog shows";
  EXPECT_EQ(vxtest::DecodeErrors(clip), "");
  // The clip stands the right way up: blue at the top, red at the bottom.
  const std::string rgb =
      vxtest::RunCommand("ffmpeg -v error -i '" + clip + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
  ASSERT_EQ(rgb.size(), static_cast<size_t>(kW) * kH * 3);
  const auto top = reinterpret_cast<const uint8_t*>(rgb.data()) + (kH / 8 * kW + kW / 2) * 3;
  const auto bottom = reinterpret_cast<const uint8_t*>(rgb.data()) + (kH * 7 / 8 * kW + kW / 2) * 3;
  EXPECT_GT(top[2], 180);
  EXPECT_LT(top[0], 80);
  EXPECT_GT(bottom[0], 180);
  EXPECT_LT(bottom[2], 80);
}

TEST_F(DesktopRecordingTest, TheThumbnailIsTheLastFrameAndOnlyAPlainPictureTakesIt) {
  StartService(dir_.str());
  Frames(2);
  RecordingService& s = RecordingService::Get();
  s.Start();
  Paced(0.5);
  s.Stop();
  WaitForClip();

  auto picture = engine::Picture::Create(16, 24);
  s.SetThumbnailTarget(picture);
  s.TakeThumbnail();
  const uint8_t* bottom = picture->Pixels();                                  // row 0: the bottom
  const uint8_t* top = picture->Pixels() + static_cast<size_t>(23) * 16 * 4;  // the top row
  EXPECT_GT(bottom[0], 200) << "the clear colour's red";
  EXPECT_LT(bottom[2], 60);
  EXPECT_GT(top[2], 200) << "the blue top";
  EXPECT_LT(top[0], 60);

  s.SetThumbnailTarget(engine::RenderTexture::Create(16, 16));
  EXPECT_EQ(s.ThumbnailTarget(), nullptr);
  EXPECT_TRUE(Logged("thumbnail target must be a plain picture"));
}

// A window's screen does not keep its picture through the swap: the copy is made before it, and
// the clip is the same, the right way up.
TEST_F(DesktopRecordingTest, ACopyBeforeTheSwapGivesTheSamePictures) {
  StartService(dir_.str(), false);
  Frames(2);
  RecordingService& s = RecordingService::Get();
  s.Start();
  Paced(0.5);
  s.Stop();
  const std::string clip = WaitForClip();
  ASSERT_FALSE(clip.empty()) << Lines();
  EXPECT_NEAR(vxtest::ProbeClip(clip).Seconds(), 0.5, 0.1);
  auto picture = engine::Picture::Create(16, 24);
  s.SetThumbnailTarget(picture);
  s.TakeThumbnail();
  EXPECT_GT(picture->Pixels()[0], 200) << "red at the bottom";
  EXPECT_GT(picture->Pixels()[static_cast<size_t>(23) * 16 * 4 + 2], 200) << "blue at the top";
}

TEST_F(DesktopRecordingTest, TheShareDialogShowsTheClipAndReportsItsUploadAfterASecond) {
  StartService(dir_.str());
  Frames(2);
  RecordingService& s = RecordingService::Get();
  s.ShowShareDialog();  // nothing recorded yet
  EXPECT_TRUE(Logged("no finished recording to share"));
  s.Start();
  Paced(0.5);
  s.Stop();
  s.ShowShareDialog();  // while the file closes: shown once it is whole
  const std::string clip = WaitForClip();
  Frames(2);
  EXPECT_NE(engine::Find("ShareVideoOverlay").Get(), nullptr) << "the overlay is up";
  Seconds(0.8);
  EXPECT_EQ(uploaded_, 0) << "not before a second";
  Seconds(0.4);
  EXPECT_EQ(uploaded_, 1);

  s.PlayLast();
  EXPECT_TRUE(Logged("open URL file://" + std::filesystem::absolute(clip).string()));

  // Metadata after the clip closed goes into the same file.
  s.SetMetadata("name", "Vexadrome");
  s.SetMetadata("score", "4321");
  FramesUntil([&] { return vxtest::ProbeClip(clip).format.count("TAG:score") > 0; }, 600);
  const vxtest::Probe p = vxtest::ProbeClip(clip);
  EXPECT_EQ(p.format.count("TAG:name") ? p.format.at("TAG:name") : "", "Vexadrome");
  EXPECT_EQ(p.format.count("TAG:score") ? p.format.at("TAG:score") : "", "4321");
  EXPECT_EQ(p.video.at("codec_name"), "h264");
}

TEST_F(DesktopRecordingTest, AFolderThatCannotTakeFilesIsNotReadyAndStartsNothing) {
  // The recordings folder's name is taken by a file: nothing can be made there.
  std::ofstream(dir_.path() / "recordings") << "in the way";
  StartService(dir_.str());
  Frames(2);
  EXPECT_EQ(ready_, 0);
  EXPECT_TRUE(Logged("recording is off"));
  RecordingService::Get().Start();
  Seconds(0.3);
  EXPECT_FALSE(RecordingService::Get().IsRecording());
}

TEST_F(DesktopRecordingTest, TheEndOfTheServiceClosesTheClipSoItPlaysToItsEnd) {
  StartService(dir_.str());
  Frames(2);
  RecordingService::Get().Start();
  Paced(1.2);
  RecordingService::Reset();  // the process's end: quit, or SIGTERM through SDL's quit
  std::vector<std::filesystem::path> clips;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "recordings")) clips.push_back(e.path());
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_NEAR(vxtest::ProbeClip(clips[0].string()).Seconds(), 1.2, 0.15);
  EXPECT_EQ(vxtest::DecodeErrors(clips[0].string()), "");
}

}  // namespace
