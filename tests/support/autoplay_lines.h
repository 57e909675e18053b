// Reads the lines `--autoplay` prints on stdout, one per run and one summary at exit:
//   AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s
//   AUTOPLAY: summary runs 8 time 600.0s mean-duration 72.4s longest 130.2s best-score 5400 coins 900
// The reading is strict: the fields in this order, one space between tokens, whole numbers where
// counts are, one decimal and an `s` on the times, `end` one of the known words. A line that drifts
// from the shape is not a run line, so a test that counts runs or compares fields notices the drift
// instead of reading half a line. A trailing "\r" or "\n" is allowed.
// Plain values; nothing is kept between calls.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vxtest {

struct AutoplayRun {
  int64_t run = 0;
  int64_t score = 0;
  int64_t coins = 0;
  double duration = 0;  // game time from `play` to the end, s
  std::string end;      // crash-front, crash-back, crash-side, caught, left-world, unfinished
  int64_t revives = 0;
  int64_t objects = 0;  // live engine objects when the run ended
  double time = 0;      // unscaled process time when the run ended, s
};

struct AutoplaySummary {
  int64_t runs = 0;
  double time = 0;
  double meanDuration = 0;
  double longest = 0;
  int64_t bestScore = 0;
  int64_t coins = 0;
};

namespace autoplay_detail {

inline std::optional<std::vector<std::string_view>> Tokens(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::vector<std::string_view> out;
  size_t begin = 0;
  for (;;) {
    const size_t space = line.find(' ', begin);
    const std::string_view token = line.substr(begin, space == std::string_view::npos ? space : space - begin);
    if (token.empty()) return std::nullopt;  // two spaces, or a space at either end
    out.push_back(token);
    if (space == std::string_view::npos) return out;
    begin = space + 1;
  }
}

inline std::optional<int64_t> Whole(std::string_view t) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || v < 0) return std::nullopt;
  return v;
}

// "71.2s": digits, a point, exactly one digit, the suffix.
inline std::optional<double> Seconds(std::string_view t) {
  if (t.size() < 4 || t.back() != 's' || t[t.size() - 3] != '.') return std::nullopt;
  const std::optional<int64_t> whole = Whole(t.substr(0, t.size() - 3));
  const char tenth = t[t.size() - 2];
  if (!whole || tenth < '0' || tenth > '9') return std::nullopt;
  return static_cast<double>(*whole) + (tenth - '0') / 10.0;
}

inline bool KnownEnd(std::string_view t) {
  constexpr std::array<std::string_view, 6> kEnds{"crash-front", "crash-back", "crash-side",
                                                  "caught",      "left-world", "unfinished"};
  for (std::string_view e : kEnds)
    if (t == e) return true;
  return false;
}

// "AUTOPLAY:" first, then each key at `first`, `first` + 2, ... with its value after it, and
// nothing more.
inline bool Keys(const std::vector<std::string_view>& t, size_t first, std::initializer_list<std::string_view> keys) {
  if (t.size() != first + 2 * keys.size() || t[0] != "AUTOPLAY:") return false;
  size_t i = first;
  for (std::string_view k : keys) {
    if (t[i] != k) return false;
    i += 2;
  }
  return true;
}

}  // namespace autoplay_detail

inline std::optional<AutoplayRun> ParseAutoplayRun(std::string_view line) {
  using namespace autoplay_detail;
  const auto t = Tokens(line);
  if (!t || !Keys(*t, 1, {"run", "score", "coins", "duration", "end", "revives", "objects", "time"}))
    return std::nullopt;
  const auto& v = *t;
  AutoplayRun r;
  const auto run = Whole(v[2]), score = Whole(v[4]), coins = Whole(v[6]), revives = Whole(v[12]),
             objects = Whole(v[14]);
  const auto duration = Seconds(v[8]), time = Seconds(v[16]);
  if (!run || !score || !coins || !revives || !objects || !duration || !time || !KnownEnd(v[10])) return std::nullopt;
  r.run = *run;
  r.score = *score;
  r.coins = *coins;
  r.duration = *duration;
  r.end = std::string(v[10]);
  r.revives = *revives;
  r.objects = *objects;
  r.time = *time;
  return r;
}

inline std::optional<AutoplaySummary> ParseAutoplaySummary(std::string_view line) {
  using namespace autoplay_detail;
  const auto t = Tokens(line);
  if (!t || t->size() < 2 || (*t)[1] != "summary" ||
      !Keys(*t, 2, {"runs", "time", "mean-duration", "longest", "best-score", "coins"}))
    return std::nullopt;
  const auto& v = *t;
  const auto runs = Whole(v[3]), best = Whole(v[11]), coins = Whole(v[13]);
  const auto time = Seconds(v[5]), mean = Seconds(v[7]), longest = Seconds(v[9]);
  if (!runs || !best || !coins || !time || !mean || !longest) return std::nullopt;
  AutoplaySummary s;
  s.runs = *runs;
  s.time = *time;
  s.meanDuration = *mean;
  s.longest = *longest;
  s.bestScore = *best;
  s.coins = *coins;
  return s;
}

}  // namespace vxtest
