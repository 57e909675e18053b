#include "content/sounds/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "content/sounds/sequencer.h"
#include "content/sounds/synth.h"

namespace content::sounds {
namespace {

using synth::Adsr;
using synth::Decay;
using synth::Frames;
using synth::kRate;
using synth::MidiHz;
using synth::Mono;
using synth::Noise;
using synth::Osc;
using synth::Render;
using synth::kControlEvery;
using BQ = synth::Biquad::Type;
using Seq = StepSequencer;

// ---- Instruments: each renders one hit or note into a mono buffer. ----

Mono Kick() {
  // A sine whose pitch drops fast from 160 Hz to 45 Hz, with a tiny click for the attack.
  Osc o;
  Noise n(301);
  synth::OnePoleHighPass hp;
  hp.SetCutoff(3000);
  return Render(0.42f, [&](size_t, float t) {
    const float hz = 45.0f + 115.0f * Decay(t, 0.028f);
    const float body = o.Sine(hz) * Decay(t, 0.15f) * std::min(1.0f, t / 0.0008f);
    const float click = hp.Process(n.White()) * Decay(t, 0.002f);
    return synth::Saturate(1.6f * body) + 0.25f * click;
  });
}

Mono Snare(uint64_t stream) {
  // Two drum-head tones and a bright burst of noise.
  Osc a, b;
  Noise n(stream);
  synth::Biquad hp;
  hp.Set(BQ::HighPass, 1100, 0.7f);
  return Render(0.3f, [&](size_t, float t) {
    const float att = std::min(1.0f, t / 0.001f);
    const float tone =
        0.55f * a.Sine(185.0f + 40.0f * Decay(t, 0.01f)) * Decay(t, 0.05f) + 0.3f * b.Sine(330) * Decay(t, 0.03f);
    return att * (tone + 0.75f * hp.Process(n.White()) * Decay(t, 0.08f));
  });
}

Mono Clap(uint64_t stream) {
  // Three quick bursts of band-passed noise and a short tail: hands, slightly apart.
  Noise n(stream);
  synth::Biquad bp;
  bp.Set(BQ::BandPass, 1300, 1.4f);
  return Render(0.28f, [&](size_t, float t) {
    float e = 0;
    for (float at : {0.0f, 0.011f, 0.023f}) e = std::max(e, t >= at ? Decay(t - at, 0.006f) : 0.0f);
    e = std::max(e, t >= 0.023f ? 0.6f * Decay(t - 0.023f, 0.07f) : 0.0f);
    return 1.6f * bp.Process(n.White()) * e;
  });
}

Mono Hat(uint64_t stream, bool open) {
  Noise n(stream);
  synth::Biquad hp, bp;
  hp.Set(BQ::HighPass, 7000, 0.7f);
  bp.Set(BQ::BandPass, 10500, 1.0f);
  const float tau = open ? 0.09f : 0.014f;
  return Render(open ? 0.4f : 0.08f, [&](size_t, float t) {
    const float x = n.White();
    return (hp.Process(x) + 0.6f * bp.Process(x)) * Decay(t, tau) * std::min(1.0f, t / 0.0005f);
  });
}

Mono Bass(float note, float gate) {
  // A saw and a narrow pulse an octave down through a resonant low-pass that snaps shut.
  Osc saw, sub;
  synth::Biquad lp;
  const Adsr env{0.003f, 0.12f, 0.75f, 0.04f};
  const float hz = MidiHz(note);
  return Render(env.Length(gate), [&](size_t i, float t) {
    if (i % kControlEvery == 0) lp.Set(BQ::LowPass, 220.0f + 1900.0f * Decay(t, 0.07f), 1.6f);
    const float x = 0.65f * saw.Saw(hz) + 0.5f * sub.Pulse(hz * 0.5f, 0.5f);
    return synth::Saturate(1.4f * lp.Process(x)) * env.Level(t, gate);
  });
}

Mono PadNote(float note, float gate, float phase) {
  // Three saws nine cents apart, softened by a low-pass, slow to swell and to fade.
  // The detune alone makes the slow chorus-like beating; no vibrato needed.
  Osc a(phase), b(phase + 0.33f), c(phase + 0.67f);
  synth::Biquad lp;
  lp.Set(BQ::LowPass, 1700, 0.7f);
  const Adsr env{0.22f, 0.5f, 0.75f, 0.45f};
  const float hz = MidiHz(note);
  return Render(env.Length(gate), [&](size_t, float t) {
    const float x = a.Saw(hz * 0.9948f) + b.Saw(hz) + c.Saw(hz * 1.0052f);
    return lp.Process(x) * env.Level(t, gate) * 0.4f;
  });
}

Mono Lead(float note, float gate) {
  // A pulse with a touch of saw, its filter opening on each note and a vibrato that comes in on
  // long notes.
  Osc p, s, vib;
  synth::Biquad lp;
  const Adsr env{0.006f, 0.16f, 0.65f, 0.09f};
  const float hz = MidiHz(note);
  return Render(env.Length(gate), [&](size_t i, float t) {
    if (i % kControlEvery == 0) lp.Set(BQ::LowPass, 1800.0f + 3200.0f * Decay(t, 0.12f), 1.0f);
    const float depth = 0.006f * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
    const float f = hz * (1.0f + depth * vib.Sine(5.5f));
    return lp.Process(0.6f * p.Pulse(f, 0.3f) + 0.35f * s.Saw(f * 1.004f)) * env.Level(t, gate);
  });
}

Mono Pluck(float note) {
  Osc s, t2;
  synth::Biquad lp;
  const float hz = MidiHz(note);
  return Render(0.35f, [&](size_t i, float t) {
    if (i % kControlEvery == 0) lp.Set(BQ::LowPass, 900.0f + 6000.0f * Decay(t, 0.05f), 1.2f);
    const float x = 0.6f * s.Saw(hz) + 0.4f * t2.Triangle(hz * 2.0f);
    return lp.Process(x) * Decay(t, 0.11f) * std::min(1.0f, t / 0.002f);
  });
}

Mono Riser(float seconds, uint64_t stream) {
  // Noise swept upwards and swelling: pulls the ear into the loop's restart.
  Noise n(stream);
  synth::Biquad bp;
  return Render(seconds, [&](size_t i, float t) {
    const float u = t / seconds;
    if (i % kControlEvery == 0) bp.Set(BQ::BandPass, 500.0f * std::pow(16.0f, u), 1.5f);
    return bp.Process(n.White()) * u * u * (1.0f - std::pow(u, 12.0f));
  });
}

// ---- Shared pieces of the songs. ----

struct NoteEvent {
  int step;    // within its bar
  int length;  // in steps
  int note;    // MIDI
};

struct DrumKit {
  Mono kick = Kick();
  Mono snare = Snare(311);
  Mono clap = Clap(312);
  std::array<Mono, 4> closed{Hat(321, false), Hat(322, false), Hat(323, false), Hat(324, false)};
  Mono open = Hat(325, true);
};

// Notes held over their gate: the sequencer gives steps, the instruments want seconds.
float Gate(const Seq& seq, int steps) { return seq.StepSeconds() * (static_cast<float>(steps) - 0.25f); }

// A song repeats its notes (the same chord in bar 1 and bar 5, the bass's roots, the arpeggio):
// each instrument renders a note once and the sequencer adds the copy wherever it recurs.
class NoteCache {
 public:
  enum Instrument { kBass, kPad, kLead, kPluck };
  explicit NoteCache(const Seq& seq) : seq_(seq) {}
  const Mono& Get(Instrument instrument, int note, int steps) {
    auto [it, fresh] = notes_.try_emplace({instrument, note, steps});
    if (fresh) {
      const auto n = static_cast<float>(note);
      const float gate = Gate(seq_, steps);
      switch (instrument) {
        case kBass: it->second = Bass(n, gate); break;
        // Each pitch starts its saws at its own phases, so a chord's notes never start in step.
        case kPad: it->second = PadNote(n, gate, 0.131f * static_cast<float>(note % 7)); break;
        case kLead: it->second = Lead(n, gate); break;
        case kPluck: it->second = Pluck(n); break;
      }
    }
    return it->second;
  }

