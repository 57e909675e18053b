// What recording costs the frame loop: the running track drawn at 540 x 960 offscreen, frames
// paced to 60 a second as the sdl loop paces them, recorded to an MP4 in a temporary folder.
// The loop's share of a recording is the capture slot (starting a pixel-buffer read, copying
// finished reads into the writer's room) and the sound tap inside the mix; both are timed each
// frame (mean and 99th percentile), with the whole frame with and without recording beside them
// and the frames dropped (a frame still being drawn when its 30th of a second had passed, or no
// free slot because the encoder fell behind). Goal: under 1 ms a frame on average, none dropped, on 2 cores (run it
// under `taskset -c 0,1`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/device/phone_services.h"
#include "engine/platform/sdl/sdl_loop.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/recording/desktop_recording.h"
#include "engine/render/gl/gl_frame_grabber.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/core/modules.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60;
constexpr int kWarmupFrames = 120, kFrames = 600;  // ten seconds each way

struct Samples {
  std::vector<double> v;
  double Mean() const {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
  }
  double P99() const {
    if (v.empty()) return 0;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(static_cast<double>(sorted.size()) * 0.99))];
  }
};

// Runs `frames` frames paced to 60 a second (the sdl loop's pacing), the whole frame timed.
Samples PacedFrames(engine::SdlWindow& window, int frames) {
  Samples frame;
  Clock::time_point next = Clock::now();
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    engine::Frame::Run(kDt);
    window.Swap();
    frame.v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  return frame;
}

void BM_Recording_FrameLoopCost(benchmark::State& state) {
  engine::SdlWindowOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.offscreen = true;
  std::string error;
  auto window = engine::SdlWindow::Open(o, &error);
  auto renderer = std::make_unique<engine::GlRenderer>();
  if (!window || !renderer->Init(&error)) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  auto loop = std::make_unique<engine::SdlLoop>(*window, *renderer);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vx-bench-recording";
  std::filesystem::remove_all(data);
  engine::DeviceOptions device;
  device.dataDir = data.string();
  device.screenWidth = kWidth;
  device.screenHeight = kHeight;
  engine::Device::Init(device);
  engine::ParticleSystem::InstallFrameHook();
  engine::Audio::Install();
  engine::InstallPhoneServices();
  content::RegisterAll();
  Modules::ResetToDefaults();
  content::BuildMainSceneWithReadyPool(true);

  engine::GlFrameGrabber grabber;
  auto made = engine::DesktopRecording::Make(
      grabber, [](int& w, int& h) { w = kWidth, h = kHeight; }, true);
  engine::DesktopRecording* recording = made.get();
  engine::RecordingService::Install(std::move(made));
  Samples capture;
  bool timing = false;
  engine::Frame::Hooks().capture = [&] {
    const Clock::time_point start = Clock::now();
    engine::RecordingService::Get().Capture();
    if (timing) capture.v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  // The reads move on in the services phase: the phone services' tick, timed as a whole.
  Samples services;
  {
    auto tick = engine::Frame::Hooks().serviceEvents;
    engine::Frame::Hooks().serviceEvents = [&services, &timing, tick] {
      const Clock::time_point start = Clock::now();
      tick();
      if (timing) services.v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
  }
  // The sound tap runs inside the mix: the audio phase with and without it.
  auto audioMs = [] { return engine::Frame::LastPhaseSeconds()[static_cast<size_t>(engine::Phase::Audio)] * 1000.0; };

  for (auto _ : state) {
    PacedFrames(*window, kWarmupFrames);
    Samples audioOff, audioOn;
    Samples plain;
    {
      Clock::time_point next = Clock::now();
      for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point start = Clock::now();
        engine::Frame::Run(kDt);
        window->Swap();
        plain.v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        audioOff.v.push_back(audioMs());
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
    }
    engine::RecordingService::Get().Start();
    timing = true;
    Samples recorded;
    {
      Clock::time_point next = Clock::now();
      for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point start = Clock::now();
        engine::Frame::Run(kDt);
        window->Swap();
        recorded.v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        audioOn.v.push_back(audioMs());
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
    }
    timing = false;
    const int64_t droppedWhileRunning = recording->FramesDroppedNow();
    engine::RecordingService::Get().Stop();
    while (recording->LastFile().empty()) {
      engine::Frame::Run(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const engine::DesktopRecordingStats stats = recording->LastStats();
    state.counters["capture_mean_ms"] = capture.Mean();
    state.counters["capture_p99_ms"] = capture.P99();
    state.counters["tap_mean_ms"] = audioOn.Mean() - audioOff.Mean();
    state.counters["services_mean_ms"] = services.Mean();
    state.counters["services_p99_ms"] = services.P99();
    // The loop's own work for the recording: the capture slot, the reads in the services phase
    // (the other services' ticks are in it too, a few microseconds) and the tap.
    Samples extra;
    for (size_t i = 0; i < capture.v.size() && i < services.v.size(); ++i) {
      extra.v.push_back(capture.v[i] + services.v[i]);
    }
    state.counters["extra_mean_ms"] = extra.Mean() + audioOn.Mean() - audioOff.Mean();
    state.counters["extra_p99_ms"] = extra.P99();
    state.counters["frame_mean_ms"] = plain.Mean();
    state.counters["frame_rec_mean_ms"] = recorded.Mean();
    state.counters["frame_p99_ms"] = plain.P99();
    state.counters["frame_rec_p99_ms"] = recorded.P99();
    state.counters["frames_encoded"] = static_cast<double>(stats.framesEncoded);
    state.counters["frames_dropped"] = static_cast<double>(droppedWhileRunning);
    // Of those: the encoder behind (no free slot), the rest pictures not drawn in time to be read.
    state.counters["dropped_encoder_behind"] = static_cast<double>(stats.framesDropped);
    state.counters["pictures_late"] = static_cast<double>(stats.picturesLate);
    std::printf("clip: %s (%.1f s)\n", recording->LastFile().c_str(), recording->LastSeconds());
  }
  engine::Frame::Hooks().capture = nullptr;
  engine::RecordingService::Reset();
  grabber.Drop();
  engine::WorldFrame::Reset();
  loop.reset();
  renderer.reset();
  window.reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_Recording_FrameLoopCost)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
