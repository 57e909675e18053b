// Mission and challenge texts read whole.
#include "game/progression/mission_record.h"

#include <algorithm>

#include "game/core/save_load_data.h"
#include "game/progression/mystery_box_prize.h"

namespace mission_record {

namespace {

bool Keepable(std::string_view text) {
  if (text.empty() || text.size() > kMaxRecordBytes) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::any_of(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end(),
                       [c](std::string_view letter) { return letter.size() == 1 && letter[0] == c; });
  });
}

// Splits at `sep` into exactly `count` fields; false for any other count.
bool SplitExactly(std::string_view text, char sep, std::string_view* out, size_t count) {
  size_t n = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(sep, start);
    if (n == count) return false;
    out[n++] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) return n == count;
    start = end + 1;
  }
}

// Plain decimal digits that fit an int32 comfortably (at most nine of them).
std::optional<int32_t> Number(std::string_view field) {
  if (field.empty() || field.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The kinds a reward can pay: the mystery box's.
bool RewardKind(int32_t kind) { return kind >= 0 && kind < prize::kKinds; }

}  // namespace

std::optional<Mission> ReadMission(std::string_view text, size_t itemKinds) {
  if (!Keepable(text)) return std::nullopt;
  std::string_view f[6];
  if (!SplitExactly(text, ';', f, 6)) return std::nullopt;
  const auto kind = Number(f[2]), count = Number(f[3]), reward = Number(f[4]), amount = Number(f[5]);
  if (!kind || !count || !reward || !amount) return std::nullopt;
  if (static_cast<size_t>(*kind) >= itemKinds || *count < 1 || !RewardKind(*reward)) return std::nullopt;
  return Mission{*kind, *count, *reward, *amount};
}

std::optional<Challenge> ReadChallenge(std::string_view text, const std::vector<ListChallengeClass>& known) {
  if (!Keepable(text)) return std::nullopt;
  std::string_view f[5];
  if (!SplitExactly(text, ';', f, 5)) return std::nullopt;
  std::string_view range[2];
  if (f[2].empty() || !SplitExactly(f[4], ',', range, 2)) return std::nullopt;
  const auto reward = Number(f[3]), min = Number(range[0]), max = Number(range[1]);
  if (!reward || !min || !max || !RewardKind(*reward) || *min > *max) return std::nullopt;
  Challenge c;
  c.rewardKind = *reward;
  c.min = *min;
  c.max = *max;
  for (char letter : f[2]) {
    const bool shown = std::any_of(known.begin(), known.end(), [letter](const ListChallengeClass& k) {
      return k.value.size() == 1 && k.value[0] == letter;
    });
    if (!shown) return std::nullopt;
    c.letters.emplace_back(1, letter);
  }
  return c;
}

}  // namespace mission_record