 private:
  const Seq& seq_;
  std::map<std::tuple<int, int, int>, Mono> notes_;
};

void AddMelody(Seq& seq, NoteCache& cache, int bar, const std::vector<NoteEvent>& notes, float gain, float pan) {
  for (const NoteEvent& e : notes) {
    seq.Add(Seq::kLead, bar * Seq::kStepsPerBar + e.step, cache.Get(NoteCache::kLead, e.note, e.length), gain, pan);
  }
}

void AddChord(Seq& seq, NoteCache& cache, int bar, const std::array<int, 3>& notes, float gain) {
  constexpr std::array<float, 3> kPans{-0.45f, 0.0f, 0.45f};
  for (size_t k = 0; k < notes.size(); ++k) {
    seq.Add(Seq::kPads, bar * Seq::kStepsPerBar, cache.Get(NoteCache::kPad, notes[k], Seq::kStepsPerBar), gain,
            kPans[k]);
  }
}

}  // namespace

std::vector<float> MusicRun() {
  // A minor, 128 bpm: Am F C G | Am F G E. A driving four-on-the-floor, an octave-bouncing bass
  // pumped by the kick, wide pads, and a lead that asks in bars 1–4 and answers in 5–8 over a
  // plucked arpeggio.
  Seq seq(128.0f, 8);
  NoteCache cache(seq);
  const DrumKit kit;
  constexpr std::array<int, 8> kRoots{45, 41, 48, 43, 45, 41, 43, 40};
  // clang-format off
  const std::array<std::array<int, 3>, 8> kChords{{{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62},
                                                   {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}}};
  // clang-format on
  std::vector<int> kicks;
  for (int bar = 0; bar < 8; ++bar) {
    const int b = bar * Seq::kStepsPerBar;
    for (int s = 0; s < 16; s += 4) {
      seq.Add(Seq::kDrums, b + s, kit.kick, 0.8f);
      kicks.push_back(b + s);
    }
    seq.Add(Seq::kDrums, b + 4, kit.snare, 0.5f);
    seq.Add(Seq::kDrums, b + 4, kit.clap, 0.35f, 0.1f);
    seq.Add(Seq::kDrums, b + 12, kit.snare, 0.5f);
    seq.Add(Seq::kDrums, b + 12, kit.clap, 0.35f, 0.1f);
    for (int s = 0; s < 16; ++s) {
      if (s % 4 == 2) {
        seq.Add(Seq::kDrums, b + s, kit.open, 0.16f, 0.25f);
      } else {
        const float vel = s % 2 == 0 ? 0.2f : 0.11f;
        seq.Add(Seq::kDrums, b + s, kit.closed[static_cast<size_t>(s + bar) % 4], vel, 0.3f);
      }
    }
    if (bar == 7) {  // a snare run into the top of the loop
      for (int s = 13; s < 16; ++s)
        seq.Add(Seq::kDrums, b + s, kit.snare, 0.22f + 0.08f * static_cast<float>(s - 13), -0.1f);
    }

    const int r = kRoots[static_cast<size_t>(bar)];
    // clang-format off
    const std::array<NoteEvent, 10> kBass{{{0, 2, r}, {2, 1, r + 12}, {3, 1, r}, {5, 1, r}, {6, 1, r + 12},
                                           {8, 2, r}, {10, 1, r + 12}, {11, 1, r}, {13, 1, r}, {14, 2, r + 7}}};
    // clang-format on
    for (const NoteEvent& e : kBass) {
      seq.Add(Seq::kBass, b + e.step, cache.Get(NoteCache::kBass, e.note, e.length), 0.42f);
    }
    AddChord(seq, cache, bar, kChords[static_cast<size_t>(bar)], 0.17f);

    if (bar >= 4) {  // the answer gets a plucked arpeggio under it
      const auto& c = kChords[static_cast<size_t>(bar)];
      const std::array<int, 4> tones{c[0] + 12, c[1] + 12, c[2] + 12, c[0] + 24};
      constexpr std::array<int, 8> kOrder{0, 1, 2, 3, 2, 1, 2, 3};
      for (int s = 0; s < 16; ++s) {
        const int note = tones[static_cast<size_t>(kOrder[static_cast<size_t>(s % 8)])];
        seq.Add(Seq::kLead, b + s, cache.Get(NoteCache::kPluck, note, 1), 0.07f, s % 2 == 0 ? -0.5f : 0.5f);
      }
    }
  }

  const std::vector<std::vector<NoteEvent>> kMelody{
      {{0, 3, 69}, {3, 3, 72}, {6, 2, 76}, {8, 2, 74}, {10, 2, 72}, {12, 4, 76}},
      {{0, 2, 77}, {2, 2, 76}, {4, 4, 72}, {8, 2, 69}, {10, 2, 72}, {12, 4, 74}},
      {{0, 3, 76}, {3, 3, 79}, {6, 2, 76}, {8, 2, 74}, {10, 2, 72}, {12, 4, 67}},
      {{0, 2, 71}, {2, 2, 74}, {4, 6, 79}, {12, 2, 74}, {14, 2, 71}},
      {{0, 3, 81}, {3, 3, 79}, {6, 2, 76}, {8, 2, 72}, {10, 2, 74}, {12, 4, 76}},
      {{0, 2, 77}, {2, 2, 81}, {4, 2, 79}, {6, 2, 77}, {8, 4, 76}, {12, 4, 72}},
      {{0, 3, 74}, {3, 3, 71}, {6, 2, 67}, {8, 2, 71}, {10, 2, 74}, {12, 4, 79}},
      {{0, 4, 80}, {4, 4, 76}, {8, 2, 71}, {10, 2, 68}, {12, 4, 71}},
  };
  for (int bar = 0; bar < 8; ++bar) AddMelody(seq, cache, bar, kMelody[static_cast<size_t>(bar)], 0.26f, -0.05f);

  seq.Echo(Seq::kLead, 3, 0.38f, 0.45f);
  seq.Duck(Seq::kBass, kicks, 0.55f, 0.09f);
  seq.Duck(Seq::kPads, kicks, 0.6f, 0.16f);
  return seq.Mixdown(0.45f, 1.2f);
}

std::vector<float> MusicBonusRoad() {
  // D major, 140 bpm: D A Bm G. Faster and brighter for the bonus road: sixteenth hats, a
  // galloping bass, a plucked arpeggio running through every bar, a hook on top, and a riser
  // into the restart.
  Seq seq(140.0f, 4);
  NoteCache cache(seq);
  const DrumKit kit;
  constexpr std::array<int, 4> kRoots{38, 45, 47, 43};
  const std::array<std::array<int, 3>, 4> kChords{{{62, 66, 69}, {61, 64, 69}, {62, 66, 71}, {62, 67, 71}}};
  const std::array<std::array<int, 4>, 4> kArp{
      {{74, 78, 81, 86}, {73, 76, 81, 85}, {71, 74, 78, 83}, {71, 74, 79, 83}}};
  std::vector<int> kicks;
  for (int bar = 0; bar < 4; ++bar) {
    const int b = bar * Seq::kStepsPerBar;
    for (int s = 0; s < 16; s += 4) {
      seq.Add(Seq::kDrums, b + s, kit.kick, 0.8f);
      kicks.push_back(b + s);
    }
    if (bar % 2 == 1) {  // a push into the second half of every other bar
      seq.Add(Seq::kDrums, b + 7, kit.kick, 0.55f);
      kicks.push_back(b + 7);
    }
    seq.Add(Seq::kDrums, b + 4, kit.clap, 0.5f, -0.1f);
    seq.Add(Seq::kDrums, b + 12, kit.clap, 0.5f, -0.1f);
    seq.Add(Seq::kDrums, b + 12, kit.snare, 0.3f);
    for (int s = 0; s < 16; ++s) {
      if (s % 4 == 2) {
        seq.Add(Seq::kDrums, b + s, kit.open, 0.18f, 0.3f);
      } else {
        const float vel = s % 4 == 0 ? 0.22f : 0.14f;
        seq.Add(Seq::kDrums, b + s, kit.closed[static_cast<size_t>(s) % 4], vel, s % 2 == 0 ? 0.35f : -0.35f);
      }
    }

    const int r = kRoots[static_cast<size_t>(bar)];
    // clang-format off
    const std::array<NoteEvent, 12> kBass{{{0, 1, r}, {2, 1, r + 12}, {3, 1, r}, {4, 1, r}, {6, 1, r + 12},
                                           {7, 1, r}, {8, 1, r}, {10, 1, r + 12}, {11, 1, r}, {12, 1, r},
                                           {14, 1, r + 12}, {15, 1, r + 7}}};
    // clang-format on
    for (const NoteEvent& e : kBass) {
      seq.Add(Seq::kBass, b + e.step, cache.Get(NoteCache::kBass, e.note, e.length), 0.4f);
    }
    AddChord(seq, cache, bar, kChords[static_cast<size_t>(bar)], 0.15f);

    constexpr std::array<int, 16> kOrder{0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 3, 1, 2, 3, 2};
    for (int s = 0; s < 16; ++s) {
      const int note = kArp[static_cast<size_t>(bar)][static_cast<size_t>(kOrder[static_cast<size_t>(s)])];
      seq.Add(Seq::kLead, b + s, cache.Get(NoteCache::kPluck, note, 1), 0.1f, s % 2 == 0 ? -0.45f : 0.45f);
    }
  }
  seq.Add(Seq::kDrums, 3 * Seq::kStepsPerBar + 8, Riser(seq.StepSeconds() * 8.0f, 331), 0.25f);

  const std::vector<std::vector<NoteEvent>> kHook{
      {{0, 2, 81}, {2, 2, 78}, {4, 2, 81}, {6, 4, 86}, {10, 2, 85}, {12, 4, 81}},
      {{0, 2, 85}, {2, 2, 81}, {4, 4, 76}, {8, 2, 81}, {10, 2, 83}, {12, 4, 85}},
      {{0, 3, 86}, {3, 3, 85}, {6, 2, 83}, {8, 4, 78}, {12, 4, 81}},
      {{0, 2, 83}, {2, 2, 81}, {4, 2, 79}, {6, 2, 78}, {8, 2, 76}, {10, 2, 78}, {12, 4, 81}},
  };
  for (int bar = 0; bar < 4; ++bar) AddMelody(seq, cache, bar, kHook[static_cast<size_t>(bar)], 0.22f, 0.05f);

  seq.Echo(Seq::kLead, 3, 0.33f, 0.4f);
  seq.Duck(Seq::kBass, kicks, 0.5f, 0.08f);
  seq.Duck(Seq::kPads, kicks, 0.65f, 0.13f);
  return seq.Mixdown(0.45f, 1.25f);
}

}  // namespace content::sounds
