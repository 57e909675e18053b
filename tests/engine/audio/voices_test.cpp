// Voices and sources: how long a sound reads playing, which voice a new sound takes when all
// 32 are busy, and how a source's object and component switches stop it.
#include <vector>

#include "audio_fixture.h"
#include "engine/core/internal/world_frame.h"

namespace vxtest {
namespace {

using engine::Audio;
using engine::AudioSource;

// A mix reads the clip at 0, pitch, 2 * pitch and so on. At pitch 3 the reads are 0, 3, up to 999,
// which makes 334 of them for 1000 samples, one more than 1000 / 3 rounded down.
struct LengthCase {
  float pitch;
  size_t framesToFinish;  // ceil(clip frames / pitch)
};

class OnceLengthTable : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

// The end is pinned to a single frame by mixing all but one and then the last. Game code that
// waits for a sound to finish depends on both sides of that border.
TEST_P(OnceLengthTable, AOnceClipPlaysUntilTheMixThatTakesItsLastSample) {
  const LengthCase& c = GetParam();
  auto* s = Source(Constant(0.5f, 1000));
  s->SetPitch(c.pitch);
  s->Play();
  EXPECT_TRUE(s->IsPlaying()) << "playing from Play(), before any mix";
  Audio::MixFrames(c.framesToFinish - 1);
  EXPECT_TRUE(s->IsPlaying()) << "one frame before the last sample, pitch " << c.pitch;
  Audio::MixFrames(1);
  EXPECT_FALSE(s->IsPlaying()) << "after the last sample, pitch " << c.pitch;
  // The mixer is asked as well as the source, because a voice that stayed taken would count
  // against the 32.
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, OnceLengthTable,
                         ::testing::Values(LengthCase{1.0f, 1000}, LengthCase{2.0f, 500}, LengthCase{0.5f, 2000},
                                           LengthCase{3.0f, 334}),
                         [](const auto& row) {
                           return "pitch_" + std::to_string(static_cast<int>(row.param.pitch * 10)) + "_tenths";
                         });

// Without the restart, 400 frames would be left after the first 600. Still playing after 999 more
// means that the position went back to 0.
TEST_F(AudioTest, PlayRestartsAPlayingSourceFromTheBeginning) {
  auto* s = Source(Constant(0.5f, 1000));
  s->Play();
  Audio::MixFrames(600);
  s->Play();
  Audio::MixFrames(999);
  EXPECT_TRUE(s->IsPlaying()) << "a whole clip again after the restart";
  Audio::MixFrames(1);
  EXPECT_FALSE(s->IsPlaying());
}

// 10000 frames are exactly ten passes, so the loop is checked right at its wrap, where a once clip
// would end.
TEST_F(AudioTest, ALoopPlaysOnUntilStopped) {
  auto* s = Source(Constant(0.5f, 1000), true);
  s->Play();
  Audio::MixFrames(10000);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  // The fade after a stop, which RampTable in the mix tests listens to, does not keep the voice
  // counted as playing.
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), 0);
}

// Loop changes act on the running voice in both directions. After 1500 frames the first source is
// 500 into its second pass, so turning the loop off leaves 500 frames: 499 still play and one more
// ends it. The second source gets the flag after Play() and goes on past its 1000 frames.
TEST_F(AudioTest, TheLoopFlagReachesAPlayingVoice) {
  auto* once = Source(Constant(0.5f, 1000), true);
  once->Play();
  Audio::MixFrames(1500);
  once->SetLoop(false);
  Audio::MixFrames(499);
  EXPECT_TRUE(once->IsPlaying());
  Audio::MixFrames(1);
  EXPECT_FALSE(once->IsPlaying()) << "a loop turned off ends at the end of its current pass";

  auto* looped = Source(Constant(0.5f, 1000));
  looped->Play();
  looped->SetLoop(true);
  Audio::MixFrames(5000);
  EXPECT_TRUE(looped->IsPlaying());
}

// Half the clip is left when the pitch doubles, and 500 samples at 2 a frame take 250 frames. A
// pitch read just once, in Play(), would leave the source running for 500.
TEST_F(AudioTest, PitchReachesAPlayingVoice) {
  auto* s = Source(Constant(0.5f, 1000));
  s->Play();
  Audio::MixFrames(500);
  s->SetPitch(2);
  Audio::MixFrames(249);
  EXPECT_TRUE(s->IsPlaying());
  Audio::MixFrames(1);
  EXPECT_FALSE(s->IsPlaying()) << "the second half at double speed";
}

// A clip of length zero has to be turned away at Play(): a voice for it would have no sample to
// read, and looping it could never move on. Neither source may hold a voice.
TEST_F(AudioTest, PlayWithoutAClipOrWithAnEmptyOneDoesNothing) {
  auto* none = Source(nullptr);
  none->Play();
  EXPECT_FALSE(none->IsPlaying());
  auto* empty = Source(engine::AudioClip::Create("Empty", 1, {}));
  empty->Play();
  EXPECT_FALSE(empty->IsPlaying());
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), 0);
}

