// Where the mix goes: no device (silent, voices advance the same), the ring a device callback
// copies from (silence on underrun, a 60 ms lead), and the WAV capture written at exit.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/internal/audio_ring.h"
#include "engine/audio/internal/wav_writer.h"
#include "support/temp_dir.h"

namespace vxtest {
namespace {

using engine::Audio;

// One scripted run: plays, restarts and stops sources over frames and notes what they read.
std::vector<int> PlayScript(const engine::AudioClipRef& shortClip, const engine::AudioClipRef& loopClip) {
  // Each run starts from a clean engine, so the script hooks the mixer into the frame itself
  // instead of counting on an earlier run.
  Audio::Install();
  engine::Object* o = engine::CreateObject("Speakers").Get();
  auto* once = o->AddComponent<engine::AudioSource>();
  once->SetClip(shortClip);
  auto* loop = o->AddComponent<engine::AudioSource>();
  loop->SetClip(loopClip);
  loop->SetLoop(true);
  std::vector<int> trace;
  for (int frame = 0; frame < 40; ++frame) {
    // A frame mixes 800 samples. The 4000-sample clip starts at frame 1 and has used 3200 by the
    // end of frame 4; at half pitch the last 800 take 1600 more, so it ends in frame 6. Played
    // again at frame 12, still at half pitch, it lasts 8000 samples, ten frames, and ends in frame
    // 21.
    if (frame == 1 || frame == 12) once->Play();
    if (frame == 3) loop->Play();
    if (frame == 5) once->SetPitch(0.5f);
    if (frame == 30) loop->Stop();
    engine::Frame::Run(1.0f / 60);
    // Bit 0 is the once source and bit 1 the loop, read after the frame's mix, so a sound that
    // ends within a frame already counts as stopped there.
    trace.push_back((once->IsPlaying() ? 1 : 0) + (loop->IsPlaying() ? 2 : 0));
  }
  return trace;
}

TEST_F(AudioTest, WithNoDeviceSoundsAreSilentButVoicesAdvanceTheSame) {
  auto shortClip = Constant(0.5f, 4000);
  auto loopClip = Constant(0.2f, 1000);
  ASSERT_STREQ(Audio::Device().Name(), "null");
  const std::vector<int> silent = PlayScript(shortClip, loopClip);
  EXPECT_TRUE(audioLines.empty()) << "no device is not an error worth a line per sound";
  EXPECT_EQ(Audio::FramesMixed(), 40u * 800u);

  TearDown();
  SetUp();
  auto rec = Record();
  const std::vector<int> heard = PlayScript(shortClip, loopClip);
  EXPECT_EQ(silent, heard);
  EXPECT_GT(MaxStep(*rec, 0, 0, rec->Frames()), 0.0f) << "the recorded run did make sound";
  // The once clip really did end and restart: not playing between its two plays.
  EXPECT_EQ(heard[8] & 1, 0);
  EXPECT_EQ(heard[12] & 1, 1);
}

// Five frames a round in a ring of 8 make the rounds start at 0, 5, 10, 15 and 20 frames written,
// so rounds 1, 3 and 4 cross a multiple of 8 and are split over the end. The right side is the
// left negated, which shows up swapped channels.
TEST(AudioRing, FramesComeOutInOrderAcrossTheWrap) {
  engine::AudioRing ring(8);
  std::vector<float> out(2 * 5);
  for (int round = 0; round < 5; ++round) {
    const float base = static_cast<float>(round * 10);
    std::vector<float> in;
    for (int i = 0; i < 5; ++i) in.insert(in.end(), {base + static_cast<float>(i), -(base + static_cast<float>(i))});
    ASSERT_EQ(ring.Write(in.data(), 5), 5u);
    ASSERT_EQ(ring.Read(out.data(), 5), 5u);
    EXPECT_EQ(out, in) << "round " << round;
  }
}

// The buffer starts out as 9.0, so the zeros found later must have been written by Read(). Its
// return value counts the real frames alone, 2 of 6, and that is how a caller notices an underrun.
TEST(AudioRing, AnUnderrunReadsSilenceAfterWhatWasThere) {
  engine::AudioRing ring(16);
  const float in[4] = {0.5f, -0.5f, 0.25f, -0.25f};
  ring.Write(in, 2);
  std::vector<float> out(2 * 6, 9.0f);
  EXPECT_EQ(ring.Read(out.data(), 6), 2u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), std::vector<float>(in, in + 4));
  for (size_t i = 4; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << i;
}

// Write() takes what fits and returns that number, so the caller has to look at it: 4 of 6 frames
// go in, and the next write gets none.
TEST(AudioRing, AFullRingTakesNoMore) {
  engine::AudioRing ring(4);
  std::vector<float> in(2 * 6, 1.0f);
  EXPECT_EQ(ring.Write(in.data(), 6), 4u);
  EXPECT_EQ(ring.Write(in.data(), 1), 0u);
  EXPECT_EQ(ring.Buffered(), 4u);
}

// Frames are numbered from 1, so a silent frame can never pass for an expected one, and a float
// holds whole numbers exactly up to 16777216, far above 200000. Chunks of 7 against reads of 5
// keep moving the point where each side meets the wrap.
TEST(AudioRing, AProducerAndAConsumerThreadSeeEveryFrameOnceInOrder) {
  engine::AudioRing ring(64);
  constexpr uint32_t kFrames = 200000;
  std::thread producer([&] {
    float chunk[2 * 7];
    uint32_t next = 1;
    while (next <= kFrames) {
      uint32_t n = 0;
      // The second condition shortens the last chunk: 28571 full chunks make 199997 frames,
      // leaving 3.
      for (; n < 7 && next + n <= kFrames; ++n) {
        chunk[2 * n] = static_cast<float>(next + n);
        chunk[2 * n + 1] = -static_cast<float>(next + n);
      }
      // A nearly full ring may take part of the chunk, so the rest is offered again from where it
      // stopped; moving on at once would lose frames.
      size_t done = 0;
      while (done < n) done += ring.Write(chunk + 2 * done, n - done);
      next += n;
    }
  });
  uint32_t expect = 1;
  bool inOrder = true;
  float buf[2 * 5];
  while (expect <= kFrames && inOrder) {
    // Read() fills the rest of the buffer with silence, so the loop below looks at the first `got`
    // frames and leaves the padding out of the count.
    const size_t got = ring.Read(buf, 5);
    for (size_t i = 0; i < got; ++i) {
      inOrder = inOrder && buf[2 * i] == static_cast<float>(expect) && buf[2 * i + 1] == -static_cast<float>(expect);
      ++expect;
    }
  }
  producer.join();
  EXPECT_TRUE(inOrder) << "broke at frame " << expect;
}

// The first write is padded in front with silence so that the callback has a reserve from the
// start. A 60 ms lead is 2880 frames at 48 kHz, so 800 mixed frames go in behind 2080 silent ones.
TEST(RingAudioDevice, TheFirstMixIsQueuedBehindSilenceUpToTheLead) {
  engine::RingAudioDevice dev;
  std::vector<float> mix(2 * 800, 0.5f);
  dev.Write(mix.data(), 800);
  EXPECT_EQ(dev.Buffered(), engine::RingAudioDevice::kLeadFrames);
  std::vector<float> out(2 * engine::RingAudioDevice::kLeadFrames);
  dev.Pull(out.data(), engine::RingAudioDevice::kLeadFrames);
  const size_t silence = engine::RingAudioDevice::kLeadFrames - 800;
  // Samples are interleaved, so this is the right side of the last silent frame, and the next
  // index is the left side of the first mixed one.
  EXPECT_EQ(out[2 * silence - 1], 0.0f);
  EXPECT_EQ(out[2 * silence], 0.5f);
  EXPECT_EQ(out.back(), 0.5f);
}

// An empty buffer brings the padding back on the next write, and just on that one: the following
// 800 frames are added as they are. The single underrun counted is the oversized Pull(); the empty
// state before the first write does not count.
TEST(RingAudioDevice, AfterAnUnderrunTheLeadIsBuiltUpAgain) {
  engine::RingAudioDevice dev;
  std::vector<float> mix(2 * 800, 0.5f);
  dev.Write(mix.data(), 800);
  std::vector<float> out(2 * 4000);
  dev.Pull(out.data(), 4000);  // everything and then some: an underrun
  EXPECT_EQ(dev.Underruns(), 1u);
  EXPECT_EQ(dev.Buffered(), 0u);
  dev.Write(mix.data(), 800);
  EXPECT_EQ(dev.Buffered(), engine::RingAudioDevice::kLeadFrames);
  dev.Write(mix.data(), 800);
  EXPECT_EQ(dev.Buffered(), engine::RingAudioDevice::kLeadFrames + 800) << "steady writes are not padded";
}

// Without a limit, 20 writes would leave the lead plus 19 * 800 frames queued, and that much delay
// would be heard once reading resumed.
TEST(RingAudioDevice, ALevelPastTwiceTheLeadDropsTheSurplus) {
  engine::RingAudioDevice dev;
  std::vector<float> mix(2 * 800, 0.5f);
  for (int i = 0; i < 20; ++i) dev.Write(mix.data(), 800);  // nobody reads: the device stalled
  EXPECT_EQ(dev.Buffered(), 2 * engine::RingAudioDevice::kLeadFrames);
}

// WAV numbers are little-endian. Each char goes through uint8_t first, because a signed char above
// 0x7F would extend its sign and set the higher bytes.
uint32_t U32(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}
uint16_t U16(const std::vector<char>& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
// The samples start after the 44-byte header, with 4 bytes a frame and 2 a channel, so frame 100
// on the right is at 44 + 400 + 2 = 446.
int16_t Sample(const std::vector<char>& b, size_t frame, int channel) {
  return static_cast<int16_t>(U16(b, 44 + 4 * frame + 2 * static_cast<size_t>(channel)));
}

TEST_F(AudioTest, TheCaptureIsAWavOfEveryMixedFrameWrittenAtShutdown) {
  TempDir dir("vx-audio");
  const std::string path = (dir.path() / "run.wav").string();
  Audio::SetCaptureFile(path);
  Audio::Install();
  Source(Constant(0.5f, 1000), true)->Play();
  Frames(30);
  for (int i = 0; i < 2; ++i) Source(Constant(0.5f, 1000), true)->Play();  // 1.5: clipped
  Frames(30);
  EXPECT_FALSE(std::ifstream(path).good()) << "nothing is written while the game runs";
  ASSERT_TRUE(Audio::Shutdown());

  std::ifstream f(path, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GE(b.size(), 44u);
  const size_t frames = 48000;
  EXPECT_EQ(std::string(b.data(), 4), "RIFF");
  EXPECT_EQ(U32(b, 4), 36 + frames * 4);
  EXPECT_EQ(std::string(b.data() + 8, 4), "WAVE");
  EXPECT_EQ(std::string(b.data() + 12, 4), "fmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1) << "PCM";
  EXPECT_EQ(U16(b, 22), 2) << "stereo";
  EXPECT_EQ(U32(b, 24), 48000u);
  EXPECT_EQ(U32(b, 28), 48000u * 4);
  EXPECT_EQ(U16(b, 32), 4);
  EXPECT_EQ(U16(b, 34), 16);
  EXPECT_EQ(std::string(b.data() + 36, 4), "data");
  EXPECT_EQ(U32(b, 40), frames * 4);
  EXPECT_EQ(b.size(), 44 + frames * 4);
  EXPECT_EQ(Sample(b, 100, 0), 16384);
  EXPECT_EQ(Sample(b, 100, 1), 16384);
  EXPECT_EQ(Sample(b, 47000, 0), 32767) << "the clipped sum";
}

// The folder does not exist, so the failure comes when Shutdown() writes the file. It is reported
// both ways, by the return value and by a single AUDIO: line.
TEST_F(AudioTest, ACaptureThatCannotBeWrittenFailsWithOneLine) {
  Audio::SetCaptureFile("/nonexistent-folder/for/sure/run.wav");
  Audio::MixFrames(100);
  EXPECT_FALSE(Audio::Shutdown());
  EXPECT_EQ(audioLines.size(), 1u);
}

// With no capture there is nothing to write, so shutdown succeeds, and the recording device is
// replaced as well.
TEST_F(AudioTest, ShutdownWithoutACaptureLeavesTheNullDevice) {
  auto rec = Record();
  EXPECT_TRUE(Audio::Shutdown());
  EXPECT_STREQ(Audio::Device().Name(), "null");
}

// The scale is 32767 on both sides, so -1 gives -32767 and the lowest 16-bit value is not used.
// NaN needs a case of its own, since it passes through comparisons as false and converting it to
// an integer is undefined in C++.
TEST(WavWriter, FloatSamplesAreClippedAndRounded) {
  EXPECT_EQ(engine::FloatToPcm16(0.0f), 0);
  EXPECT_EQ(engine::FloatToPcm16(1.0f), 32767);
  EXPECT_EQ(engine::FloatToPcm16(-1.0f), -32767);
  EXPECT_EQ(engine::FloatToPcm16(4.0f), 32767);
  EXPECT_EQ(engine::FloatToPcm16(-4.0f), -32767);
  EXPECT_EQ(engine::FloatToPcm16(std::nanf("")), 0);
}

}  // namespace
}  // namespace vxtest
