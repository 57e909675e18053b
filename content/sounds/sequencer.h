// A small step sequencer for the music loops: bars of 16 steps at a tempo, rendered into stereo
// buses (drums, bass, pads, lead) that are mixed into one interleaved stereo loop.
// Every write wraps around the loop's end: a note still ringing at the end of the last bar
// sounds at the start of the first, and the echo and the kick's ducking run around the loop
// the same way, so the loop repeats without a seam, as if it had always been playing.
// Owns its buses; knows nothing of which song it plays (music.cpp writes the songs).
// Lifetime: one per song, on the stack of the function rendering it.
#pragma once

#include <cstddef>
#include <vector>

#include "content/sounds/synth.h"

namespace content::sounds {

struct StereoBus {
  std::vector<float> left, right;
};

class StepSequencer {
 public:
  static constexpr int kStepsPerBar = 16;
  enum Bus { kDrums, kBass, kPads, kLead, kBusCount };

  StepSequencer(float bpm, int bars);

  size_t LoopFrames() const { return frames_; }
  int Steps() const { return steps_; }
  float StepSeconds() const { return stepSeconds_; }
  // The frame a step (fractions allowed) begins on; steps past the end wrap.
  size_t StepFrame(double step) const;

  // Adds a mono note at a step, with gain and pan (-1 left … +1 right, constant power).
  void Add(Bus bus, double step, const synth::Mono& note, float gain, float pan = 0);
  StereoBus& At(Bus bus) { return buses_[bus]; }

  // Ping-pong echo around the loop: each repeat `delaySteps` later, `feedback` as loud, on the
  // other side.
  void Echo(Bus bus, double delaySteps, float feedback, float wet);
  // Pumps a bus down after each kick step and back up (the kick cuts through the pads and bass).
  void Duck(Bus bus, const std::vector<int>& kickSteps, float depth, float recoverSeconds);

  // All buses summed, mean removed per channel, gently saturated and normalised to `peak`:
  // interleaved stereo, one whole loop.
  std::vector<float> Mixdown(float peak, float drive);

 private:
  int steps_;
  size_t frames_;
  double framesPerStep_;
  float stepSeconds_;
  StereoBus buses_[kBusCount];
};

}  // namespace content::sounds
