#include "content/sounds/effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::sounds {
namespace {

using synth::Adsr;
using synth::Biquad;
using synth::Decay;
using synth::Frames;
using synth::kRate;
using synth::MidiHz;
using synth::Mono;
using synth::Noise;
using synth::OnePoleHighPass;
using synth::OnePoleLowPass;
using synth::Osc;
using synth::Render;
using synth::kControlEvery;
using synth::Saturate;
using BQ = synth::Biquad::Type;

// Geometric sweep from a to b over `span` seconds, then held: pitch and cutoff move in ratios.
float Sweep(float a, float b, float t, float span) {
  const float u = std::clamp(t / span, 0.0f, 1.0f);
  return a * std::pow(b / a, u);
}

// A smooth hump over [0, length]: fast rise, slower fall, zero at both ends.
float Hump(float t, float length, float peakAt) {
  if (t <= 0 || t >= length) return 0.0f;
  if (t < peakAt) {
    const float u = t / peakAt;
    return u * u * (3.0f - 2.0f * u);
  }
  const float u = (t - peakAt) / (length - peakAt);
  return (1.0f - u) * (1.0f - u);
}

// A struck bell or chime: a few sine partials, the higher ones dying sooner. Called once per
// sample in order; its decays are running products rather than an exp() per sample, since a
// handful of effects ring dozens of these at once.
struct Bell {
  Bell() = default;
  Bell(float pitch, float at, float decay, float level) : hz(pitch), start(at), tau(decay), gain(level) {}
  float hz = 440;
  float start = 0;
  float tau = 0.2f;
  float gain = 1;
  float Next(float t) {
    if (t < start || env_[0] < 1e-5f) return 0.0f;  // not yet struck, or rung out (-100 dB)
    if (!struck_) {
      struck_ = true;
      for (size_t k = 0; k < 3; ++k) {
        env_[k] = 1.0f;
        fall_[k] = std::exp(-1.0f / (tau * kPartialTau[k] * kRate));
      }
    }
    const float attack = std::min(1.0f, (t - start) / 0.002f);
    const float out = gain * attack *
                      (osc_[0].Sine(hz) * env_[0] + 0.35f * osc_[1].Sine(hz * 2.0f) * env_[1] +
                       0.12f * osc_[2].Sine(hz * 3.01f) * env_[2]);
    for (size_t k = 0; k < 3; ++k) env_[k] *= fall_[k];
    return out;
  }

 private:
  static constexpr std::array<float, 3> kPartialTau{1.0f, 0.6f, 0.35f};
  std::array<Osc, 3> osc_{};
  std::array<float, 3> env_{1.0f, 1.0f, 1.0f};
  std::array<float, 3> fall_{};
  bool struck_ = false;
};

// Band-passed noise whose centre sweeps: the body of every whoosh.
struct Whoosh {
  Noise noise;
  Biquad bp;
  float from, to, span, q;
  float Next(size_t i, float t) {
    if (i % kControlEvery == 0) bp.Set(BQ::BandPass, Sweep(from, to, t, span), q);
    return bp.Process(noise.White());
  }
};

}  // namespace

Mono Coin() {
  // The classic two-note pickup: a short B5 jumping to a ringing E6, square-ish for bite with a
  // sine octave on top for sparkle. The game raises its pitch along a streak of coins.
  Osc body, sine, shimmer;
  OnePoleLowPass lp;
  lp.SetCutoff(7000);
  const float jump = 0.065f;
  Mono m = Render(0.42f, [&](size_t, float t) {
    const float hz = t < jump ? MidiHz(83) : MidiHz(88);
    const float env = t < jump ? std::min(1.0f, t / 0.002f) * 0.85f : Decay(t - jump, 0.11f);
    const float tone = 0.55f * body.Pulse(hz, 0.5f) + 0.6f * sine.Sine(hz);
    const float top = t < jump ? 0.0f : 0.25f * shimmer.Sine(hz * 2.0f) * Decay(t - jump, 0.05f);
    return lp.Process(tone * env + top);
  });
  synth::Finish(m, 0.40f);
  return m;
}

Mono SwipeMove() {
  Whoosh w{Noise(101), {}, 500, 2800, 0.16f, 1.4f};
  Whoosh air{Noise(102), {}, 2500, 6000, 0.2f, 0.8f};
  Mono m = Render(0.24f, [&](size_t i, float t) {
    const float env = Hump(t, 0.24f, 0.06f);
    return env * (w.Next(i, t) + 0.35f * air.Next(i, t));
  });
  synth::Finish(m, 0.34f);
  return m;
}

