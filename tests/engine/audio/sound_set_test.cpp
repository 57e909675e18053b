// The game's sound set: every clip the game names is built, sounds, stays clean (no clipping,
// no DC, no click at its ends), the music loops join without a seam and sit in tempo, and every
// build gives the same samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "audio_fixture.h"
#include "content/sounds/sound_set.h"
#include "engine/audio/internal/wav_writer.h"
#include "engine/core/random.h"

namespace vxtest {
namespace {

// Built on first use and then shared, so the tests here pay for one build between them. It is
// const because a change made by one test would reach the others.
const content::SoundSet& Built() {
  static const content::SoundSet set = content::BuildSoundSet();
  return set;
}

// Hashes the bit pattern of each float, low byte first, so the smallest rounding difference
// counts, even 0 against -0. The order of samples matters too. Results are compared within one
// run, and no stored value depends on them.
uint64_t Fnv1a(const std::vector<float>& samples) {
  uint64_t h = 1469598103934665603ull;
  for (float s : samples) {
    uint32_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// The slot table pairs a name with a pointer to a SoundSet member, and `.*` reads that member from
// the built set. A slot whose clip was not built gives null and ends the test before the name is
// read.
TEST(SoundSet, EveryNamedClipIsBuiltUnderItsName) {
  std::set<std::string> names;
  for (const content::SoundSlot& slot : content::kSoundSlots) {
    const engine::AudioClipRef& clip = Built().*slot.field;
    ASSERT_NE(clip, nullptr) << slot.name;
    EXPECT_EQ(clip->Name(), slot.name);
    EXPECT_EQ(clip->Channels(), slot.loops ? 2 : 1) << slot.name << ": music is stereo, effects mono";
    // insert() reports false in `second` when the name is already there, which is how two slots
    // sharing a name are found.
    EXPECT_TRUE(names.insert(slot.name).second) << slot.name << " twice";
  }
  EXPECT_EQ(Built().coin->Name(), "EatCoin") << "the game knows the coin sound by this name";
}

// Stereo samples are interleaved and go into the same totals, so peak, level and offset are taken
// over both sides together. The mean of all samples is the DC offset; the root of the mean square
// is the loudness.
TEST(SoundSet, EveryClipSoundsAndStaysClean) {
  for (const content::SoundSlot& slot : content::kSoundSlots) {
    const engine::AudioClip& clip = *(Built().*slot.field);
    const std::vector<float>& s = clip.Samples();
    double sum = 0, squares = 0;
    float peak = 0;
    // The sums are doubles because a long music loop has hundreds of thousands of samples, and a
    // float total would lose the small ones.
    for (float x : s) {
      sum += x;
      squares += static_cast<double>(x) * x;
      peak = std::max(peak, std::fabs(x));
    }
    const double rms = std::sqrt(squares / static_cast<double>(s.size()));
    EXPECT_GT(rms, 0.02) << slot.name << " is (nearly) silent";
    EXPECT_LE(peak, 0.9f) << slot.name << " leaves no headroom for a second sound";
    EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.005) << slot.name << " has a DC offset";
    EXPECT_GT(clip.Length(), 0.05f) << slot.name;
    EXPECT_LT(clip.Length(), 16.0f) << slot.name;
    // Loops are left out because their ends are joined rather than played from and to silence; the
    // next test looks at that join. One-shots may start at up to 0.05 but must end within 0.005 of
    // zero.
    if (!slot.loops) {
      EXPECT_LT(std::fabs(s.front()), 0.05f) << slot.name << " starts with a click";
      EXPECT_LT(std::fabs(s.back()), 0.005f) << slot.name << " stops with a click";
    }
  }
}

TEST(SoundSet, MusicLoopsJoinTheirEndToTheirStart) {
  for (const content::SoundSlot& slot : content::kSoundSlots) {
    if (!slot.loops) continue;
    const engine::AudioClip& clip = *(Built().*slot.field);
    const std::vector<float>& s = clip.Samples();
    const size_t frames = clip.Frames();
    for (size_t ch = 0; ch < 2; ++ch) {
      double steps = 0;
      for (size_t i = 1; i < frames; ++i) steps += std::fabs(s[2 * i + ch] - s[2 * (i - 1) + ch]);
      const double meanStep = steps / static_cast<double>(frames - 1);
      const float seam = std::fabs(s[ch] - s[2 * (frames - 1) + ch]);
      EXPECT_LT(seam, 4.0 * meanStep) << slot.name << " jumps where it loops, channel " << ch;
    }
    // The last few milliseconds still sound: a loop that fades out at its end pulses each time.
    double tail = 0;
    // 480 frames are 10 ms at 48 kHz, and the index 2 * i takes the left side.
    for (size_t i = frames - 480; i < frames; ++i) tail += std::fabs(s[2 * i]);
    EXPECT_GT(tail / 480, 0.01) << slot.name << " dies away before it loops";
  }
}

// With four beats to the bar, the tempo is 240 * bars / seconds: 8 bars in 15 s give 128. The same
// 15 s read as 4 bars would be 64 and as 16 bars 256, both out of range. Since 140 is less than
// twice 120, at most one bar count can fit a length.
TEST(SoundSet, MusicLoopsAreWholeBarsBetween120And140Bpm) {
  for (const content::SoundSlot& slot : content::kSoundSlots) {
    if (!slot.loops) continue;
    const float seconds = (Built().*slot.field)->Length();
    bool whole = false;
    for (int bars : {2, 4, 8, 16}) {
      const float bpm = 60.0f * 4.0f * static_cast<float>(bars) / seconds;
      // The length is a float, so a whole tempo is accepted within 0.01.
      whole = whole || (bpm >= 120.0f && bpm <= 140.0f && std::fabs(bpm - std::round(bpm)) < 0.01f);
    }
    EXPECT_TRUE(whole) << slot.name << ": " << seconds << " s is no whole number of bars at a whole tempo";
  }
}

// The second set is built in the same process after the first, so state carried over from one
// build to the next would show up as a different hash.
TEST(SoundSet, EveryBuildGivesTheSameSamples) {
  const content::SoundSet again = content::BuildSoundSet();
  for (const content::SoundSlot& slot : content::kSoundSlots) {
    EXPECT_EQ(Fnv1a((Built().*slot.field)->Samples()), Fnv1a((again.*slot.field)->Samples())) << slot.name;
  }
}

// Sounds that drew from the game's generator would shift each random choice made after loading.
// The expected number comes from a separate Pcg32 with the same seed, so finding it uses up
// nothing from GameRandom(); a single draw during the build would already give the second number
// instead.
TEST(SoundSet, BuildingTheSetLeavesTheGamesGeneratorAlone) {
  engine::RandomSeed(7);
  const uint32_t expected = engine::Pcg32(7).Next();
  engine::RandomSeed(7);
  (void)content::BuildSoundSet();
  EXPECT_EQ(engine::GameRandom().Next(), expected);
}

// Not a check: writes a demo of the set through the real mixer, to listen to and to look at.
//   test_engine_audio --gtest_also_run_disabled_tests --gtest_filter='*WriteDemo*'
TEST_F(AudioTest, DISABLED_WriteDemo) {
  const content::SoundSet& set = Built();
  engine::Audio::SetCaptureFile("/tmp/vexadrome-audio-demo.wav");
  engine::Object* o = engine::CreateObject("Demo").Get();
  auto* music = o->AddComponent<engine::AudioSource>();
  music->SetClip(set.music);
  music->SetLoop(true);
  music->SetVolume(0.8f);
  music->Play();
  std::vector<engine::AudioSource*> pool;
  for (int i = 0; i < 8; ++i) pool.push_back(o->AddComponent<engine::AudioSource>());
  const engine::AudioClipRef effects[] = {
      set.tapToPlay, set.surprise,  set.sirenStart,   set.swipeMove,  set.coin,       set.coin,        set.coin,
      set.swipeUp,   set.swipeDown, set.hoverboardUp, set.trampoline, set.jetpack,    set.eatBonusBox, set.stumble,
      set.sirenNear, set.hoverbike, set.bonusText,    set.boardCrash, set.fatalCrash, set.brokenGlass, set.showMessage,
      set.revive,    set.openBox,   set.sirenFar,     set.button};
  size_t next = 0;
  float pitch = 0.75f;
  for (int frame = 0; frame < 60 * 32; ++frame) {
    if (frame == 60 * 18) {  // the bonus road
      music->SetClip(set.musicBonus);
      music->Play();
    }
    if (frame >= 60 * 2 && frame % 40 == 0 && next < std::size(effects)) {
      for (engine::AudioSource* s : pool) {
        if (s->IsPlaying()) continue;
        s->SetClip(effects[next]);
        s->SetPitch(effects[next] == set.coin ? pitch : 1.0f);
        if (effects[next] == set.coin) pitch += 0.04f;
        s->Play();
        break;
      }
      ++next;
    }
    engine::Audio::Mix(1.0f / 60);
  }
  ASSERT_TRUE(engine::Audio::Shutdown());
  for (const content::SoundSlot& slot : content::kSoundSlots) {
    const engine::AudioClip& clip = *(set.*slot.field);
    engine::WriteWav16("/tmp/vexadrome-" + clip.Name() + ".wav", clip.Data(), clip.Frames(), clip.Channels());
  }
}

}  // namespace
}  // namespace vxtest
