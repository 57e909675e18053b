// The running track (the main scene with every piece pooled, a run under way) drawn at
// 540 x 960 offscreen, the whole frame as the game runs it
// (engine::Frame::Run with the sdl loop's hooks, then the swap, then glFinish so the software
// rasteriser's work lands inside the timing): frame time, draw calls, triangles, particles,
// the render phase alone and heap allocations per frame once warm. A second figure is the
// scene build (piece templates and the whole pool included) plus its first frame. Budgets: at most 100 draw calls and
// 150,000 triangles a frame, no allocation, first frame 500 ms.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_loop.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/core/modules.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60;
constexpr int kWarmupFrames = 120;

struct Drawing {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::GlRenderer> renderer;
  std::unique_ptr<engine::SdlLoop> loop;
};

// One window and renderer for the program: contexts are slow to make and the figures are about
// frames, not set-up.
Drawing* Open() {
  static Drawing* d = [] {
    auto* out = new Drawing();
    engine::SdlWindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.offscreen = true;
    std::string error;
    out->window = engine::SdlWindow::Open(o, &error);
    if (!out->window) {
      std::fprintf(stderr, "bench_render_track: no offscreen GL context (%s)\n", error.c_str());
      return out;
    }
    out->renderer = std::make_unique<engine::GlRenderer>();
    if (!out->renderer->Init(&error)) {
      std::fprintf(stderr, "bench_render_track: %s\n", error.c_str());
      out->renderer.reset();
      return out;
    }
    out->loop = std::make_unique<engine::SdlLoop>(*out->window, *out->renderer);
    engine::Device::SetScreenSize(kWidth, kHeight);
    engine::ParticleSystem::InstallFrameHook();
    content::RegisterAll();
    return out;
  }();
  return d->loop ? d : nullptr;
}

void BuildScene() {
  engine::WorldFrame::Reset();
  engine::Time::Reset();
  engine::RenderSettings::Reset();
  Modules::ResetToDefaults();
  content::BuildMainSceneWithReadyPool(true);
}

void Frame(Drawing& d) {
  engine::Frame::Run(kDt);
  d.window->Swap();
  glFinish();
}

void BM_Track_Frame(benchmark::State& state) {
  Drawing* d = Open();
  if (!d) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  BuildScene();
  for (int i = 0; i < kWarmupFrames; ++i) Frame(*d);
  bench::AllocMeter allocs;
  double renderSeconds = 0;
  long long drawCalls = 0, triangles = 0, particles = 0, frames = 0;
  for (auto _ : state) {
    allocs.Start();
    Frame(*d);
    allocs.Stop();
    const engine::RenderStats& s = d->renderer->LastStats();
    drawCalls += s.drawCalls;
    triangles += s.triangles;
    particles += s.particles;
    renderSeconds += engine::Frame::LastPhaseSeconds()[static_cast<size_t>(engine::Phase::Render)];
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
  state.counters["triangles"] = static_cast<double>(triangles) / n;
  state.counters["particles"] = static_cast<double>(particles) / n;
  state.counters["render_phase_us"] = renderSeconds / n * 1e6;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / n;
}
BENCHMARK(BM_Track_Frame)->Unit(benchmark::kMillisecond);

void BM_Track_BuildAndFirstFrame(benchmark::State& state) {
  Drawing* d = Open();
  if (!d) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    // Templates are made once per process; what a scene switch costs is the rest.
    BuildScene();
    Frame(*d);
  }
}
BENCHMARK(BM_Track_BuildAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
