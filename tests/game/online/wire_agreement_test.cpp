// The game and its server agree on the facts both sides hard-code: the score table's name and
// the characters the save store keeps (a daily record the server sends with any other would be
// lost at the player's next start).
#include <gtest/gtest.h>

#include <string>

#include "game/core/save_load_data.h"
#include "game/online/score_client.h"
#include "vxserver/wire.h"

TEST(WireAgreement, TheServerServesWhatTheGameKeeps) {
  EXPECT_EQ(std::string(ScoreClient::kTable), vxserver::wire::kScoreTable);
  std::string alphabet;
  for (std::string_view c : SaveLoadData::banKyTu) alphabet += c;
  EXPECT_EQ(alphabet, vxserver::wire::kCipherAlphabet);
}