Mono SwipeUp() {
  // A rising whoosh with a springy "bloop" under it: the hero leaves the ground.
  Whoosh w{Noise(111), {}, 700, 4200, 0.22f, 1.2f};
  Osc bloop;
  Mono m = Render(0.32f, [&](size_t i, float t) {
    const float air = Hump(t, 0.3f, 0.08f) * w.Next(i, t);
    const float hz = Sweep(260, 900, t, 0.14f);
    const float tone = bloop.Sine(hz) * Decay(t, 0.07f) * std::min(1.0f, t / 0.003f);
    return 0.7f * air + 0.55f * tone;
  });
  synth::Finish(m, 0.38f);
  return m;
}

Mono SwipeDown() {
  // A falling whoosh ending in a soft low thump: the roll.
  Whoosh w{Noise(121), {}, 3200, 380, 0.24f, 1.3f};
  Osc thump;
  Mono m = Render(0.34f, [&](size_t i, float t) {
    const float air = Hump(t, 0.32f, 0.05f) * w.Next(i, t);
    const float u = t - 0.12f;
    const float low =
        u < 0 ? 0.0f : thump.Sine(Sweep(150, 55, u, 0.09f)) * Decay(u, 0.07f) * std::min(1.0f, u / 0.004f);
    return 0.8f * air + 0.6f * low;
  });
  synth::Finish(m, 0.38f);
  return m;
}

Mono HoverboardUp() {
  // A quick rising arpeggio (C E G C) of filtered saws, the top note held with vibrato, over a
  // rising whoosh: the board powers up.
  constexpr std::array<int, 4> kNotes{72, 76, 79, 84};
  std::array<Osc, 4> saws, subs;
  std::array<Biquad, 4> lps;
  Whoosh w{Noise(131), {}, 400, 5000, 0.6f, 0.9f};
  Osc vib;
  Mono m = Render(0.85f, [&](size_t i, float t) {
    float sum = 0;
    const float v = 1.0f + 0.012f * vib.Sine(6.5f) * std::min(1.0f, t / 0.4f);
    for (size_t n = 0; n < kNotes.size(); ++n) {
      const float start = 0.065f * static_cast<float>(n);
      const float u = t - start;
      if (u < 0) continue;
      const bool last = n + 1 == kNotes.size();
      const float env =
          last ? Adsr{0.004f, 0.25f, 0.55f, 0.35f}.Level(u, 0.42f) : Decay(u, 0.09f) * std::min(1.0f, u / 0.003f);
      if (i % kControlEvery == 0) lps[n].Set(BQ::LowPass, 900.0f + 5200.0f * Decay(u, 0.12f), 1.1f);
      const float hz = MidiHz(static_cast<float>(kNotes[n])) * (last ? v : 1.0f);
      sum += env * lps[n].Process(0.6f * saws[n].Saw(hz) + 0.4f * subs[n].Pulse(hz * 0.5f, 0.3f));
    }
    return sum + 0.25f * Hump(t, 0.7f, 0.35f) * w.Next(i, t);
  });
  synth::Finish(m, 0.40f);
  return m;
}

Mono Stumble() {
  // A body hitting something solid: a low sine thud, a short crunch of filtered noise and a
  // grunt-like square drop, lightly saturated.
  Osc thud, grunt;
  Noise noise(141);
  Biquad crunch;
  crunch.Set(BQ::LowPass, 1800, 0.9f);
  OnePoleLowPass gruntLp;
  gruntLp.SetCutoff(900);
  Mono m = Render(0.42f, [&](size_t, float t) {
    const float low = thud.Sine(Sweep(120, 42, t, 0.12f)) * Decay(t, 0.11f) * std::min(1.0f, t / 0.002f);
    const float hit = crunch.Process(noise.White()) * Decay(t, 0.035f);
    const float g = gruntLp.Process(grunt.Pulse(Sweep(190, 120, t, 0.15f), 0.35f)) * Hump(t, 0.22f, 0.02f);
    return Saturate(1.8f * (0.9f * low + 0.7f * hit + 0.35f * g));
  });
  synth::Finish(m, 0.54f);
  return m;
}

