// The game's sound rules: effects on the shared pool with the coin pitch streak, the music loop,
// and the components that play sounds for effect objects.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"
#include "game/ui/destroy_particle.h"
#include "game/ui/play_audio_on_enable.h"
#include "game/ui/play_particle.h"
#include "support/engine_test.h"

using engine::AudioClipRef;
using engine::AudioSource;
using engine::Handle;
using engine::Object;

namespace {

// Drives the sound calls of Modules, directly and through components, against a live engine world,
// and reads the outcome back from the players. Clips are built in memory as a constant level, so
// no sound files are needed; the default 0.05 s gives 2400 samples. The players, the volumes and
// the coin streak (pitchCoin, oldTime) are global state in Modules, which is why they are reset
// around each test. Where a test needs to know which player got a sound, it makes sure player 0 is
// free first, then reads that player's clip or pitch.
AudioClipRef Clip(const std::string& name, float seconds = 0.05f) {
  return engine::AudioClip::Create(name, 1, std::vector<float>(static_cast<size_t>(seconds * 48000), 0.1f));
}

// 100 frames a second, so the short gaps between coins (0.02 s, 0.05 s) are whole frames.
constexpr float kShortFrame = 0.01f;

class GameSoundTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pool_ = engine::CreateObject("Pool");
    for (int i = 0; i < 4; ++i) Modules::audioSource.push_back(engine::HandleOf(pool_->AddComponent<AudioSource>()));
    // Coins sound from one second in: the streak reads a zero time as "no streak".
    Seconds(1.0, kShortFrame);
  }
  static int PlayingPlayers() {
    int n = 0;
    for (auto h : Modules::audioSource) n += h->IsPlaying() ? 1 : 0;
    return n;
  }
  // Frees the pool (the mixer would, once the short clips ended).
  static void StopAll() {
    for (auto h : Modules::audioSource) h->Stop();
  }
  Handle<Object> pool_;
};

TEST_F(GameSoundTest, CoinPitchFollowsTheStreak) {
  struct Row {
    const char* what;
    std::vector<double> gaps;    // seconds before each coin
    std::vector<float> pitches;  // the pitch of each coin that sounds (-1: no sound)
  };
  const Row rows[] = {
      {"coins 0.2 s apart climb by 0.04 to the cap",
       {0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2},
       {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f}},
      {"a coin 0.05 s after another is silent and does not raise the pitch", {0, 0.05, 0.2}, {0.75f, -1, 0.79f}},
      {"a gap of 0.5 s starts a new streak", {0, 0.2, 0.5, 0.2}, {0.75f, 0.79f, 0.75f, 0.79f}},
  };
  for (const Row& r : rows) {
    SetUp();
    AudioClipRef coin = Clip("EatCoin");
    for (size_t i = 0; i < r.gaps.size(); ++i) {
      Seconds(r.gaps[i], kShortFrame);
      StopAll();
      Modules::PlayAudioClipFree(coin, true);
      AudioSource* first = Modules::audioSource[0].Get();
      if (r.pitches[i] < 0) {
        EXPECT_FALSE(first->IsPlaying()) << r.what << ", coin " << i;
      } else {
        EXPECT_TRUE(first->IsPlaying()) << r.what << ", coin " << i;
        EXPECT_NEAR(first->Pitch(), r.pitches[i], 1e-4) << r.what << ", coin " << i;
      }
    }
  }
}

TEST_F(GameSoundTest, GameSoundsOffPlayNothingAndLeaveTheStreak) {
  Modules::volumeAction = 0;
  // A value between the start and the cap, so that a reset to 0.75 or a step to 0.87 would both
  // show.
  Modules::pitchCoin = 0.83f;
  Modules::PlayAudioClipFree(Clip("EatCoin"), true);
  Modules::PlayAudioClipFree(Clip("Button"), false);
  EXPECT_EQ(PlayingPlayers(), 0);
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.83f);
  // The clock is already past one second, so a zero here means the muted coin did not record its
  // time.
  EXPECT_EQ(Modules::oldTime, 0.0f);
}

TEST_F(GameSoundTest, EffectsTakeTheFirstFreePlayerAndABusyPoolDropsThem) {
  // Five seconds long and no frames run in this test, so a player once taken stays busy to the
  // end.
  AudioClipRef longClip = Clip("Siren", 5);
  for (int i = 0; i < 3; ++i) Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(PlayingPlayers(), 3);
  EXPECT_FALSE(Modules::audioSource[3]->IsPlaying()) << "players are taken in list order";
  Modules::PlayAudioClipFree(longClip, false);
  EXPECT_EQ(PlayingPlayers(), 4);
  AudioClipRef button = Clip("Button");
  Modules::PlayAudioClipFree(button, false);
  for (auto h : Modules::audioSource) EXPECT_NE(h->Clip(), button) << "a busy pool drops the click";
  Modules::PlayAudioClipFree(nullptr, false);  // a missing clip is skipped
}

