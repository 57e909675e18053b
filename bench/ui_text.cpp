// UI costs: re-laying a score label whose text changes every frame (shaping, atlas look-ups and
// quads, no allocation once its glyphs are cached), and a page of widgets — the CPU draw list
// alone (what headless and every frame pay) and drawn by the GL renderer offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/ui_gl.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace {

void Fresh(int w, int h) {
  engine::WorldFrame::Reset();
  engine::Frame::Reset();
  engine::Time::Reset();
  engine::Ui::Reset();
  engine::Device::SetScreenSize(w, h);
}

// x and y go to anchoredPosition and w and h to sizeDelta, while the anchors keep their defaults.
// The caller adds the visible component to the returned object.
engine::Handle<engine::Object> Rect(engine::Handle<engine::Object> parent, float x, float y, float w, float h) {
  auto o = engine::CreateObject("Rect", parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
  return o;
}

// The timed loop formats a new number, sets it and asks for the quads. The allocation meter leaves
// the formatting out and covers only the label's own work.
void BM_ScoreLabelChangesEveryFrame(benchmark::State& state) {
  Fresh(1080, 1920);
  auto canvas = engine::CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* label = Rect(canvas, 0, 350, 300, 60)->AddComponent<engine::Text>();
  label->SetFontSize(40);
  label->alignment = engine::TextAnchor::MiddleRight;
  // Every digit once, so the atlas holds them all before measuring.
  label->SetText("0123456789");
  (void)label->Quads();
  // The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes hold any
  // score.
  char buf[16];
  // Six digits from the start keep the glyph count constant: the loop begins at 100001 and a
  // seventh digit would appear only after 899,999 further steps.
  int score = 100000;
  bench::AllocMeter allocs;
  uint64_t glyphs = 0;
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%d", ++score);
    allocs.Start();
    label->SetText(buf);  // short enough for the string's own buffer
    // Asked for inside the metered window, so the layout is counted whether SetText or Quads does
    // it.
    const auto quads = label->Quads();
    allocs.Stop();
    // Four entries make one glyph: a six-digit score gives 24 entries and adds 6.
    glyphs += quads.size() / 4;
    benchmark::DoNotOptimize(quads.data());
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  state.counters["glyphs"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kAvgIterations);
}

// A menu page: a panel, a title, a body paragraph and twelve labelled buttons, some with fills.
engine::Handle<engine::Object> BuildPage() {
  auto canvas = engine::CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto panel = engine::CreateObject("Panel", canvas);
  panel->AddComponent<engine::RectTransform>()->Stretch();
  panel->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.3f, 1});
  auto* title = Rect(panel, 0, 340, 440, 70)->AddComponent<engine::Text>();
  title->SetText("<color=yellow>VEXADROME</color>");
  title->SetFontSize(56);
  title->alignment = engine::TextAnchor::MiddleCenter;
  auto* body = Rect(panel, 0, 220, 420, 160)->AddComponent<engine::Text>();
  body->SetText(
      "Run the tracks, jump the barriers and keep your streak: every coin you pick up in a row "
      "raises the next coin's pitch.");
  body->SetFontSize(24);
  for (int i = 0; i < 12; ++i) {
    auto b = Rect(panel, i % 2 ? 110.0f : -110.0f, 100.0f - static_cast<float>(i / 2) * 75.0f, 200, 60);
    auto* img = b->AddComponent<engine::Image>();
    img->SetColor({0.2f, 0.7f, 0.3f, 1});
    if (i % 3 == 0) {
      img->filled = true;
      img->fillMethod = i % 2 ? engine::Image::FillMethod::Radial : engine::Image::FillMethod::Horizontal;
      img->SetFillAmount(0.6f);
    }
    b->AddComponent<engine::Button>();
    auto label = engine::CreateObject("Label", b);
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = label->AddComponent<engine::Text>();
    t->SetText("Option " + std::to_string(i + 1));
    t->alignment = engine::TextAnchor::MiddleCenter;
  }
  return canvas;
}

// The page stays unchanged, so each iteration builds the same list. One build runs before the loop
// to keep first-use allocations out of the count.
void BM_WidgetPageDrawList(benchmark::State& state) {
  Fresh(1080, 1920);
  BuildPage();
  (void)engine::Ui::BuildDrawList();
  bench::AllocMeter allocs;
  size_t vertices = 0, batches = 0;
  for (auto _ : state) {
    allocs.Start();
    const engine::UiDrawList& list = engine::Ui::BuildDrawList();
    allocs.Stop();
    vertices = list.vertices.size();
    batches = list.batches.size();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["batches"] = static_cast<double>(batches);
}

void BM_WidgetPageDrawnOffscreen(benchmark::State& state) {
  constexpr int kW = 540, kH = 960;
  Fresh(kW, kH);
  engine::SdlWindowOptions o;
  o.width = kW;
  o.height = kH;
  o.offscreen = true;
  std::string error;
  auto window = engine::SdlWindow::Open(o, &error);
  if (!window) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  {
    engine::GlRenderer renderer;
    if (!renderer.Init(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::InstallUiOverlay(renderer);
    BuildPage();
    uint8_t pixel[4];
    renderer.Render(kW, kH);
    bench::AllocMeter allocs;
    for (auto _ : state) {
      allocs.Start();
      renderer.Render(kW, kH);
      // Reading one pixel waits for the frame, so the figure is the drawing, not the queueing.
      renderer.ReadScreen(0, 0, 1, 1, pixel);
      allocs.Stop();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastStats().triangles);
    engine::WorldFrame::Reset();
  }
}

}  // namespace

BENCHMARK(BM_ScoreLabelChangesEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetPageDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetPageDrawnOffscreen)->Unit(benchmark::kMicrosecond);
