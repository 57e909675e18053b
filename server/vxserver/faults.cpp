// The faults file: its directives and checks, the live set the requests draw on, and the watcher
// that swaps in a changed file. Each request takes, per effect (delay, ending, body, list shape,
// record shape, geocoding answer), the first directive in file order that covers its endpoint
// and has requests left, so "times N" directives queue up one after another.
#include "vxserver/faults.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vxserver/sanitize.h"
#include "vxserver/schedule.h"

namespace vxserver {

namespace {

struct Named {
  const char* name;
  int value;
};

// clang-format off
const Named kEndpoints[] = {
    {"upload", static_cast<int>(Endpoint::kUpload)}, {"world", static_cast<int>(Endpoint::kWorld)},
    {"country", static_cast<int>(Endpoint::kCountry)}, {"race", static_cast<int>(Endpoint::kRace)},
    {"mission", static_cast<int>(Endpoint::kMission)}, {"challenge", static_cast<int>(Endpoint::kChallenge)},
    {"geocode", static_cast<int>(Endpoint::kGeocode)}, {"links", static_cast<int>(Endpoint::kLinks)},
};
const Named kBodies[] = {
    {"done-blank", static_cast<int>(BodyKind::kDoneBlank)}, {"done-lf", static_cast<int>(BodyKind::kDoneLf)},
    {"done-lower", static_cast<int>(BodyKind::kDoneLower)}, {"empty", static_cast<int>(BodyKind::kEmpty)},
    {"null", static_cast<int>(BodyKind::kNullLower)}, {"NULL", static_cast<int>(BodyKind::kNullUpper)},
};
const Named kLists[] = {
    {"crlf", static_cast<int>(ListShape::kCrlf)}, {"no-final-lf", static_cast<int>(ListShape::kNoFinalLf)},
    {"extra-lf", static_cast<int>(ListShape::kExtraLf)}, {"blank-line", static_cast<int>(ListShape::kBlankLine)},
    {"two-fields", static_cast<int>(ListShape::kTwoFields)}, {"non-integer", static_cast<int>(ListShape::kNonInteger)},
};
const Named kRecords[] = {
    {"trailing-lf", static_cast<int>(RecordShape::kTrailingLf)}, {"short", static_cast<int>(RecordShape::kShort)},
    {"long", static_cast<int>(RecordShape::kLong)}, {"space", static_cast<int>(RecordShape::kSpace)},
};
const Named kGeocodes[] = {
    {"zero-results", static_cast<int>(GeocodeFault::kZeroResults)}, {"denied", static_cast<int>(GeocodeFault::kDenied)},
    {"country-fifth", static_cast<int>(GeocodeFault::kCountryFifth)},
    {"no-short-name", static_cast<int>(GeocodeFault::kNoShortName)}, {"malformed", static_cast<int>(GeocodeFault::kMalformed)},
};
// clang-format on

template <size_t N>
std::optional<int> Find(const Named (&table)[N], std::string_view word) {
  for (const Named& n : table) {
    if (word == n.name) return n.value;
  }
  return std::nullopt;
}

template <size_t N>
std::string Choices(const Named (&table)[N]) {
  std::string s;
  for (const Named& n : table) s += std::string(s.empty() ? "" : ", ") + n.name;
  return s;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool IsListEndpoint(Endpoint e) { return e == Endpoint::kWorld || e == Endpoint::kCountry || e == Endpoint::kRace; }
bool IsRecordEndpoint(Endpoint e) { return e == Endpoint::kMission || e == Endpoint::kChallenge; }

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

bool FaultRule::Covers(Endpoint e) const {
  if (!all) return e == endpoint;
  switch (action) {
    case FaultAction::kList: return IsListEndpoint(e);
    case FaultAction::kRecord: return IsRecordEndpoint(e);
    case FaultAction::kGeocode:
    case FaultAction::kCountry: return e == Endpoint::kGeocode;
    default: return true;
  }
}

FaultSet FaultSet::Parse(std::string_view file, std::string_view text, std::vector<std::string>& errors) {
  FaultSet set;
  std::filesystem::path folder = std::filesystem::path(std::string(file)).parent_path();
  auto resolve = [&](std::string_view name) {
    std::filesystem::path p{std::string(name)};
    return (p.is_absolute() || folder.empty() ? p : folder / p).string();
  };
  int lineNo = 0;
  size_t pos = 0;
  bool seenToday = false, seenPlayers = false, seenLoad = false, seenDump = false;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      errors.push_back(std::string(file) + ":" + std::to_string(lineNo) + ": " + why);
    };
    auto once = [&](bool& seen) {
      if (seen) fail("\"" + std::string(w[0]) + "\" given twice");
      seen = true;
    };
    // The switches that are not about one endpoint.
    if (w[0] == "today") {
      once(seenToday);
      std::optional<int> day = w.size() == 2 ? ParseDay(w[1]) : std::nullopt;
      if (!day) {
        fail("today wants a date YYYY-MM-DD");
      } else {
        set.today = day;
      }
      continue;
    }
    if (w[0] == "checks" || w[0] == "limits") {
      if (w.size() != 2 || w[1] != "off") {
        fail(std::string(w[0]) + " takes only \"off\"");
      } else {
        (w[0] == "checks" ? set.checksOff : set.limitsOff) = true;
      }
      continue;
    }
    if (w[0] == "players") {
      once(seenPlayers);
      std::optional<int64_t> n = w.size() == 2 ? ParseDigits(w[1], 7) : std::nullopt;
      if (!n || *n > 1000000) {
        fail("players wants a count from 0 to 1000000");
      } else {
        set.players = *n;
      }
      continue;
    }
    if (w[0] == "load" || w[0] == "dump") {
      once(w[0] == "load" ? seenLoad : seenDump);
      if (w.size() != 2) {
        fail(std::string(w[0]) + " wants one file name");
      } else {
        (w[0] == "load" ? set.loadFile : set.dumpFile) = resolve(w[1]);
      }
      continue;
    }
    FaultRule rule;
    if (w[0] == "all") {
      rule.all = true;
    } else if (std::optional<int> e = Find(kEndpoints, w[0])) {
      rule.endpoint = static_cast<Endpoint>(*e);
    } else {
      fail("unknown directive or endpoint \"" + std::string(w[0]) + "\"");
      continue;
    }
    // "times N" may end any endpoint's directive.
    if (w.size() >= 4 && w[w.size() - 2] == "times") {
      std::optional<int64_t> n = ParseDigits(w.back(), 9);
      if (!n || *n < 1) {
        fail("times wants a count of at least 1");
        continue;
      }
      rule.times = *n;
      w.resize(w.size() - 2);
    }
    if (w.size() < 2) {
      fail("\"" + std::string(w[0]) + "\" needs a directive");
      continue;
    }
    std::string_view verb = w[1];
    size_t want = 3;  // words the verb takes, with the endpoint
    bool geocodeOnly = false;
    std::string bad;
    if (verb == "delay") {
      rule.action = FaultAction::kDelay;
      std::optional<int64_t> ms = w.size() == 3 ? ParseDigits(w[2], 7) : std::nullopt;
      if (!ms || *ms > 600000) bad = "delay wants milliseconds from 0 to 600000";
      rule.value = static_cast<int>(ms.value_or(0));
    } else if (verb == "hang" || verb == "close") {
      rule.action = verb == "hang" ? FaultAction::kHang : FaultAction::kClose;
      want = 2;
    } else if (verb == "status") {
      rule.action = FaultAction::kStatus;
      rule.value = 500;
      if (w.size() == 3 && w[2] != "500") bad = "status takes only 500";
    } else if (verb == "body" || verb == "list" || verb == "record") {
      std::optional<int> kind;
      if (verb == "body") {
        rule.action = FaultAction::kBody;
        if (w.size() == 3) kind = Find(kBodies, w[2]);
        if (!kind) bad = "body wants one of " + Choices(kBodies);
      } else if (verb == "list") {
        rule.action = FaultAction::kList;
        if (w.size() == 3) kind = Find(kLists, w[2]);
        if (!kind) bad = "list wants one of " + Choices(kLists);
        if (!rule.all && !IsListEndpoint(rule.endpoint)) bad = "list shapes apply to world, country and race only";
      } else {
        rule.action = FaultAction::kRecord;
        if (w.size() == 3) kind = Find(kRecords, w[2]);
        if (!kind) bad = "record wants one of " + Choices(kRecords);
        if (!rule.all && !IsRecordEndpoint(rule.endpoint)) bad = "record shapes apply to mission and challenge only";
      }
      rule.value = kind.value_or(0);
    } else if (verb == "country") {
      rule.action = FaultAction::kCountry;
      geocodeOnly = true;
      if (w.size() != 3 || SanitiseCountry(w[2]) == "Null") {
        bad = "country wants a two-letter code";
      } else {
        rule.country = SanitiseCountry(w[2]);
      }
    } else if (std::optional<int> g = Find(kGeocodes, verb)) {
      rule.action = FaultAction::kGeocode;
      rule.value = *g;
      geocodeOnly = true;
      want = 2;
    } else {
      bad = "unknown directive \"" + std::string(verb) + "\"";
    }
    if (bad.empty() && geocodeOnly && (rule.all || rule.endpoint != Endpoint::kGeocode)) {
      bad = std::string(verb) + " applies to geocode only";
    }
    if (bad.empty() && w.size() != want) bad = std::string(verb) + ": wrong number of words";
    if (!bad.empty()) {
      fail(bad);
      continue;
    }
    set.rules.push_back(std::move(rule));
  }
  return set;
}

Faults::~Faults() { Stop(); }

bool Faults::Load(const std::string& path, std::vector<std::string>& errors) {
  path_ = path;
  std::string text;
  if (!ReadText(path, text)) {
    errors.push_back(path + ":0: cannot read the file");
    return false;
  }
  size_t before = errors.size();
  FaultSet set = FaultSet::Parse(path, text, errors);
  if (errors.size() != before) return false;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    stamp_ = {static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
              static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_ino)};
  }
  text_ = std::move(text);
  atStart_ = set;
  Install(std::move(set));
  return true;
}

