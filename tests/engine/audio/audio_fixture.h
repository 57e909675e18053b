// A clean engine and mixer for each audio test, a device that records what the mixer wrote,
// clips made to measure (sines, constants, ramps), the AUDIO: lines logged, and a Goertzel
// detector to read the level of one frequency in a mix. Owns nothing past one test: every
// test starts and ends with a fresh world, frame, clock and mixer.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/engine_test.h"

namespace vxtest {

// What a device received: every frame in order, and the size of each write.
struct Recording {
  std::vector<float> samples;  // interleaved stereo
  std::vector<size_t> writes;
  size_t Frames() const { return samples.size() / 2; }
  float Left(size_t frame) const { return samples[2 * frame]; }
  float Right(size_t frame) const { return samples[2 * frame + 1]; }
};

class RecordingDevice final : public engine::AudioDevice {
 public:
  explicit RecordingDevice(std::shared_ptr<Recording> into) : into_(std::move(into)) {}
  const char* Name() const override { return "recording"; }
  void Write(const float* interleaved, size_t frames) override {
    into_->samples.insert(into_->samples.end(), interleaved, interleaved + 2 * frames);
    into_->writes.push_back(frames);
  }

 private:
  std::shared_ptr<Recording> into_;
};

// Amplitude of the `hz` component of one channel over frames [from, from + count), by the
// Goertzel recurrence: a pure sine of amplitude a reads a.
inline double ToneLevel(const Recording& r, int channel, double hz, size_t from, size_t count) {
  const double w = 2.0 * 3.14159265358979323846 * hz / engine::Audio::kSampleRate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < count; ++i) {
    const double s = r.samples[2 * (from + i) + static_cast<size_t>(channel)] + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(count);
}

// Largest change between neighbouring frames of one channel: a click shows as a big one.
inline float MaxStep(const Recording& r, int channel, size_t from, size_t to) {
  float worst = 0;
  for (size_t i = from + 1; i < to; ++i) {
    worst = std::max(worst, std::fabs(r.samples[2 * i + static_cast<size_t>(channel)] -
                                      r.samples[2 * (i - 1) + static_cast<size_t>(channel)]));
  }
  return worst;
}

// Names a table's rows after their `why`, so a failure says which case broke.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    for (const char* c = info.param.why; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
  }
};

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      if (line.rfind("AUDIO:", 0) == 0) audioLines.emplace_back(line);
    });
  }

  // Sends every later mix to a recording as well as through the mixer.
  std::shared_ptr<Recording> Record() {
    auto r = std::make_shared<Recording>();
    engine::Audio::SetDevice(std::make_unique<RecordingDevice>(r));
    return r;
  }

  static engine::AudioClipRef Sine(float hz, float seconds, float amplitude = 0.4f) {
    const auto frames = static_cast<size_t>(seconds * engine::Audio::kSampleRate);
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) {
      s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * hz * static_cast<double>(i) /
                                                     engine::Audio::kSampleRate));
    }
    return engine::AudioClip::Create("Sine", 1, std::move(s));
  }
  static engine::AudioClipRef Constant(float value, size_t frames, const std::string& name = "Constant") {
    return engine::AudioClip::Create(name, 1, std::vector<float>(frames, value));
  }

  // A source on a new active object, with its clip set.
  static engine::AudioSource* Source(const engine::AudioClipRef& clip, bool loop = false,
                                     engine::Handle<engine::Object> parent = {}) {
    engine::Object* o = engine::CreateObject("Speaker", parent).Get();
    auto* s = o->AddComponent<engine::AudioSource>();
    s->SetClip(clip);
    s->SetLoop(loop);
    return s;
  }

  std::vector<std::string> audioLines;
};

}  // namespace vxtest
