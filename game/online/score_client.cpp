// The upload's form and batch, and the list replies.
#include "game/online/score_client.h"

#include <charconv>
#include <cstdio>
#include <random>

#include "engine/core/math.h"
#include "engine/device/device.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/get_country_player.h"

namespace {

// 128 bits from the system's source, never from the game's seeded generator: a batch id must
// differ between devices and launches, and taking one must not change the track's chances.
std::string NewBatchId() {
  std::random_device source;
  std::string id;
  id.reserve(32);
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
    id += part;
  }
  return id;
}

}  // namespace

bool ScoreClient::HasServer() { return !Modules::scoreServerHost.empty(); }

std::string ScoreClient::Url(const std::string& path) { return Modules::scoreServerHost + path; }

std::string ScoreClient::SavedCountry() {
  std::string code = SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
  return code.empty() ? "Null" : code;
}

ScoreClient::Upload ScoreClient::MakeUpload() {
  if (!outstanding && (Modules::winNow != 0 || Modules::loseNow != 0 || Modules::failNow != 0)) {
    outstanding = Batch{NewBatchId(), Modules::winNow, Modules::loseNow, Modules::failNow};
    Modules::winNow = Modules::loseNow = Modules::failNow = 0;
  }
  const Batch none;
  const Batch& sent = outstanding ? *outstanding : none;
  Upload u;
  u.fields = {
      {"table", kTable},
      {"idUser", engine::Device::DeviceId()},
      {"name", Modules::fbName},
      {"avatar", Modules::fbLinkAvatar.empty() ? std::string("Null") : Modules::fbLinkAvatar},
      {"score", std::to_string(static_cast<int64_t>(engine::RoundHalfEven(Modules::totalScore)))},
      {"country", SavedCountry()},
      {"win", std::to_string(sent.win)},
      {"lose", std::to_string(sent.lose)},
      {"fail", std::to_string(sent.fail)},
  };
  if (outstanding) {
    u.fields.emplace_back("batch", outstanding->id);
    u.batch = outstanding->id;
  }
  return u;
}

bool ScoreClient::TakeReply(const engine::WebRequest& request, const std::string& batch) {
  if (!request.Error().empty() || request.Text() != "Done") return false;
  if (!batch.empty() && outstanding && outstanding->id == batch) outstanding.reset();
  return true;
}

std::vector<ScoreClient::ListLine> ScoreClient::ParseList(std::string_view body) {
  std::vector<ListLine> rows;
  if (body.empty() || body == "null") return rows;
  if (body.size() > kMaxListBytes) {
    // A line cut in two would be read as a short or wrong row: keep only whole lines.
    const size_t lastEnd = body.rfind('\n', kMaxListBytes);
    body = lastEnd == std::string_view::npos ? std::string_view() : body.substr(0, lastEnd);
  }
  int index = 0;
  size_t start = 0;
  while (start < body.size() && rows.size() < kMaxRows) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    ++index;
    start = end + 1;
    if (line.empty()) continue;
    std::string_view fields[3];
    int found = 0;
    size_t at = 0;
    while (found < 3) {
      const size_t semi = line.find(';', at);
      std::string_view field = line.substr(at, semi == std::string_view::npos ? semi : semi - at);
      if (field.ends_with('\r')) field.remove_suffix(1);
      fields[found++] = field;
      at = semi == std::string_view::npos ? semi : semi + 1;
      if (at == std::string_view::npos) break;
    }
    // Fewer than three fields, or a fourth after them.
    if (found < 3 || at != std::string_view::npos) continue;
    const std::optional<int64_t> score = ParseFigure(fields[2]);
    if (!score) continue;
    rows.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), *score, index});
  }
  return rows;
}

std::optional<int64_t> ScoreClient::ParseFigure(std::string_view figure) {
  if (figure.empty() || figure.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : figure) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}
