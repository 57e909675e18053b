// What the mix sounds like: voices at their pitches and nowhere else, volume changes without
// clicks, the sum clipped, channels kept, and exactly the frames of each frame's unscaled time.
#include <algorithm>
#include <cmath>

#include "audio_fixture.h"

namespace vxtest {
namespace {

using engine::Audio;

// Both voices read one clip, the second at 1.5 samples a frame, so 440 Hz comes out as 440 * 1.5 =
// 660 Hz. The two peaks add up to 0.8 at most, which stays under the clip limit; clipping would
// add harmonics and spoil the stray checks.
TEST_F(AudioTest, TwoVoicesSoundAtTheirPitchesAndNowhereElse) {
  auto rec = Record();
  auto clip = Sine(440, 1.0f);
  Source(clip, true)->Play();
  auto* fifth = Source(clip, true);
  fifth->SetPitch(1.5f);
  fifth->Play();
  // Half a second holds whole cycles of each tone measured here: 220 of 440 Hz, 330 of 660 Hz, 110
  // of 220 Hz. ToneLevel uses no window, so a length that cut a cycle would smear the loud tones
  // into the stray ones and break the 0.005 limit.
  Audio::MixFrames(24000);

  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_NEAR(ToneLevel(*rec, ch, 440, 0, 24000), 0.4, 0.02) << "channel " << ch;
    EXPECT_NEAR(ToneLevel(*rec, ch, 660, 0, 24000), 0.4, 0.02) << "channel " << ch;
    // Between, below, above and at the harmonics: what a wrong step or a bad interpolation makes.
    for (double stray : {220.0, 330.0, 550.0, 880.0, 990.0, 1320.0, 2000.0}) {
      EXPECT_LT(ToneLevel(*rec, ch, stray, 0, 24000), 0.005) << stray << " Hz, channel " << ch;
    }
  }
}

// Each side carries its own tone and half pitch moves both down an octave: left 440 to 220 Hz,
// right 880 to 440 Hz. A resampler that blended neighbouring samples instead of neighbouring
// frames would mix the sides, and the tone of one would show up in the other.
TEST_F(AudioTest, AStereoClipIsResampledOnBothSides) {
  auto rec = Record();
  std::vector<float> lr;
  for (int i = 0; i < 48000; ++i) {
    const double t = i / 48000.0;
    lr.push_back(0.4f * static_cast<float>(std::sin(2 * 3.14159265358979323846 * 440 * t)));
    lr.push_back(0.3f * static_cast<float>(std::sin(2 * 3.14159265358979323846 * 880 * t)));
  }
  auto* s = Source(engine::AudioClip::Create("Stereo", 2, lr), true);
  s->SetPitch(0.5f);
  s->Play();
  // At pitch 0.5 these 48000 output frames use 24000 clip frames, so the loop point is not reached
  // and the reading depends on interpolation alone.
  Audio::MixFrames(48000);
  EXPECT_NEAR(ToneLevel(*rec, 0, 220, 0, 48000), 0.4, 0.02);
  EXPECT_NEAR(ToneLevel(*rec, 1, 440, 0, 48000), 0.3, 0.02);
  EXPECT_LT(ToneLevel(*rec, 0, 440, 0, 48000), 0.005) << "the right side leaks into the left";
  EXPECT_LT(ToneLevel(*rec, 1, 220, 0, 48000), 0.005) << "the left side leaks into the right";
}

struct PitchCase {
  const char* why;
  float pitch;
  double expectHz;
};

class PitchTable : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

// Out-of-range pitches are limited rather than refused: 7 plays as 3, giving 440 * 3 = 1320 Hz,
// and both 0.01 and -2 play as 0.1, giving 44 Hz. At pitch 3 the one-second clip is passed three
// times; it holds 440 whole cycles, so its loop point adds no jump to the tone.
TEST_P(PitchTable, PitchScalesTheFrequencyWithinItsRange) {
  const PitchCase& c = GetParam();
  auto rec = Record();
  auto* s = Source(Sine(440, 1.0f), true);
  s->SetPitch(c.pitch);
  s->Play();
  Audio::MixFrames(48000);
  EXPECT_NEAR(ToneLevel(*rec, 0, c.expectHz, 0, 48000), 0.4, 0.02) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTable,
                         ::testing::Values(PitchCase{"an octave down", 0.5f, 220}, PitchCase{"as made", 1.0f, 440},
                                           PitchCase{"an octave up", 2.0f, 880}, PitchCase{"the top", 3.0f, 1320},
                                           PitchCase{"above 3 plays at 3", 7.0f, 1320},
                                           PitchCase{"below 0.1 plays at 0.1", 0.01f, 44},
                                           PitchCase{"negative plays at 0.1", -2.0f, 44}),
                         CaseName());

// One level change in the middle of a sound. The two "before" values are set ahead of Play(), and
// `change` is a plain function pointer, so its lambdas capture nothing and reach the master volume
// through the static Audio calls.
struct RampCase {
  const char* why;
  float volumeBefore, masterBefore;
  void (*change)(engine::AudioSource&);
  float levelAfter;
};

class RampTable : public AudioTest, public ::testing::WithParamInterface<RampCase> {};

// A constant clip at 1.0 makes the output equal to the gain, so the recorded samples are the ramp
// itself. The restart row has the same level before and after, and the step limit there shows that
// starting over leaves no gap or jump.
TEST_P(RampTable, LevelChangesRampOverFiveMillisecondsWithoutAClick) {
  const RampCase& c = GetParam();
  auto rec = Record();
  auto* s = Source(Constant(1.0f, 4800), true);
  s->SetVolume(c.volumeBefore);
  Audio::SetMasterVolume(c.masterBefore);
  s->Play();
  // Ten milliseconds at the old level come first, so the change lands at frame 480 with the voice
  // already running. The step check covers the border between the two mixes, frames 479 and 480,
  // where an unramped change would jump.
  Audio::MixFrames(480);
  c.change(*s);
  Audio::MixFrames(480);

  // Full scale in 240 frames is 1/240 a frame; a jump would be the whole difference at once.
  EXPECT_LE(MaxStep(*rec, 0, 0, 960), 1.0f / 240 + 1e-5f) << c.why;
  // 5 ms at 48 kHz is 240 frames, so frame 480 + 239 = 719 is the last one of the ramp and must
  // already have the new level.
  EXPECT_NEAR(rec->Left(480 + 239), c.levelAfter, 1e-4) << c.why << ": the ramp ends after 5 ms";
  EXPECT_NEAR(rec->Left(959), c.levelAfter, 1e-6) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, RampTable,
    ::testing::Values(RampCase{"volume up", 0, 1, [](engine::AudioSource& s) { s.SetVolume(1); }, 1},
                      RampCase{"volume down", 1, 1, [](engine::AudioSource& s) { s.SetVolume(0); }, 0},
                      RampCase{"master down", 1, 1, [](engine::AudioSource&) { Audio::SetMasterVolume(0); }, 0},
                      RampCase{"master up", 1, 0, [](engine::AudioSource&) { Audio::SetMasterVolume(1); }, 1},
                      RampCase{"stopped", 1, 1, [](engine::AudioSource& s) { s.Stop(); }, 0},
                      RampCase{"restarted", 1, 1, [](engine::AudioSource& s) { s.Play(); }, 1}),
    CaseName());

// The expected 0.25 tells the limits apart from raw values: volume 3 would give 0.75 from the loud
// source, and volume -1 would subtract 0.25 through the muted one.
TEST_F(AudioTest, VolumeAboveOneOrBelowZeroIsClamped) {
  auto rec = Record();
  auto* loud = Source(Constant(0.25f, 4800), true);
  loud->SetVolume(3);
  EXPECT_EQ(loud->Volume(), 1.0f);
  loud->Play();
  auto* muted = Source(Constant(0.25f, 4800), true);
  muted->SetVolume(-1);
  EXPECT_EQ(muted->Volume(), 0.0f);
  muted->Play();
  Audio::MixFrames(100);
  EXPECT_FLOAT_EQ(rec->Left(99), 0.25f);
}

// The nine voices add up to 1.5 - 1.5 + 1.5 = 1.5 and read 1. Six more at -0.5 bring the sum to
// -1.5, which reads -1. Fifteen voices are still below the 32 available, so none is taken from an
// earlier source.
TEST_F(AudioTest, TheSumIsClippedToPlusMinusOne) {
  auto rec = Record();
  for (int i = 0; i < 3; ++i) Source(Constant(0.5f, 4800), true)->Play();
  for (int i = 0; i < 3; ++i) Source(Constant(-0.5f, 4800), true)->Play();
  for (int i = 0; i < 3; ++i) Source(Constant(0.5f, 4800), true)->Play();
  Audio::MixFrames(10);
  EXPECT_EQ(rec->Left(5), 1.0f);
  EXPECT_EQ(rec->Right(5), 1.0f);
  for (int i = 0; i < 6; ++i) Source(Constant(-0.5f, 4800), true)->Play();
  Audio::MixFrames(300);
  // Frame 309 is the last of both mixes, 10 + 300 frames, well after the 240 frames a level ramp
  // takes.
  EXPECT_EQ(rec->Left(309), -1.0f);
}

TEST_F(AudioTest, StereoClipsKeepTheirSidesAndMonoClipsSoundOnBoth) {
  auto rec = Record();
  std::vector<float> lr;
  for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
  Source(engine::AudioClip::Create("Stereo", 2, lr), true)->Play();
  Audio::MixFrames(100);
  EXPECT_FLOAT_EQ(rec->Left(50), 0.25f);
  EXPECT_FLOAT_EQ(rec->Right(50), -0.5f);

  TearDown();
  SetUp();
  rec = Record();
  Source(Constant(0.3f, 1000), true)->Play();
  Audio::MixFrames(100);
  EXPECT_FLOAT_EQ(rec->Left(50), 0.3f);
  EXPECT_FLOAT_EQ(rec->Right(50), 0.3f);
}

struct FrameRateCase {
  const char* why;
  float dt;
  int frames;
};

class FrameRateTable : public AudioTest, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(FrameRateTable, EachFrameMixesItsUnscaledTimeWithTheFractionCarried) {
  const FrameRateCase& c = GetParam();
  // Mixing becomes part of Frame::Run through this call, so it has to come before the first frame.
  Audio::Install();
  const double exact = c.dt * Audio::kSampleRate;
  uint64_t before = Audio::FramesMixed();
  for (int i = 0; i < c.frames; ++i) {
    engine::Frame::Run(c.dt);
    const uint64_t made = Audio::FramesMixed() - before;
    before = Audio::FramesMixed();
    EXPECT_TRUE(made == static_cast<uint64_t>(std::floor(exact)) || made == static_cast<uint64_t>(std::ceil(exact)))
        << c.why << ": frame " << i << " made " << made;
  }
  EXPECT_EQ(Audio::FramesMixed(), 48000u) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTable,
                         ::testing::Values(FrameRateCase{"60 Hz", 1.0f / 60, 60}, FrameRateCase{"90 Hz", 1.0f / 90, 90},
                                           FrameRateCase{"144 Hz", 1.0f / 144, 144},
                                           FrameRateCase{"a clamped slow frame", 0.1f, 10},
                                           FrameRateCase{"7 Hz, fractions everywhere", 1.0f / 7, 7}),
                         CaseName());

// A time scale of 0 stops scaled time, yet each 1/60 s frame still mixes 800 samples. The clip is
// exactly two frames long, so it is playing after the first and finished after the second.
TEST_F(AudioTest, TheMixIgnoresTheTimeScale) {
  Audio::Install();
  auto* s = Source(Constant(0.5f, 1600));
  s->Play();
  engine::Time::SetTimeScale(0);
  engine::Frame::Run(1.0f / 60);
  EXPECT_EQ(Audio::FramesMixed(), 800u);
  EXPECT_TRUE(s->IsPlaying());
  engine::Frame::Run(1.0f / 60);
  EXPECT_EQ(Audio::FramesMixed(), 1600u);
  EXPECT_FALSE(s->IsPlaying()) << "paused games still finish their sounds";
}

// A second hook in the frame would mix twice and count 1600.
TEST_F(AudioTest, InstallingTwiceMixesOnce) {
  Audio::Install();
  Audio::Install();
  engine::Frame::Run(1.0f / 60);
  EXPECT_EQ(Audio::FramesMixed(), 800u);
}

TEST_F(AudioTest, LongFramesAreMixedInPiecesThatStillAddUp) {
  auto rec = Record();
  Source(Constant(0.5f, 100), true)->Play();
  Audio::Mix(0.25f);  // longer than one mix buffer
  EXPECT_EQ(rec->Frames(), 12000u);
  EXPECT_GT(rec->writes.size(), 1u);
  EXPECT_FLOAT_EQ(rec->Left(11999), 0.5f);
}

}  // namespace
}  // namespace vxtest
