// Cost of the audio: the mix of 32 busy voices for one second of sound in 1/60 s frames (what
// phase 10 does sixty times a second), starting sounds that must steal a voice each time, and
// synthesizing the whole sound set at start-up. The mix and the plays report their heap
// allocations, which should be none.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "content/sounds/sound_set.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60;

const content::SoundSet& Sounds() {
  static const content::SoundSet set = content::BuildSoundSet();
  return set;
}

void FreshEngine() {
  engine::WorldFrame::Reset();
  engine::Frame::Reset();
  engine::Time::Reset();
  engine::Audio::Reset();
}

// 32 sources on one object, every voice busy: the two music loops (stereo) and thirty effects
// (mono), all looping so none ends during the measurement, at pitches other than 1 so every
// voice interpolates.
std::vector<engine::AudioSource*> BusyVoices() {
  FreshEngine();
  const content::SoundSet& set = Sounds();
  engine::Object* o = engine::CreateObject("Speakers").Get();
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < engine::Audio::kVoices; ++i) {
    const content::SoundSlot& slot = content::kSoundSlots[static_cast<size_t>(i) % content::kSoundSlots.size()];
    auto* s = o->AddComponent<engine::AudioSource>();
    s->SetClip(set.*slot.field);
    s->SetLoop(true);
    s->SetPitch(0.8f + 0.013f * static_cast<float>(i));
    s->SetVolume(0.5f);
    s->Play();
    sources.push_back(s);
  }
  return sources;
}

void BM_Mix32Voices_OneSecond(benchmark::State& state) {
  BusyVoices();
  for (int i = 0; i < 60; ++i) engine::Audio::Mix(kDt);  // warm
  bench::AllocMeter allocs;
  allocs.Start();
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) engine::Audio::Mix(kDt);
  }
  allocs.Stop();
  benchmark::DoNotOptimize(engine::Audio::FramesMixed());
  state.counters["voices"] = static_cast<double>(engine::Audio::GetMixer().PlayingVoices());
  state.counters["allocs_per_mix"] =
      benchmark::Counter(static_cast<double>(allocs.Count()) / 60.0, benchmark::Counter::kAvgIterations);
  // Seconds of sound made per second of work: how far ahead of real time the mix runs.
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32Voices_OneSecond)->Unit(benchmark::kMillisecond);

void BM_Mix32Voices_FramePhase(benchmark::State& state) {
  // The same work through the frame's own hook and phase timer.
  BusyVoices();
  engine::Audio::Install();
  for (int i = 0; i < 60; ++i) engine::Frame::Run(kDt);
  bench::AllocMeter allocs;
  const double before = engine::Frame::TotalPhaseSeconds()[static_cast<size_t>(engine::Phase::Audio)];
  allocs.Start();
  for (auto _ : state) engine::Frame::Run(kDt);
  allocs.Stop();
  const double after = engine::Frame::TotalPhaseSeconds()[static_cast<size_t>(engine::Phase::Audio)];
  state.counters["audio_phase_us"] = benchmark::Counter((after - before) * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
  engine::Frame::Hooks().audio = {};
}
BENCHMARK(BM_Mix32Voices_FramePhase)->Unit(benchmark::kMicrosecond);

void BM_PlayStealingAVoice(benchmark::State& state) {
  // Every voice busy with once sounds, so each Play() steals the oldest: the coin storm.
  FreshEngine();
  engine::Object* o = engine::CreateObject("Pool").Get();
  std::vector<engine::AudioSource*> pool;
  for (int i = 0; i < 64; ++i) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->SetClip(Sounds().coin);
    s->Play();
    pool.push_back(s);
  }
  size_t next = 0;
  bench::AllocMeter allocs;
  allocs.Start();
  for (auto _ : state) {
    pool[next]->Play();
    next = (next + 1) % pool.size();
  }
  allocs.Stop();
  state.counters["allocs_per_play"] =
      benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayStealingAVoice);

void BM_BuildSoundSet(benchmark::State& state) {
  for (auto _ : state) {
    content::SoundSet set = content::BuildSoundSet();
    benchmark::DoNotOptimize(set.music.get());
  }
}
BENCHMARK(BM_BuildSoundSet)->Unit(benchmark::kMillisecond);

}  // namespace
