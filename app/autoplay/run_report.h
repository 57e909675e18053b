// RunReport: the autoplay bot's account of its runs on stdout, one line a run and a summary at
// exit, in the shape the soak test and the benchmarks read:
//   AUTOPLAY: run 3 score 1234 coins 56 duration 71.2s end crash-front revives 1 objects 5321 time 412.5s
//   AUTOPLAY: summary runs 8 time 600.0s mean-duration 72.4s longest 130.2s best-score 5400 coins 900
// Owns the running totals (plain numbers: adding a run never allocates) and nothing else; the
// bot decides what a run was. Lifetime: the bot's member, for the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace app::autoplay {

// How a run ended, one word each in the line.
enum class RunEnd : uint8_t { crashFront, crashBack, crashSide, caught, leftWorld, unfinished };
const char* RunEndName(RunEnd end);

struct RunLine {
  int run = 0;  // 1 for the process's first
  int64_t score = 0;
  int64_t coins = 0;    // taken in this run
  double duration = 0;  // game seconds in play, pauses left out
  RunEnd end = RunEnd::unfinished;
  int revives = 0;
  size_t objects = 0;  // live engine objects when it ended
  double time = 0;     // unscaled process seconds when it ended
};

struct RunSummary {
  int runs = 0;
  double time = 0;
  double meanDuration = 0;
  double longest = 0;
  int64_t bestScore = 0;
  int64_t coins = 0;
};

// The line without its newline, cut to `size`; the length it wanted, as snprintf.
int FormatRunLine(const RunLine& line, char* out, size_t size);
int FormatSummary(const RunSummary& summary, char* out, size_t size);

class RunReport {
 public:
  explicit RunReport(std::FILE* out = stdout) : out_(out) {}
  // Prints the line (flushed, so a killed process still leaves it) and counts it.
  void Add(const RunLine& line);
  // The runs so far; `time` is the process time to report.
  RunSummary Summary(double time) const;
  void PrintSummary(double time);
  int Runs() const { return runs_; }

 private:
  void Print(const char* text);
  std::FILE* out_;
  int runs_ = 0;
  double totalDuration_ = 0, longest_ = 0;
  int64_t bestScore_ = 0, coins_ = 0;
};

}  // namespace app::autoplay