void Faults::Install(FaultSet set) {
  auto live = std::make_shared<Live>();
  live->left = std::make_unique<std::atomic<int64_t>[]>(set.rules.size());
  for (size_t i = 0; i < set.rules.size(); ++i) live->left[i].store(set.rules[i].times);
  today_.store(set.today.value_or(-1));
  checksOff_.store(set.checksOff);
  limitsOff_.store(set.limitsOff);
  live->set = std::move(set);
  std::lock_guard lock(liveLock_);
  live_ = std::move(live);
}

bool Faults::Reread() {
  struct stat st {};
  FileStamp now;
  if (stat(path_.c_str(), &st) == 0) {
    now = {static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, static_cast<int64_t>(st.st_size),
           static_cast<int64_t>(st.st_ino)};
  }
  // A file rewritten within one tick of the file system's clock keeps its stamp, so a recent
  // stamp is no proof that nothing changed: the text is compared as well.
  int64_t wallNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  bool recent = now.mtimeNs >= 0 && wallNs - now.mtimeNs < 2'000'000'000;
  if (now == stamp_ && !recent) return false;
  stamp_ = now;
  std::string text;
  if (!ReadText(path_, text)) {
    std::fprintf(stderr, "FAULTS: cannot read %s; the previous faults stay in force\n", path_.c_str());
    return false;
  }
  if (text == text_) return false;
  std::vector<std::string> errors;
  FaultSet set = FaultSet::Parse(path_, text, errors);
  text_ = text;
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "FAULTS: %s has errors; the previous faults stay in force\n", path_.c_str());
    return false;
  }
  Install(std::move(set));
  std::fprintf(stderr, "FAULTS: %s re-read\n", path_.c_str());
  return true;
}

