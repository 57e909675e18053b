// The game's score server. Only a malformed or abusive upload is refused: any reply but "Done"
// leaves the sender's boards waiting for good, so doubtful values are cleaned or left unapplied
// and the player flagged instead.
#include "vxserver/endpoints.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "vxserver/faults.h"
#include "vxserver/sanitize.h"
#include "vxserver/wire.h"

namespace vxserver {

namespace {

Reply Text(std::string body, int status = 200) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

constexpr int64_t kScoreCap = 100000000;

}  // namespace

Endpoints::Endpoints(const ServerConfig& config, Store& store, Schedule schedule, const Faults* faults)
    : config_(config), store_(store), schedule_(std::move(schedule)), faults_(faults) {}

bool Endpoints::Limits() const { return config_.limits && !(faults_ && faults_->LimitsOff()); }
bool Endpoints::Checks() const { return config_.checks && !(faults_ && faults_->ChecksOff()); }

int64_t Endpoints::Now() const {
  if (config_.clock) return config_.clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int Endpoints::Today() const {
  if (faults_) {
    if (std::optional<int> day = faults_->Today()) return *day;
  }
  if (config_.today) return *config_.today;
  return static_cast<int>(Now() / 86400000);
}

void Endpoints::LogStore(const std::string& what) const { std::fprintf(stderr, "STORE: %s\n", what.c_str()); }

// Old batches and log rows go once an hour, in chunks, by whichever upload first sees the hour.
void Endpoints::PruneHourly(int64_t now) {
  int64_t hour = now / 3600000;
  int64_t seen = prunedHour_.load();
  if (seen == hour || !prunedHour_.compare_exchange_strong(seen, hour)) return;
  try {
    while (store_.Prune(now, 1000) > 0) {
    }
  } catch (const StoreError& e) {
    LogStore(e.what());
  }
}

Reply Endpoints::Upload(const Form& form, const std::string& body, const std::string& address) {
  struct Upload u;
  u.address = address;
  u.rawFields = body;
  u.now = Now();
  auto field = [&](std::string_view key) -> std::string {
    const std::string* v = form.Find(key);
    return v ? *v : std::string();
  };
  u.table = field("table");
  u.idUser = field("idUser");
  std::optional<int64_t> score = ParseDigits(field("score"), 10);
  const std::string* batch = form.Find("batch");
  bool wellFormed = !form.malformed && u.table == wire::kScoreTable && ValidIdUser(u.idUser) && score &&
                    *score <= kScoreCap && (!batch || ValidBatch(*batch));
  if (!wellFormed) {
    // A refused request changes no player; it is logged only when it names one.
    if (!form.malformed && ValidIdUser(u.idUser)) {
      try {
        store_.LogRefused(u, "refused");
      } catch (const StoreError& e) {
        LogStore(e.what());
      }
    }
    return Text("Error");
  }
  if (Limits() && (!uploadsPerId_.Allow(u.idUser, u.now) || !uploadsPerAddress_.Allow(address, u.now))) {
    return Text("Busy");
  }
  PruneHourly(u.now);
  u.score = *score;
  u.batch = batch ? Lower(*batch) : std::string();
  const std::string* name = form.Find("name");
  u.name = SanitiseName(name ? *name : std::string_view());
  u.avatar = SanitiseAvatar(field("avatar"));
  u.country = SanitiseCountry(field("country"));
  int64_t flags = 0;
  auto tally = [&](std::string_view key) -> int64_t {
    const std::string* v = form.Find(key);
    if (!v) return 0;
    std::optional<int64_t> n = ParseDigits(*v, 4);
    if (!n) flags |= kFlagSuspicious;
    return n.value_or(0);
  };
  u.win = tally("win");
  u.lose = tally("lose");
  u.fail = tally("fail");
  try {
    std::optional<PlayerRow> before = store_.Player(u.table, u.idUser);
    int64_t best = u.score;
    if (Checks() && before) {
      int64_t seconds = std::max<int64_t>(0, (u.now - before->lastUploadAt) / 1000);
      if (u.score > before->best && u.score - before->best > 100 * seconds + 1000) {
        best = before->best;
        flags |= kFlagSuspicious;
      }
      int64_t cap = 1 + seconds / 5;
      for (int64_t* t : {&u.win, &u.lose, &u.fail}) {
        if (*t > cap) {
          *t = cap;
          flags |= kFlagSuspicious;
        }
      }
    }
    if (u.fail > u.lose) {
      u.fail = u.lose;
      flags |= kFlagSuspicious;
    }
    store_.ApplyUpload(u, best, flags);
  } catch (const StoreError& e) {
    LogStore(e.what());
    return Text("Busy", 503);
  }
  return Text("Done");
}

Reply Endpoints::List(ListKind kind, const Form& form, const std::string& address) {
  const std::string* table = form.Find("table");
  if (form.malformed || !table || *table != wire::kScoreTable) return Text("null");
  if (Limits() && !readsPerAddress_.Allow(address, Now())) return Text("null");
  const std::string* country = form.Find("country");
  std::string code = SanitiseCountry(country ? *country : std::string_view());
  int limit = ParseLimit(form.Find("limit"));
  std::vector<ListRow> rows;
  try {
    rows = store_.List(kind, *table, code, limit);
  } catch (const StoreError& e) {
    LogStore(e.what());
    return Text("null", 503);
  }
  if (rows.empty()) return Text("null");
  std::string body;
  for (const ListRow& row : rows) {
    body += row.name;
    body += ';';
    body += row.avatar;
    body += ';';
    body += std::to_string(row.figure);
    body += '\n';
  }
  return Text(std::move(body));
}

Reply Endpoints::Daily(bool mission, const Form& form, const std::string& address) {
  const std::string* table = form.Find("table");
  std::string_view wanted = mission ? wire::kMissionTable : wire::kChallengeTable;
  if (form.malformed || !table || *table != wanted) return Text("null");
  if (Limits() && !readsPerAddress_.Allow(address, Now())) return Text("null");
  int day = Today();
  DailyTexts texts = schedule_.For(day);
  try {
    return Text(store_.DailyText(*table, FormatDay(day), mission ? texts.mission : texts.challenge));
  } catch (const StoreError& e) {
    LogStore(e.what());
    return Text("null", 503);
  }
}

Reply Endpoints::Health() {
  try {
    store_.PlayerCount();
  } catch (const StoreError& e) {
    LogStore(e.what());
    return Text("store unavailable\n", 503);
  }
  return Text("ok\n");
}

}  // namespace vxserver