Mono FatalCrash() {
  // The run ends: a boom, a burst of noise darkening as it dies, metal ringing at inharmonic
  // ratios and debris clattering for most of a second.
  Osc boom;
  Noise noise(151), debrisNoise(152), picker(153);
  Biquad body;
  constexpr std::array<float, 4> kRatios{1.0f, 2.76f, 5.40f, 8.93f};
  constexpr std::array<float, 4> kTaus{0.5f, 0.3f, 0.18f, 0.1f};
  std::array<Osc, 4> metal;
  // Debris: short bright ticks at random moments, more of them early.
  struct Tick {
    float at, hz, gain;
  };
  std::array<Tick, 28> ticks{};
  for (Tick& k : ticks) {
    const float u = picker.Uniform01();
    k.at = 0.05f + 0.85f * u * u;
    k.hz = 1500.0f + 4500.0f * picker.Uniform01();
    k.gain = 0.25f + 0.5f * picker.Uniform01();
  }
  std::array<Biquad, 28> tickBp;
  for (size_t k = 0; k < ticks.size(); ++k) tickBp[k].Set(BQ::BandPass, ticks[k].hz, 6.0f);
  Mono m = Render(1.35f, [&](size_t i, float t) {
    if (i % kControlEvery == 0) body.Set(BQ::LowPass, Sweep(9000, 250, t, 0.7f), 0.8f);
    const float low = Saturate(2.5f * boom.Sine(Sweep(85, 32, t, 0.4f)) * Decay(t, 0.32f)) * std::min(1.0f, t / 0.002f);
    const float burst = body.Process(noise.White()) * Decay(t, 0.28f);
    float ring = 0;
    for (size_t k = 0; k < metal.size(); ++k)
      ring += metal[k].Sine(310.0f * kRatios[k]) * Decay(t, kTaus[k]) / static_cast<float>(k + 1);
    float debris = 0;
    const float n = debrisNoise.White();
    for (size_t k = 0; k < ticks.size(); ++k) {
      // A tick rings on for a few of its filter's cycles and is silent long before 0.3 s.
      const float u = t - ticks[k].at;
      if (u < 0 || u > 0.3f) continue;
      const float x = tickBp[k].Process(u < 0.06f ? n : 0.0f);
      debris += x * ticks[k].gain * 3.0f * Decay(u, 0.015f);
    }
    return Saturate(0.9f * low + 0.8f * burst + 0.35f * ring * std::min(1.0f, t / 0.003f) + debris);
  });
  synth::Finish(m, 0.64f);
  return m;
}

Mono Surprise() {
  // A cartoon "whoop!": a pulse and its fifth gliding up an octave and a half with vibrato.
  Osc a, b, vib;
  OnePoleLowPass lp;
  lp.SetCutoff(3000);
  const Adsr env{0.01f, 0.2f, 0.65f, 0.18f};
  Mono m = Render(0.56f, [&](size_t, float t) {
    const float glide = 1.0f - Decay(t, 0.09f);
    const float hz = (280.0f + 620.0f * glide) * (1.0f + 0.03f * vib.Sine(11.0f) * glide);
    const float tone = 0.6f * a.Pulse(hz, 0.3f) + 0.3f * b.Pulse(hz * 1.5f, 0.5f);
    return lp.Process(tone) * env.Level(t, 0.36f);
  });
  synth::Finish(m, 0.40f);
  return m;
}

Mono ShowMessage() {
  // A soft pop, then a two-note chime (G5, D6): a panel arrives.
  Osc pop;
  Bell first{MidiHz(79), 0.03f, 0.14f, 0.8f};
  Bell second{MidiHz(86), 0.1f, 0.22f, 0.9f};
  Mono m = Render(0.45f, [&](size_t, float t) {
    const float p = pop.Sine(Sweep(700, 180, t, 0.03f)) * Decay(t, 0.018f) * std::min(1.0f, t / 0.001f);
    return 0.6f * p + first.Next(t) + second.Next(t);
  });
  synth::Finish(m, 0.36f);
  return m;
}