void Faults::Watch() {
  watcher_ = std::thread([this] {
    std::unique_lock lock(wakeLock_);
    while (!stopping_) {
      wake_.wait_for(lock, std::chrono::milliseconds(200));
      if (stopping_) break;
      lock.unlock();
      Reread();
      lock.lock();
    }
  });
}

void Faults::Stop() {
  {
    std::lock_guard lock(wakeLock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void Faults::Sleep(int ms) {
  std::unique_lock lock(wakeLock_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

std::optional<int> Faults::Today() const {
  int day = today_.load(std::memory_order_relaxed);
  if (day < 0) return std::nullopt;
  return day;
}

std::string Faults::DumpFile() const {
  std::lock_guard lock(liveLock_);
  return live_ ? live_->set.dumpFile : std::string();
}

FaultPlan Faults::Take(Endpoint e) {
  std::shared_ptr<Live> live;
  {
    std::lock_guard lock(liveLock_);
    live = live_;
  }
  FaultPlan plan;
  if (!live) return plan;
  const std::vector<FaultRule>& rules = live->set.rules;
  // The first directive in file order with requests left that `pick` accepts; uses one up.
  auto take = [&](auto pick) -> const FaultRule* {
    for (size_t i = 0; i < rules.size(); ++i) {
      if (!rules[i].Covers(e) || !pick(rules[i].action)) continue;
      std::atomic<int64_t>& left = live->left[i];
      int64_t n = left.load();
      while (n != 0) {
        if (n < 0 || left.compare_exchange_weak(n, n - 1)) return &rules[i];
      }
    }
    return nullptr;
  };
  if (const FaultRule* r = take([](FaultAction a) { return a == FaultAction::kDelay; })) plan.delayMs = r->value;
  if (const FaultRule* r = take([](FaultAction a) {
        return a == FaultAction::kHang || a == FaultAction::kClose || a == FaultAction::kStatus;
      })) {
    plan.end = r->action == FaultAction::kHang    ? FaultPlan::End::kHang
               : r->action == FaultAction::kClose ? FaultPlan::End::kClose
                                                  : FaultPlan::End::kStatus;
    plan.status = r->value;
    return plan;  // no reply of the endpoint's to reshape
  }
  if (const FaultRule* r = take([](FaultAction a) { return a == FaultAction::kBody; })) {
    plan.body = static_cast<BodyKind>(r->value);
  }
  if (const FaultRule* r = take([](FaultAction a) { return a == FaultAction::kList; })) {
    plan.list = static_cast<ListShape>(r->value);
  }
  if (const FaultRule* r = take([](FaultAction a) { return a == FaultAction::kRecord; })) {
    plan.record = static_cast<RecordShape>(r->value);
  }
  if (const FaultRule* r = take([](FaultAction a) { return a == FaultAction::kGeocode; })) {
    plan.geocode.fault = static_cast<GeocodeFault>(r->value);
  }
  if (const FaultRule* r = take([](FaultAction a) { return a == FaultAction::kCountry; })) {
    plan.geocode.country = r->country;
  }
  return plan;
}

}  // namespace vxserver
