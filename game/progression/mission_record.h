// Reading a mission or challenge text as the server sends it and the save store keeps it:
// "f0;f1;itemKind;count;rewardKind;amount" and "f0;f1;word;rewardKind;min,max". A text is used
// only once it reads whole: the exact field count, plain digits where numbers go, an item kind
// and every letter the game can show, a reward kind it can pay, a range that is not upside down,
// only characters the save store can keep, and no more than kMaxRecordBytes. Anything else is
// no record at all (a stray newline would otherwise turn "100" into a different number).
// Plain functions over values; nothing here touches Modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/list_missions_class.h"

namespace mission_record {

inline constexpr size_t kMaxRecordBytes = 128;

struct Mission {
  int32_t itemKind = 0;
  int32_t count = 0;
  int32_t rewardKind = 0;
  int32_t amount = 0;
};

struct Challenge {
  // One text per character of the word, in order.
  std::vector<std::string> letters;
  int32_t rewardKind = 0;
  int32_t min = 0;
  int32_t max = 0;
};

// `itemKinds`: how many mission item kinds the game has (Modules::listMissions).
std::optional<Mission> ReadMission(std::string_view text, size_t itemKinds);
// `known`: the letters the game has a model for (Modules::listChallenge).
std::optional<Challenge> ReadChallenge(std::string_view text, const std::vector<ListChallengeClass>& known);

}  // namespace mission_record