Mono Jetpack() {
  // Ignition pop, then a roar: noise through a low-pass that opens and flutters, a hiss on top
  // and an engine tone climbing under it; lightly saturated, dying away at the end.
  Noise noise(161), hissNoise(162);
  Biquad roar, hiss;
  hiss.Set(BQ::BandPass, 3200, 0.7f);
  Osc engine, flutter, pop;
  OnePoleLowPass engineLp;
  engineLp.SetCutoff(500);
  const Adsr env{0.12f, 0.3f, 0.75f, 0.7f};
  Mono m = Render(2.5f, [&](size_t i, float t) {
    const float f = 1.0f + 0.25f * flutter.Sine(13.0f);
    if (i % kControlEvery == 0) roar.Set(BQ::LowPass, (350.0f + 2300.0f * (1.0f - Decay(t, 0.25f))) * f, 0.9f);
    const float body = roar.Process(noise.White());
    const float top = 0.18f * hiss.Process(hissNoise.White());
    const float tone = 0.35f * engineLp.Process(engine.Saw(Sweep(55, 110, t, 1.8f)));
    const float ignition = pop.Sine(Sweep(300, 60, t, 0.05f)) * Decay(t, 0.04f);
    return Saturate(1.6f * (body + top + tone) * env.Level(t, 1.8f)) + 0.5f * ignition;
  });
  synth::Finish(m, 0.46f);
  return m;
}

Mono Hoverbike() {
  // An electric bike revving: two detuned saws whose pitch climbs with a rev wobble, through a
  // resonant low-pass that follows the revs, with a thin whine an octave and a half above.
  Osc s1, s2, whine, rev;
  Biquad lp;
  const Adsr env{0.08f, 0.4f, 0.8f, 0.5f};
  Mono m = Render(1.8f, [&](size_t i, float t) {
    const float revs = 1.0f + 0.07f * rev.Sine(7.0f);
    const float hz = Sweep(68, 150, t, 1.2f) * revs;
    if (i % kControlEvery == 0) lp.Set(BQ::LowPass, hz * 7.0f, 2.2f);
    const float body = lp.Process(0.5f * s1.Saw(hz) + 0.5f * s2.Saw(hz * 1.012f));
    const float w = 0.08f * whine.Sine(hz * 12.0f);
    return Saturate(1.4f * (body + w)) * env.Level(t, 1.3f);
  });
  synth::Finish(m, 0.46f);
  return m;
}

Mono Trampoline() {
  // "Boing": a spring's tone shooting up and wobbling as it settles, with a plucked twang.
  Osc spring, harm, twang;
  OnePoleLowPass lp;
  lp.SetCutoff(2500);
  Mono m = Render(0.75f, [&](size_t, float t) {
    const float wobble = 1.0f + 0.09f * std::sin(synth::kTwoPi * 16.0f * t) * Decay(t, 0.18f);
    const float hz = (150.0f + 400.0f * (1.0f - Decay(t, 0.035f))) * wobble;
    const float env = Decay(t, 0.22f) * std::min(1.0f, t / 0.002f);
    const float tone = spring.Sine(hz) + 0.3f * harm.Sine(hz * 2.0f);
    const float pluck = lp.Process(twang.Pulse(hz * 0.5f, 0.2f)) * Decay(t, 0.06f);
    return env * tone + 0.35f * pluck;
  });
  synth::Finish(m, 0.44f);
  return m;
}

Mono BrokenGlass() {
  // A sharp crack, then shards: many short high pings at random pitches and moments, each with
  // a scrape of band-passed noise, thinning out over a second.
  Noise crackNoise(171), picker(172), shardNoise(173);
  OnePoleHighPass crackHp;
  crackHp.SetCutoff(2200);
  struct Shard {
    float at, hz, tau, gain;
    Osc osc;
    Biquad bp;
  };
  std::array<Shard, 40> shards{};
  for (Shard& s : shards) {
    const float u = picker.Uniform01();
    s.at = 0.01f + 0.9f * u * u * u;
    s.hz = 2400.0f + 5200.0f * picker.Uniform01();
    s.tau = 0.015f + 0.06f * picker.Uniform01();
    s.gain = 0.2f + 0.6f * picker.Uniform01() * (1.0f - 0.7f * u);
    s.bp.Set(BQ::BandPass, s.hz, 4.0f);
  }
  Mono m = Render(1.1f, [&](size_t, float t) {
    float out = crackHp.Process(crackNoise.White()) * Decay(t, 0.03f) * 1.2f;
    const float n = shardNoise.White();
    for (Shard& s : shards) {
      const float u = t - s.at;
      if (u < 0 || u > s.tau * 8.0f) continue;
      const float e = Decay(u, s.tau) * std::min(1.0f, u / 0.0008f);
      out += s.gain * e * (0.7f * s.osc.Sine(s.hz) + 0.6f * s.bp.Process(n));
    }
    return out;
  });
  synth::Finish(m, 0.44f);
  return m;
}