// The voice was started on the old clip, so the new one is heard after another Play(). Code that
// swaps music has to make both calls, in this order.
TEST_F(AudioTest, ANewClipStopsAPlayingSource) {
  auto* s = Source(Constant(0.5f, 1000), true);
  s->Play();
  s->SetClip(Constant(0.2f, 1000));
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
}

// Sources are named by their start order, 0 to 31. `victim` is the one that must lose its voice
// when a 33rd sound starts.
struct StealCase {
  const char* why;
  std::vector<int> loops;     // sources (by start order) that loop
  std::vector<int> restarts;  // sources played again after all 32 started
  int victim;
};

class StealTable : public AudioTest, public ::testing::WithParamInterface<StealCase> {};

// The clips last 48000 frames and the setup mixes 32 * 10 = 320, so no voice ends by itself and a
// source that reads stopped was taken.
TEST_P(StealTable, WithEveryVoiceBusyTheEarliestStartedOnceVoiceIsTaken) {
  const StealCase& c = GetParam();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < Audio::kVoices; ++i) {
    const bool loop = std::find(c.loops.begin(), c.loops.end(), i) != c.loops.end();
    sources.push_back(Source(Constant(0.01f, 48000), loop));
    sources.back()->Play();
    Audio::MixFrames(10);  // started in different mixes, in order
  }
  // A restarted source counts as the newest, so with source 0 played again the oldest is source 1.
  // The restart itself must not push out a third source, which the loop over all 32 would show.
  for (int i : c.restarts) sources[static_cast<size_t>(i)]->Play();
  auto* late = Source(Constant(0.01f, 48000));
  late->Play();

  EXPECT_TRUE(late->IsPlaying()) << c.why;
  for (int i = 0; i < Audio::kVoices; ++i) {
    EXPECT_EQ(sources[static_cast<size_t>(i)]->IsPlaying(), i != c.victim) << c.why << ": source " << i;
  }
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), Audio::kVoices);
  // Taking a voice is normal when many sounds play, so it is not logged; a dropped sound is, as
  // the next test shows.
  EXPECT_TRUE(audioLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Stealing, StealTable,
                         ::testing::Values(StealCase{"the first started goes", {}, {}, 0},
                                           StealCase{"loops are never taken", {0, 1}, {}, 2},
                                           StealCase{"a restart counts as a new start", {}, {0}, 1},
                                           StealCase{"only the one once voice among loops",
                                                     {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
                                                     {},
                                                     31}),
                         CaseName());

// Loops are not taken, so with 32 of them a new sound has nowhere to go. It is dropped with one
// line that names its clip, which tells the reader of a log what went missing.
TEST_F(AudioTest, WithAll32LoopingANewSoundIsDroppedWithOneLine) {
  std::vector<AudioSource*> loops;
  for (int i = 0; i < Audio::kVoices; ++i) {
    loops.push_back(Source(Constant(0.01f, 1000), true));
    loops.back()->Play();
  }
  auto* late = Source(Constant(0.01f, 1000, "Late"));
  late->Play();
  EXPECT_FALSE(late->IsPlaying());
  ASSERT_EQ(audioLines.size(), 1u);
  EXPECT_NE(audioLines[0].find("Late"), std::string::npos) << audioLines[0];
  for (AudioSource* s : loops) EXPECT_TRUE(s->IsPlaying());

  // Two more passes of the loops give a waiting sound time to start, if the mixer kept one.
  Audio::MixFrames(2000);
  for (AudioSource* s : loops) EXPECT_TRUE(s->IsPlaying()) << "the music goes on";
  EXPECT_FALSE(late->IsPlaying()) << "a dropped sound is not queued";
}

// No mix runs between these starts, so their order has to come from the Play() calls and not from
// the mix clock. The 40 starts are 8 more than the voices, and they take sources 0 to 7 in turn.
TEST_F(AudioTest, ThirtyThreeSourcesNeverTakeMoreThanThirtyTwoVoices) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(Source(Constant(0.01f, 48000)));
    sources.back()->Play();
  }
  int playing = 0;
  for (AudioSource* s : sources) playing += s->IsPlaying() ? 1 : 0;
  EXPECT_EQ(playing, Audio::kVoices);
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), Audio::kVoices);
  for (size_t i = 0; i < 8; ++i) EXPECT_FALSE(sources[i]->IsPlaying()) << "the eight oldest were taken, " << i;
}

// The source sits on a child object, and the lambda gets both it and the parent, so a switch can
// act on the source itself or from above it.
struct SwitchCase {
  const char* why;
  void (*switchOff)(AudioSource& source, engine::Object& parent);
};

