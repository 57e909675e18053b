// A game's save as the frame loop sees it: a coin count kept the way SaveLoadData keeps it (the
// plain value and its enciphered copy, two keys already in the store), then Flush, on a real
// settings database in a fresh folder under /tmp. Every key is written once before measuring, so
// what is measured is the steady state of a running game: keys that exist, values that fit.
// Figures: heap allocations per save (the counter is the whole program's, and a store that
// commits on its own thread may be at work inside the window; it allocates nothing in steady
// state either, so the figure is the calling thread's), and the calling thread's wall time per
// save+flush, mean and 99th percentile, in µs. Wall time, not CPU time: a commit that waits for
// the disk on the calling thread must show.
// Two paces: `Spaced` waits (untimed) for the disk after each save, as saves seconds apart find
// the store idle; `BackToBack` saves without pause, so hand-overs meet a writer still committing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/core/save_load_data.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSamples = 4000;

// Waits for the disk where the store has a writer to wait for; a store that commits in Flush has
// nothing left to wait for once Flush returns.
template <class Store>
bool WaitForDisk(Store& store) {
  // clang-format off
  if constexpr (requires(Store& s) { s.WaitForWrites(); }) {
    return store.WaitForWrites();
  } else {
    return true;
  }
  // clang-format on
}

struct Figures {
  double meanUs = 0;
  double p99Us = 0;
  double allocsPerSave = 0;
};

Figures Measure(benchmark::State& state, bool spaced) {
  engine::SetLogLevel(engine::LogLevel::Warn);
  vxtest::TempDir dir("vx-bench-store");
  engine::SettingsStore store;
  Figures f;
  if (!store.Open(dir.str())) {
    state.SkipWithError("the store did not open on disk");
    return f;
  }
  // The values the game would write: a coin count and its copy, as long as the count.
  std::string plain, cipher;
  plain.reserve(32);
  cipher.reserve(64);
  char digits[16];
  auto makeValues = [&](int coins) {
    const auto end = std::to_chars(digits, digits + sizeof digits, coins).ptr;
    plain.assign(digits, end);
    SaveLoadData::MaHoaVigenereInto(cipher, plain, SaveLoadData::khoaBiMat);
  };
  // First saves: the keys are created and the store's bookkeeping finds its room.
  for (int i = 0; i < 20; ++i) {
    makeValues(100000 + i);
    store.SetText("SaveCoin", plain);
    store.SetText("SaveCoinmh", cipher);
    store.Flush();
  }
  WaitForDisk(store);

  std::vector<double> samples;
  samples.reserve(kSamples);
  bench::AllocMeter allocs;
  int coins = 100000;
  for (auto _ : state) {
    samples.clear();
    for (int i = 0; i < kSamples; ++i) {
      makeValues(++coins);
      allocs.Start();
      const auto start = std::chrono::steady_clock::now();
      store.SetText("SaveCoin", plain);
      store.SetText("SaveCoinmh", cipher);
      store.Flush();
      const auto stop = std::chrono::steady_clock::now();
      allocs.Stop();
      samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
      if (spaced) WaitForDisk(store);
    }
  }
  if (!WaitForDisk(store)) state.SkipWithError("a commit was refused");
  store.Close();
  if (samples.empty()) return f;
  double sum = 0;
  for (double s : samples) sum += s;
  f.meanUs = sum / static_cast<double>(samples.size());
  std::sort(samples.begin(), samples.end());
  f.p99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  f.allocsPerSave = static_cast<double>(allocs.Count()) / (static_cast<double>(state.iterations()) * kSamples);
  return f;
}

void Report(benchmark::State& state, const Figures& f) {
  state.counters["save_flush_mean_us"] = f.meanUs;
  state.counters["save_flush_p99_us"] = f.p99Us;
  state.counters["allocs_per_save"] = f.allocsPerSave;
}

void BM_StoreSaveSpaced(benchmark::State& state) { Report(state, Measure(state, true)); }
void BM_StoreSaveBackToBack(benchmark::State& state) { Report(state, Measure(state, false)); }

BENCHMARK(BM_StoreSaveSpaced)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSaveBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