Mono Revive() {
  // A magical swell: C-major bells climbing two octaves over a pad of saws whose filter opens,
  // with a faint rising shimmer of noise.
  constexpr std::array<int, 7> kArp{72, 76, 79, 84, 88, 91, 96};
  std::array<Bell, 7> bells{};
  for (size_t n = 0; n < kArp.size(); ++n) {
    bells[n].hz = MidiHz(static_cast<float>(kArp[n]));
    bells[n].start = 0.05f + 0.07f * static_cast<float>(n);
    bells[n].tau = 0.45f;
    bells[n].gain = 0.45f;
  }
  constexpr std::array<int, 3> kPad{60, 64, 67};
  std::array<Osc, 6> pad;
  Biquad padLp;
  const Adsr padEnv{0.35f, 0.3f, 0.7f, 0.6f};
  Whoosh shimmer{Noise(181), {}, 2000, 9000, 1.0f, 2.0f};
  Mono m = Render(1.5f, [&](size_t i, float t) {
    if (i % kControlEvery == 0) padLp.Set(BQ::LowPass, Sweep(400, 3200, t, 0.8f), 0.9f);
    float p = 0;
    for (size_t k = 0; k < kPad.size(); ++k) {
      const float hz = MidiHz(static_cast<float>(kPad[k]));
      p += pad[2 * k].Saw(hz * 0.997f) + pad[2 * k + 1].Saw(hz * 1.003f);
    }
    float b = 0;
    for (Bell& bell : bells) b += bell.Next(t);
    return 0.12f * padLp.Process(p) * padEnv.Level(t, 0.8f) + b + 0.08f * Hump(t, 1.2f, 0.7f) * shimmer.Next(i, t);
  });
  synth::Finish(m, 0.42f);
  return m;
}

Mono BoardCrash() {
  // The hoverboard shorts out: an electric zap falling from high to low, a crunch, and crackle.
  Osc zap;
  Noise noise(191), crackle(192);
  Biquad crunch, zapLp;
  crunch.Set(BQ::BandPass, 1400, 1.2f);
  Mono m = Render(0.7f, [&](size_t i, float t) {
    const float hz = Sweep(1100, 70, t, 0.35f);
    if (i % kControlEvery == 0) zapLp.Set(BQ::LowPass, hz * 6.0f, 3.0f);
    const float z = zapLp.Process(zap.Pulse(hz, 0.5f)) * Decay(t, 0.18f) * std::min(1.0f, t / 0.002f);
    const float c = crunch.Process(noise.White()) * Decay(t, 0.09f) * 1.5f;
    const float spark = crackle.Uniform01() < 0.004f * Decay(t, 0.25f) * 20.0f ? crackle.White() : 0.0f;
    return Saturate(1.5f * (0.7f * z + c) + 0.6f * spark);
  });
  synth::Finish(m, 0.48f);
  return m;
}

Mono BonusText() {
  // A little brass fanfare: a short G-major pickup stab, then a held C-major chord whose
  // filter opens and closes like a horn's.
  struct Stab {
    float start, gate;
    std::array<int, 4> notes;
  };
  constexpr std::array<Stab, 2> kStabs{{{0.0f, 0.09f, {55, 59, 62, 67}}, {0.14f, 0.42f, {60, 64, 67, 72}}}};
  std::array<std::array<Osc, 8>, 2> saws;
  std::array<Biquad, 2> lps;
  Mono m = Render(0.85f, [&](size_t i, float t) {
    float out = 0;
    for (size_t s = 0; s < kStabs.size(); ++s) {
      const float u = t - kStabs[s].start;
      if (u < 0) continue;
      const Adsr env{0.012f, 0.12f, 0.7f, 0.22f};
      const float e = env.Level(u, kStabs[s].gate);
      if (e <= 0) continue;
      if (i % kControlEvery == 0)
        lps[s].Set(BQ::LowPass, 700.0f + 3800.0f * Adsr{0.03f, 0.25f, 0.4f, 0.2f}.Level(u, kStabs[s].gate), 1.2f);
      float chord = 0;
      for (size_t n = 0; n < 4; ++n) {
        const float hz = MidiHz(static_cast<float>(kStabs[s].notes[n]));
        chord += saws[s][2 * n].Saw(hz * 0.998f) + saws[s][2 * n + 1].Saw(hz * 1.002f);
      }
      out += e * lps[s].Process(chord);
    }
    return Saturate(0.35f * out);
  });
  synth::Finish(m, 0.42f);
  return m;
}