TEST_F(GameSoundTest, MusicLoopsOnItsObjectAtTheMusicVolume) {
  Handle<Object> page = engine::CreateObject("PageMainGame");
  AudioClipRef music = Clip("MusicRun", 2);
  Modules::volumeBackground = 0;
  Modules::PlayAudioClipLoop(music, page);
  auto* player = page->GetComponentPtr<AudioSource>();
  ASSERT_NE(player, nullptr) << "a player is added when the object has none";
  EXPECT_TRUE(player->IsPlaying()) << "music off plays the loop silently rather than stopping it";
  EXPECT_EQ(player->Volume(), 0.0f);
  EXPECT_TRUE(player->Loop());
  Modules::volumeBackground = 1;
  Modules::PlayAudioClipLoop(music, page);
  // The pointer was taken before the second call, so the new volume reaching it shows that no
  // other player took over.
  EXPECT_EQ(player->Volume(), 1.0f);
  EXPECT_EQ(page->GetComponents<AudioSource>().size(), 1u) << "the same player is reused";
  Modules::PlayAudioClipLoop(music, Handle<Object>{});  // a null target is ignored
}

TEST_F(GameSoundTest, OneShotEffectsPlayAndRemoveThemselves) {
  AudioClipRef a = Clip("Crash1"), b = Clip("Crash2"), c = Clip("Crash3");
  auto tpl = engine::World::Get().CreateTemplate("Explosion");
  auto* ps = tpl->AddComponent<engine::ParticleSystem>();
  ps->duration = 0.5f;
  auto* effect = tpl->AddComponent<DestroyParticle>();
  effect->listSound = {a, b, c};
  effect->timeMore = 0.25f;
  std::set<AudioClipRef> heard;
  for (int i = 0; i < 30; ++i) {
    StopAll();
    Handle<Object> copy = engine::Instantiate(tpl);
    heard.insert(Modules::audioSource[0]->Clip());
    engine::Destroy(copy);
  }
  EXPECT_EQ(heard, (std::set<AudioClipRef>{a, b, c})) << "one of the three each time";

  StopAll();
  auto coinTpl = engine::World::Get().CreateTemplate("CoinPop");
  coinTpl->AddComponent<DestroyParticle>()->sound = Clip("EatCoin");
  engine::Instantiate(coinTpl);
  EXPECT_NEAR(Modules::audioSource[0]->Pitch(), Modules::minPitchCoin, 1e-5) << "EatCoin follows the coin rules";

  Handle<Object> boom = engine::Instantiate(tpl);
  Seconds(0.74, kShortFrame);
  EXPECT_FALSE(boom.IsNull());
  Seconds(0.02, kShortFrame);
  EXPECT_TRUE(boom.IsNull()) << "gone after timeMore plus the system's duration";

  effect->timeMore = -1;
  Handle<Object> kept = engine::Instantiate(tpl);
  Seconds(2, kShortFrame);
  EXPECT_FALSE(kept.IsNull()) << "a negative timeMore keeps the object";
}

TEST_F(GameSoundTest, BannerSoundOnEveryShowAndPickupEffects) {
  // Set before the component is added, because adding it to an active object already plays the
  // sound.
  Modules::audioBonusText = Clip("BonusText");
  Handle<Object> banner = engine::CreateObject("Banner");
  banner->AddComponent<PlayAudioOnEnable>();
  EXPECT_EQ(Modules::audioSource[0]->Clip(), Modules::audioBonusText);
  StopAll();
  banner->SetActive(false);
  banner->SetActive(true);
  EXPECT_TRUE(Modules::audioSource[0]->IsPlaying()) << "again on each show";

  StopAll();
  Handle<Object> pickup = engine::CreateObject("EatEffect");
  auto* play = pickup->AddComponent<PlayParticle>();
  play->audioPlay = Clip("EatCoin");
  auto* sparks = engine::CreateObject("Sparks", pickup)->AddComponent<engine::ParticleSystem>();
  // The particle system must be idle at first, so that the change IsPlay reports comes from Play
  // alone. It sits on a child, so both calls have to reach below the pickup's own object.
  sparks->playOnEnable = false;
  sparks->Stop();
  EXPECT_FALSE(play->IsPlay());
  play->Play(true);
  EXPECT_TRUE(sparks->IsPlaying());
  EXPECT_TRUE(play->IsPlay());
  EXPECT_NEAR(Modules::audioSource[0]->Pitch(), 0.75f, 1e-5);
}

}  // namespace
