// The soak run's verdict: given the run lines an autoplayed session printed, each with the
// process's resident memory read when the line arrived, and how the process ended, the list of
// reasons it fails (empty: it passed) and a table of the samples to read a failure by.
// The rules:
// - a crash: a non-zero exit, a signal, or no summary line;
// - memory: any sample more than 5 % above the one taken at the first run line whose `time` is
//   at least 300 s (the first 5 minutes fill the pools, the caches and the allocator's arenas;
//   after that a session should stay flat);
// - objects: the count rising between the session's halves. Objects come from pools, so most
//   runs end with the same count; a run that ends in a busy moment has a few more, and some
//   objects are made once, the first time a screen or an effect is needed, which can be after the
//   first 5 minutes (a one-off rise of a few that then holds for the rest of the hour: seen in a
//   real session, as was a single run 24 above the rest). A leak neither drops back nor holds: it
//   keeps rising. So it fails when the second half's runs end both typically (the median) and at
//   their highest above the first half's; runs after the first 5 minutes above the first 5
//   minutes' highest are counted in a note, to read a one-off rise by.
// The run in progress at exit (`end unfinished`) is a memory sample but not an object count: it
// is counted mid-run, not at an end like the others.
// Plain values and functions; nothing is kept between calls.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/autoplay_lines.h"

namespace vxtest {

struct SoakSample {
  AutoplayRun run;
  int64_t rssKb = -1;  // VmRSS when the line arrived; -1 when it could not be read
};

struct SoakEnd {
  bool exited = false;  // ended on its own (not by a signal)
  int exitCode = -1;
  int signal = 0;
  std::optional<AutoplaySummary> summary;
};

struct SoakLimits {
  double settleSeconds = 300;  // memory and objects are compared against what was reached by then
  double memoryGrowth = 0.05;  // at most this much above the settled figure
};

struct SoakVerdict {
  std::vector<std::string> failures;
  std::vector<std::string> notes;
  int64_t settledRssKb = -1;          // the memory figure later samples are held to
  int64_t peakRssKb = -1;             // the highest sample
  int64_t earlyObjectsMax = -1;       // the highest count of the first 5 minutes
  int64_t firstHalfObjectsMax = -1;   // ... of the session's first half
  int64_t secondHalfObjectsMax = -1;  // ... of its second half
  int64_t firstHalfObjectsMedian = -1;
  int64_t secondHalfObjectsMedian = -1;
  bool Passed() const { return failures.empty(); }
};

namespace soak_detail {
[[gnu::format(printf, 1, 2)]] inline std::string Format(const char* fmt, ...) {
  char buf[320];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}
inline double Mb(int64_t kb) { return static_cast<double>(kb) / 1024.0; }
// The middle value (the upper one of an even count); -1 for none.
inline int64_t Median(std::vector<int64_t> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace soak_detail

inline SoakVerdict JudgeSoak(const std::vector<SoakSample>& samples, const SoakEnd& end,
                             const SoakLimits& limits = {}) {
  using soak_detail::Format;
  using soak_detail::Mb;
  SoakVerdict v;
  if (!end.exited)
    v.failures.push_back(Format("the game was killed by signal %d", end.signal));
  else if (end.exitCode != 0)
    v.failures.push_back(Format("the game exited with code %d", end.exitCode));
  if (!end.summary) v.failures.push_back("no summary line");
  if (samples.empty()) {
    v.failures.push_back("no run line at all");
    return v;
  }

  // Memory.
  size_t settled = samples.size();
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].rssKb > 0) v.peakRssKb = std::max(v.peakRssKb, samples[i].rssKb);
    if (settled == samples.size() && samples[i].run.time >= limits.settleSeconds && samples[i].rssKb > 0) settled = i;
  }
  if (settled == samples.size()) {
    v.failures.push_back(Format("no run line with its memory read at or after %.0f s: nothing to hold the memory to",
                                limits.settleSeconds));
  } else if (settled + 1 == samples.size()) {
    v.settledRssKb = samples[settled].rssKb;
    v.failures.push_back("no run line after the one the memory is held to: its growth cannot be told");
  } else {
    v.settledRssKb = samples[settled].rssKb;
    const double limit = static_cast<double>(v.settledRssKb) * (1.0 + limits.memoryGrowth);
    size_t worst = settled;
    for (size_t i = settled + 1; i < samples.size(); ++i)
      if (samples[i].rssKb > samples[worst].rssKb) worst = i;
    if (static_cast<double>(samples[worst].rssKb) > limit)
      v.failures.push_back(
          Format("resident memory grew from %.1f MiB (run %lld, %.1f s) to %.1f MiB (run %lld, %.1f s), "
                 "more than %.0f %%",
                 Mb(v.settledRssKb), static_cast<long long>(samples[settled].run.run), samples[settled].run.time,
                 Mb(samples[worst].rssKb), static_cast<long long>(samples[worst].run.run), samples[worst].run.time,
                 limits.memoryGrowth * 100));
  }