Mono EatBonusBox() {
  // A fast sparkling arpeggio (E major, up to E7) with a hiss of glitter.
  constexpr std::array<int, 4> kArp{88, 92, 95, 100};
  std::array<Bell, 4> bells{};
  for (size_t n = 0; n < kArp.size(); ++n) {
    bells[n].hz = MidiHz(static_cast<float>(kArp[n]));
    bells[n].start = 0.045f * static_cast<float>(n);
    bells[n].tau = 0.1f + 0.03f * static_cast<float>(n);
  }
  Noise noise(201);
  OnePoleHighPass hp;
  hp.SetCutoff(6500);
  Mono m = Render(0.5f, [&](size_t, float t) {
    float b = 0;
    for (Bell& bell : bells) b += bell.Next(t);
    return b + 0.15f * hp.Process(noise.White()) * Decay(t, 0.12f);
  });
  synth::Finish(m, 0.38f);
  return m;
}

Mono Button() {
  // A short, soft click: a sine blip dropping a little in pitch, with a tick of noise.
  Osc blip;
  Noise noise(211);
  OnePoleHighPass hp;
  hp.SetCutoff(3000);
  Mono m = Render(0.09f, [&](size_t, float t) {
    const float tone = blip.Sine(Sweep(1500, 950, t, 0.03f)) * Decay(t, 0.022f) * std::min(1.0f, t / 0.0008f);
    return tone + 0.3f * hp.Process(noise.White()) * Decay(t, 0.003f);
  });
  synth::Finish(m, 0.34f);
  return m;
}

Mono TapToPlay() {
  // "Go": a bright two-note confirm, G5 then D6, pulse waves with a sine an octave up.
  Osc p, s;
  OnePoleLowPass lp;
  lp.SetCutoff(4500);
  const float jump = 0.075f;
  Mono m = Render(0.38f, [&](size_t, float t) {
    const float hz = t < jump ? MidiHz(79) : MidiHz(86);
    const float env = t < jump ? std::min(1.0f, t / 0.002f) * (1.0f - 0.3f * t / jump) : Decay(t - jump, 0.12f);
    return lp.Process(0.6f * p.Pulse(hz, 0.25f) + 0.35f * s.Sine(hz * 2.0f)) * env;
  });
  synth::Finish(m, 0.40f);
  return m;
}

Mono OpenBox() {
  // The lid pops, a warm chord swells and glitter rises out of the box.
  Osc popOsc;
  Noise popNoise(221), picker(222);
  OnePoleLowPass popLp;
  popLp.SetCutoff(1300);
  constexpr std::array<int, 5> kPenta{84, 86, 88, 91, 93};
  std::array<Bell, 16> glitter{};
  for (size_t n = 0; n < glitter.size(); ++n) {
    const int octave = static_cast<int>(picker.Below(2)) * 12;
    glitter[n].hz = MidiHz(static_cast<float>(kPenta[picker.Below(5)] + octave));
    glitter[n].start = 0.12f + 0.045f * static_cast<float>(n) + 0.01f * picker.Uniform01();
    glitter[n].tau = 0.08f + 0.06f * picker.Uniform01();
    glitter[n].gain = 0.22f + 0.012f * static_cast<float>(n);
  }
  constexpr std::array<int, 3> kChord{72, 76, 79};
  std::array<Osc, 3> chord;
  const Adsr chordEnv{0.18f, 0.2f, 0.6f, 0.35f};
  Mono m = Render(1.0f, [&](size_t, float t) {
    const float pop = popOsc.Sine(Sweep(220, 85, t, 0.05f)) * Decay(t, 0.05f) * std::min(1.0f, t / 0.001f) +
                      0.6f * popLp.Process(popNoise.White()) * Decay(t, 0.025f);
    float c = 0;
    for (size_t k = 0; k < kChord.size(); ++k) c += chord[k].Sine(MidiHz(static_cast<float>(kChord[k])));
    float g = 0;
    for (Bell& b : glitter) g += b.Next(t);
    return 0.8f * pop + 0.12f * c * chordEnv.Level(t - 0.08f, 0.45f) + g;
  });
  synth::Finish(m, 0.42f);
  return m;
}

