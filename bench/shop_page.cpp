// The shop page in the real headless game: opening it from the menu (the menu's handler, the
// page's CallStart and the first frame that lays out and draws it), and a steady frame while it
// shows, which must allocate nothing, on the items tab and on the scrolled upgrades tab.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "app/cli_options.h"
#include "app/game_app.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/platform/headless/headless_loop.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/page_shop_items.h"

namespace {

void Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Frame::Run(engine::kHeadlessFrameSeconds);
}

struct Game {
  app::CliOptions o;
  bool started = false;
  Game() {
    char pattern[] = "/tmp/vx-bench-shop-XXXXXX";
    const char* dir = mkdtemp(pattern);
    o.headless = true;
    o.dataDir = dir ? dir : "/tmp/vx-bench-shop";
    o.logLevel = engine::LogLevel::Warn;
    bench::CountOnlyThisThread();
    started = app::StartHeadlessGame(o);
    Frames(5 * 60);  // loading and the menu
    Modules::totalCoin = 1000000;
  }
  ~Game() {
    app::FinishHeadlessGame(o);
    std::error_code ignored;
    std::filesystem::remove_all(o.dataDir, ignored);
  }
};

PageShopItems* ShopPage() {
  engine::Object* root = Modules::containShopItem.Get();
  engine::Object* camera = root ? root->FindChild("MainCamera").Get() : nullptr;
  return camera ? camera->GetComponentPtr<PageShopItems>() : nullptr;
}

void BM_ShopPageOpen(benchmark::State& state) {
  Game game;
  PageMainGame* menu = PageMainGame::Find();
  if (!game.started || !menu || !ShopPage()) {
    state.SkipWithError("the game or its shop did not start");
    return;
  }
  bench::AllocMeter allocs;
  for (auto _ : state) {
    allocs.Start();
    menu->ButtonShopClick();
    Frames(1);
    allocs.Stop();
    state.PauseTiming();
    // Back to the menu without its reset, so every round opens the same shop from the same menu.
    Modules::containShopItem->SetActive(false);
    Modules::containMainGame->SetActive(true);
    Frames(1);
    state.ResumeTiming();
  }
  state.counters["allocs_per_open"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

// Arg 0: the items tab as it opens; 1: the upgrades tab scrolled to its end.
void BM_ShopPageSteadyFrame(benchmark::State& state) {
  Game game;
  PageMainGame* menu = PageMainGame::Find();
  PageShopItems* shop = ShopPage();
  if (!game.started || !menu || !shop) {
    state.SkipWithError("the game or its shop did not start");
    return;
  }
  menu->ButtonShopClick();
  if (state.range(0) == 1) {
    shop->ButtonUpgradesClick();
    Frames(2);
    engine::Ui::Wheel(270, 480, -20);
  }
  Frames(120);
  bench::AllocMeter allocs;
  for (auto _ : state) {
    allocs.Start();
    Frames(1);
    allocs.Stop();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_ShopPageOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopPageSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