  // Objects, over the runs that ended.
  std::vector<const SoakSample*> ended;
  for (const SoakSample& s : samples)
    if (s.run.end != "unfinished") ended.push_back(&s);
  if (ended.empty()) {
    v.failures.push_back("no run ended: nothing to count objects at");
    return v;
  }
  const double half = samples.back().run.time / 2;
  std::vector<int64_t> firstHalf, secondHalf;
  for (const SoakSample* s : ended) {
    if (s->run.time <= limits.settleSeconds) v.earlyObjectsMax = std::max(v.earlyObjectsMax, s->run.objects);
    (s->run.time <= half ? firstHalf : secondHalf).push_back(s->run.objects);
  }
  for (int64_t n : firstHalf) v.firstHalfObjectsMax = std::max(v.firstHalfObjectsMax, n);
  for (int64_t n : secondHalf) v.secondHalfObjectsMax = std::max(v.secondHalfObjectsMax, n);
  v.firstHalfObjectsMedian = soak_detail::Median(firstHalf);
  v.secondHalfObjectsMedian = soak_detail::Median(secondHalf);
  if (v.earlyObjectsMax < 0) v.earlyObjectsMax = ended.front()->run.objects;  // the first run outlasted the window
  const SoakSample* firstAbove = nullptr;
  int above = 0;
  for (const SoakSample* s : ended) {
    if (s->run.time <= limits.settleSeconds || s->run.objects <= v.earlyObjectsMax) continue;
    if (!firstAbove) firstAbove = s;
    ++above;
  }
  if (firstAbove)
    v.notes.push_back(
        Format("%d runs after the first 5 minutes ended above their highest object count (%lld); the "
               "first, run %lld (%.1f s), with %lld",
               above, static_cast<long long>(v.earlyObjectsMax), static_cast<long long>(firstAbove->run.run),
               firstAbove->run.time, static_cast<long long>(firstAbove->run.objects)));
  if (!firstHalf.empty() && !secondHalf.empty() && v.secondHalfObjectsMedian > v.firstHalfObjectsMedian &&
      v.secondHalfObjectsMax > v.firstHalfObjectsMax)
    v.failures.push_back(
        Format("the object count rose: the runs after %.1f s ended with %lld objects typically and "
               "%lld at most, the runs before with %lld and %lld",
               half, static_cast<long long>(v.secondHalfObjectsMedian), static_cast<long long>(v.secondHalfObjectsMax),
               static_cast<long long>(v.firstHalfObjectsMedian), static_cast<long long>(v.firstHalfObjectsMax)));
  return v;
}

// One line per sample, for the test's output.
inline std::string SoakTable(const std::vector<SoakSample>& samples, const SoakVerdict& v) {
  using soak_detail::Format;
  using soak_detail::Mb;
  std::string out = "  run  end          duration    time   score  coins  revives  objects   VmRSS MiB  vs settled\n";
  for (const SoakSample& s : samples) {
    std::string growth = "";
    if (v.settledRssKb > 0 && s.rssKb > 0)
      growth = Format("%+.1f %%", (static_cast<double>(s.rssKb) / static_cast<double>(v.settledRssKb) - 1.0) * 100);
    out += Format("%5lld  %-11s %7.1fs %7.1fs %7lld %6lld %8lld %8lld %10.1f  %s\n", static_cast<long long>(s.run.run),
                  s.run.end.c_str(), s.run.duration, s.run.time, static_cast<long long>(s.run.score),
                  static_cast<long long>(s.run.coins), static_cast<long long>(s.run.revives),
                  static_cast<long long>(s.run.objects), s.rssKb > 0 ? Mb(s.rssKb) : -1.0, growth.c_str());
  }
  return out;
}

}  // namespace vxtest
