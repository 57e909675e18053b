// A magnet taken on the real track through the real binary: the run is scripted with --input
// and read back through --dump. A returning player starts on the second scene, whose second
// piece holds a magnet-or-coin slot in the right lane; the seed decides which of the two the
// slot shows, so the same script is played once with the magnet and once with the coin.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario_run.h"

namespace {

using nlohmann::json;
using vxtest::At;

// Seeds whose draws show the magnet in that slot, and the coin instead. If the track's pieces or
// the order of the random draws before that slot change, these need finding again: run the
// script with --seed 1..10 and --dump-every 0.1 and look at "useMagnet".
constexpr int kSeedWithMagnet = 8;
constexpr int kSeedWithCoin = 1;
constexpr double kMagnetSlot = 8.5;  // when the hero reaches the slot, unscaled seconds
constexpr double kEnd = 12.4;        // just before the crash the script does not dodge

// Right lane at once, roll under its high barrier, take the slot, jump the barrier across all
// three lanes, roll under the next, back to the middle lane's coins, jump its low barrier.
const std::string kScript = At(5.0, "tap 240 400") + At(6.8, "swipe right") + At(7.8, "swipe down") +
                            At(9.2, "swipe up") + At(9.75, "swipe down") + At(10.15, "swipe left") +
                            At(11.6, "swipe up");

class MagnetRun : public vxtest::ScenarioRun {
 protected:
  void SetUp() override { ReturningPlayer({{"SaveIndexTypeTerrain", "1"}}); }

  json PlaySeed(int seed) { return Play(kScript, kEnd, 0.1, "--seed " + std::to_string(seed)); }

  bool MagnetOn(double t) const { return periodic_.at(t)["modules"]["useMagnet"].get<bool>(); }
};

TEST_F(MagnetRun, TheMagnetPullsCoinsTheHeroDoesNotRunThrough) {
  // The same run with a coin in the slot: the coins of the hero's own path, that coin included.
  json withCoin = PlaySeed(kSeedWithCoin);
  ASSERT_EQ(withCoin["modules"]["statusGame"], "play") << "the script no longer survives the track\n" << last_.output;
  for (const auto& [t, d] : periodic_) {
    ASSERT_FALSE(d["modules"]["useMagnet"].get<bool>()) << "seed " << kSeedWithCoin << " shows a magnet at " << t;
  }
  const int pathCoins = withCoin["modules"]["coinPlayer"].get<int>();
  const int pathCoinsSoonAfter = periodic_.at(kMagnetSlot + 1.8)["modules"]["coinPlayer"].get<int>();

  json withMagnet = PlaySeed(kSeedWithMagnet);
  ASSERT_EQ(withMagnet["modules"]["statusGame"], "play") << last_.output;
  ASSERT_FALSE(MagnetOn(kMagnetSlot - 0.3)) << "the magnet came too early";
  ASSERT_TRUE(MagnetOn(kMagnetSlot + 0.1)) << "seed " << kSeedWithMagnet << " no longer shows the magnet";
  EXPECT_TRUE(withMagnet["modules"]["useMagnet"].get<bool>()) << "the magnet ran out in 4 s";
  // Without the coin in the slot, and still more: the pulled coins from beside the path.
  const int magnetCoins = withMagnet["modules"]["coinPlayer"].get<int>();
  EXPECT_GE(magnetCoins, pathCoins + 2) << "with the magnet " << magnetCoins << ", without " << pathCoins;
  // A pulled coin is not taken by running through it: it flies at 5 m/s and counts when it
  // arrives, so soon after the slot the magnet run is behind the run that simply ran them over.
  const int magnetCoinsSoonAfter = periodic_.at(kMagnetSlot + 1.8)["modules"]["coinPlayer"].get<int>();
  EXPECT_LT(magnetCoinsSoonAfter, pathCoinsSoonAfter) << "pulled coins were taken on contact";
}

}  // namespace