class SwitchOffTable : public AudioTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchOffTable, ASourceSwitchedOffStopsAndFreesItsVoice) {
  const SwitchCase& c = GetParam();
  engine::Object* parent = engine::CreateObject("Parent").Get();
  auto* s = Source(Constant(0.5f, 1000), true, parent->Self());
  s->Play();
  ASSERT_TRUE(s->IsPlaying());
  c.switchOff(*s, *parent);
  engine::WorldFrame::RunDestroyQueue();
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), 0) << c.why;
  Audio::MixFrames(2000);
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchOffTable,
    ::testing::Values(
        SwitchCase{"component disabled", [](AudioSource& s, engine::Object&) { s.SetEnabled(false); }},
        SwitchCase{"object hidden", [](AudioSource& s, engine::Object&) { s.GetObject().SetActive(false); }},
        SwitchCase{"parent hidden", [](AudioSource&, engine::Object& p) { p.SetActive(false); }},
        SwitchCase{"object destroyed", [](AudioSource& s, engine::Object&) { engine::Destroy(s.GetObject().Self()); }},
        SwitchCase{"parent destroyed", [](AudioSource&, engine::Object& p) { engine::Destroy(p.Self()); }},
        SwitchCase{"component destroyed",
                   [](AudioSource& s, engine::Object&) { engine::DestroyComponent(engine::HandleOf(&s)); }}),
    CaseName());

// Neither a frame nor a mix runs between the switch and the question, so the stop has to happen
// inside SetEnabled().
TEST_F(AudioTest, ASwitchedOffSourceReadsNotPlayingAtOnce) {
  auto* s = Source(Constant(0.5f, 1000), true);
  s->Play();
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
}

struct OffCase {
  const char* why;
  void (*prepare)(AudioSource& source, engine::Object& parent);
};

class PlayWhileOffTable : public AudioTest, public ::testing::WithParamInterface<OffCase> {};

// Here the switch comes before Play(), the reverse of the table above. The parent row needs the
// source to look at the whole chain of objects, since its own object was not switched off.
TEST_P(PlayWhileOffTable, PlayOnASwitchedOffSourceDoesNothing) {
  const OffCase& c = GetParam();
  engine::Object* parent = engine::CreateObject("Parent").Get();
  auto* s = Source(Constant(0.5f, 1000), true, parent->Self());
  c.prepare(*s, *parent);
  s->Play();
  EXPECT_FALSE(s->IsPlaying()) << c.why;
  EXPECT_EQ(Audio::GetMixer().PlayingVoices(), 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Off, PlayWhileOffTable,
    ::testing::Values(OffCase{"component disabled", [](AudioSource& s, engine::Object&) { s.SetEnabled(false); }},
                      OffCase{"object hidden", [](AudioSource& s, engine::Object&) { s.GetObject().SetActive(false); }},
                      OffCase{"parent hidden", [](AudioSource&, engine::Object& p) { p.SetActive(false); }}),
    CaseName());

// A template is there to be copied and is not part of the running scene, so Play() on its source
// is ignored even with a clip set.
TEST_F(AudioTest, ASourceOnATemplateNeverPlays) {
  engine::Object* t = engine::World::Get().CreateTemplate("Speaker").Get();
  auto* s = t->AddComponent<AudioSource>();
  s->SetClip(Constant(0.5f, 1000));
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
}

// The original is playing when it is copied, which is the case that matters: if the copy took over
// the voice id along with the settings, it would read as playing and its Stop() would silence the
// original.
TEST_F(AudioTest, ACopyTakesTheSettingsButNotTheVoice) {
  auto* s = Source(Constant(0.5f, 1000), true);
  s->SetVolume(0.3f);
  s->SetPitch(1.7f);
  s->Play();
  engine::Object* copy = engine::Instantiate(s->GetObject().Self()).Get();
  auto* c = copy->GetComponentPtr<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(c->Clip(), s->Clip());
  EXPECT_FLOAT_EQ(c->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(c->Pitch(), 1.7f);
  EXPECT_TRUE(c->Loop());
  // The copy has no voice of its own, so this call must find nothing to stop.
  c->Stop();
  EXPECT_TRUE(s->IsPlaying()) << "stopping the copy leaves the original alone";
}

// The loop starts 33 sources, one more than the voices, so the last takes the voice of source 0.
// Playing source 0 again then takes the voice of source 1, by now the oldest.
TEST_F(AudioTest, AStolenSourcePlayedAgainTakesAVoiceAgain) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i <= Audio::kVoices; ++i) {
    sources.push_back(Source(Constant(0.01f, 48000)));
    sources.back()->Play();
  }
  ASSERT_FALSE(sources[0]->IsPlaying());
  sources[0]->Play();
  EXPECT_TRUE(sources[0]->IsPlaying());
  EXPECT_FALSE(sources[1]->IsPlaying());
  // sources[1]'s voice went to sources[0]: its stale id must not stop the new owner.
  sources[1]->Stop();
  EXPECT_TRUE(sources[0]->IsPlaying());
  // Sources 2 to 32 show that each new start cost exactly one other sound.
  for (size_t i = 2; i < sources.size(); ++i) EXPECT_TRUE(sources[i]->IsPlaying()) << i;
}

}  // namespace
}  // namespace vxtest
