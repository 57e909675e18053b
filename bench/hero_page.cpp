// The characters page in the whole game, started headless in the process on a fresh data
// folder and stepped to its menu: opening the page from the menu's HERO button (the click alone
// — labels, the model on show — and then every frame until both rows' tiles are made, one a
// physics step) and a steady frame on the open page, the model turning and its idle clip
// playing. CPU time on the thread's clock; heap allocations on the frame loop's thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "app/cli_options.h"
#include "app/game_app.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/headless/headless_loop.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/page_construct_hero.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Frame() { engine::Frame::Run(engine::kHeadlessFrameSeconds); }

PageMainGame* Main() {
  for (engine::Handle<engine::Object> root : engine::World::Get().Roots()) {
    if (root->Name() != "MainCamera") continue;
    if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
  }
  return nullptr;
}

PageConstructHero* Page() {
  engine::Object* root = Modules::containHeroConstruct.Get();
  engine::Handle<engine::Object> camera = root ? root->FindChild("MainCamera") : engine::Handle<engine::Object>{};
  return camera ? camera->GetComponentPtr<PageConstructHero>() : nullptr;
}

bool RowsBuilt(const PageConstructHero& page) { return page.runLoadListHero < 0 && page.runLoadListSkis < 0; }

// The game in its menu, started once for the program.
struct Game {
  app::CliOptions o;
  bool ready = false;
  Game() {
    char pattern[] = "/tmp/vx-bench-hero-XXXXXX";
    const char* dir = mkdtemp(pattern);
    o.headless = true;
    o.dataDir = dir ? dir : "/tmp/vx-bench-hero";
    o.logLevel = engine::LogLevel::Warn;
    bench::CountOnlyThisThread();
    if (!app::StartHeadlessGame(o)) return;
    for (int i = 0; i < 60 * 30 && !(Modules::statusGame == StatusGame::menu && Main() && Page()); ++i) Frame();
    for (int i = 0; i < 120; ++i) Frame();
    ready = Modules::statusGame == StatusGame::menu && Main() && Page();
  }
  ~Game() {
    app::FinishHeadlessGame(o);
    std::error_code ignored;
    std::filesystem::remove_all(o.dataDir, ignored);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_OpenCharactersPage(benchmark::State& state) {
  if (!TheGame().ready) {
    state.SkipWithError("the game did not reach its menu");
    return;
  }
  double clickSeconds = 0, openSeconds = 0;
  int frames = 0, opens = 0;
  bench::AllocMeter allocs;
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    allocs.Start();
    Main()->ButtonHeroClick();
    const double t1 = ThreadCpuSeconds();
    PageConstructHero& page = *Page();
    // Both rows, as a player looking at the boards too would have them.
    page.ButtonBuySkisClick(false);
    page.ButtonBuyHeroClick(false);
    page.runLoadListSkis = 0;
    while (!RowsBuilt(page) && frames < 1000000) {
      Frame();
      ++frames;
    }
    allocs.Stop();
    const double t2 = ThreadCpuSeconds();
    clickSeconds += t1 - t0;
    openSeconds += t2 - t0;
    ++opens;
    state.SetIterationTime(t2 - t0);
    page.ButtonGoHomeClick();
    for (int i = 0; i < 30; ++i) Frame();
  }
  state.counters["click_ms"] = clickSeconds / opens * 1e3;
  state.counters["open_ms"] = openSeconds / opens * 1e3;
  state.counters["frames_to_rows"] = static_cast<double>(frames) / opens;
  state.counters["allocs_per_open"] = static_cast<double>(allocs.Count()) / opens;
}
BENCHMARK(BM_OpenCharactersPage)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CharactersPageSteadyFrame(benchmark::State& state) {
  if (!TheGame().ready) {
    state.SkipWithError("the game did not reach its menu");
    return;
  }
  Main()->ButtonHeroClick();
  PageConstructHero& page = *Page();
  for (int i = 0; i < 600 && !RowsBuilt(page); ++i) Frame();
  // Past the first turns of the model and the first loop of its clip.
  for (int i = 0; i < 300; ++i) Frame();
  bench::AllocMeter allocs;
  int frames = 0;
  for (auto _ : state) {
    allocs.Start();
    const double t0 = ThreadCpuSeconds();
    Frame();
    const double t1 = ThreadCpuSeconds();
    allocs.Stop();
    state.SetIterationTime(t1 - t0);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs.Count()) / frames;
  state.counters["allocs_total"] = static_cast<double>(allocs.Count());
  page.ButtonGoHomeClick();
}
BENCHMARK(BM_CharactersPageSteadyFrame)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
