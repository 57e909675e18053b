// The report's lines. Times carry one decimal and an `s`; counts are whole numbers.
#include "app/autoplay/run_report.h"

#include <algorithm>

namespace app::autoplay {

const char* RunEndName(RunEnd end) {
  switch (end) {
    case RunEnd::crashFront: return "crash-front";
    case RunEnd::crashBack: return "crash-back";
    case RunEnd::crashSide: return "crash-side";
    case RunEnd::caught: return "caught";
    case RunEnd::leftWorld: return "left-world";
    case RunEnd::unfinished: return "unfinished";
  }
  // Reached only by a value outside the enumerators; with no default in the switch, a compiler can
  // warn when a new RunEnd has no word here.
  return "unfinished";
}

int FormatRunLine(const RunLine& l, char* out, size_t size) {
  return std::snprintf(out, size,
                       "AUTOPLAY: run %d score %lld coins %lld duration %.1fs end %s revives %d objects %zu time %.1fs",
                       l.run, static_cast<long long>(l.score), static_cast<long long>(l.coins), l.duration,
                       RunEndName(l.end), l.revives, l.objects, l.time);
}

int FormatSummary(const RunSummary& s, char* out, size_t size) {
  return std::snprintf(
      out, size, "AUTOPLAY: summary runs %d time %.1fs mean-duration %.1fs longest %.1fs best-score %lld coins %lld",
      s.runs, s.time, s.meanDuration, s.longest, static_cast<long long>(s.bestScore), static_cast<long long>(s.coins));
}

void RunReport::Print(const char* text) {
  std::fputs(text, out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void RunReport::Add(const RunLine& line) {
  char text[256];
  FormatRunLine(line, text, sizeof text);
  Print(text);
  // AutoplayBot numbers a new run Runs() + 1, so this must go up exactly once per finished run or
  // the printed numbers repeat or skip.
  ++runs_;
  totalDuration_ += line.duration;
  longest_ = std::max(longest_, line.duration);
  bestScore_ = std::max(bestScore_, line.score);
  coins_ += line.coins;
}

RunSummary RunReport::Summary(double time) const {
  RunSummary s;
  s.runs = runs_;
  s.time = time;
  // Runs of 60 s and 90 s give 150 / 2 = 75.0; with no runs the mean is 0.0 instead of a 0 / 0
  // that would print as nan.
  s.meanDuration = runs_ > 0 ? totalDuration_ / runs_ : 0.0;
  s.longest = longest_;
  s.bestScore = bestScore_;
  s.coins = coins_;
  return s;
}

// Covers only runs already passed to Add, which is why AutoplayBot::Finish ends the run in
// progress first.
void RunReport::PrintSummary(double time) {
  char text[256];
  FormatSummary(Summary(time), text, sizeof text);
  Print(text);
}

}  // namespace app::autoplay