namespace {

// A police siren's wail: a pulse and a saw on one swept pitch, through a horn-like band-pass
// and a low-pass, lightly saturated. `pitchAt` gives the pitch in Hz at time t; `bright` is the
// low-pass cutoff (distance darkens a siren).
template <class PitchAt, class Envelope>
Mono Siren(float seconds, float bright, PitchAt&& pitchAt, Envelope&& envelope) {
  Osc p, s;
  Biquad horn, lp;
  horn.Set(BQ::BandPass, 1250, 0.6f);
  lp.Set(BQ::LowPass, bright, 0.7f);
  return Render(seconds, [&](size_t, float t) {
    const float hz = pitchAt(t);
    const float raw = 0.6f * p.Pulse(hz, 0.4f) + 0.4f * s.Saw(hz * 1.003f);
    const float shaped = lp.Process(0.55f * raw + 1.2f * horn.Process(raw));
    return Saturate(1.3f * shaped) * envelope(t);
  });
}

// One wail cycle in [0, 1): a quick rise, then a slower fall.
float WailShape(float phase) {
  phase -= std::floor(phase);
  if (phase < 0.35f) {
    const float u = phase / 0.35f;
    return u * u * (3.0f - 2.0f * u);
  }
  const float u = (phase - 0.35f) / 0.65f;
  return 1.0f - u * u * (3.0f - 2.0f * u);
}

}  // namespace

Mono SirenStart() {
  // The chaser sets off: the siren winds up from a growl into two full wails.
  Mono m = Siren(
      2.3f, 5000,
      [](float t) {
        const float windUp = 1.0f - Decay(t, 0.25f);
        return 180.0f + windUp * (520.0f + 760.0f * WailShape((t + 0.25f) / 1.0f));
      },
      [](float t) { return std::min(1.0f, t / 0.25f) * (t > 1.9f ? std::max(0.0f, 1.0f - (t - 1.9f) / 0.4f) : 1.0f); });
  synth::Finish(m, 0.44f);
  return m;
}

Mono SirenNear() {
  // Close behind: a fast, bright yelp, loud and a touch sharp (coming towards the hero).
  Mono m = Siren(
      1.6f, 7000, [](float t) { return 1.03f * (700.0f + 720.0f * WailShape(t / 0.32f + 0.1f)); },
      [](float t) { return std::min(1.0f, t / 0.05f) * (t > 1.3f ? std::max(0.0f, 1.0f - (t - 1.3f) / 0.3f) : 1.0f); });
  synth::Finish(m, 0.50f);
  return m;
}

Mono SirenFar() {
  // Falling back: a slower wail, flat (moving away), darker and fading out.
  Mono m = Siren(
      1.9f, 1600, [](float t) { return 0.94f * (640.0f + 700.0f * WailShape(t / 0.9f + 0.2f)); },
      [](float t) { return std::min(1.0f, t / 0.1f) * std::exp(-t / 0.9f); });
  synth::Finish(m, 0.30f);
  return m;
}

Mono TrainHorn() {
  // Two reedy tones a minor third apart, as a train horn blares: pulse waves through a low-pass,
  // a quick swell, a slight sag in pitch as the air runs out, and a short tail.
  Osc low, high, wobble;
  Biquad tone;
  tone.Set(BQ::LowPass, 2200, 0.8f);
  Mono m = Render(1.1f, [&](size_t, float t) {
    const float sag = 1.0f - 0.015f * std::max(0.0f, t - 0.6f);
    const float vib = 1.0f + 0.004f * wobble.Sine(5.5f);
    const float body = 0.55f * low.Pulse(311.0f * sag * vib, 0.42f) + 0.45f * high.Pulse(370.0f * sag * vib, 0.38f);
    const float env = std::min(1.0f, t / 0.06f) * (t > 0.85f ? std::max(0.0f, 1.0f - (t - 0.85f) / 0.25f) : 1.0f);
    return Saturate(1.4f * tone.Process(body) * env);
  });
  synth::Finish(m, 0.5f);
  return m;
}

}  // namespace content::sounds
