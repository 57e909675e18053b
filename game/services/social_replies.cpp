// The social network's replies read defensively (social_replies.h).
#include "game/services/social_replies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace social_replies {

std::string CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  // Back off continuation bytes (10xxxxxx) so the cut lands before a lead byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

bool IsSocialId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

namespace {

bool ReadScore(const nlohmann::json& value, int32_t& score) {
  constexpr double kTop = std::numeric_limits<int32_t>::max();
  double v = 0;
  if (value.is_number_unsigned()) {
    v = static_cast<double>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    v = static_cast<double>(value.get<int64_t>());
  } else if (value.is_number_float()) {
    v = value.get<double>();
    if (!std::isfinite(v)) return false;
  } else {
    return false;
  }
  score = static_cast<int32_t>(std::clamp(std::floor(v), 0.0, kTop));
  return true;
}

std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();  // ids sent as numbers
  return {};
}

}  // namespace

std::vector<FriendScore> DeserializeScores(const nlohmann::json& reply) {
  std::vector<FriendScore> list;
  if (!reply.is_object()) return list;
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_array()) return list;
  for (const nlohmann::json& entry : *data) {
    if (list.size() >= kMaxEntries) break;
    if (!entry.is_object()) continue;
    const auto score = entry.find("score");
    const auto user = entry.find("user");
    FriendScore f;
    if (score == entry.end() || !ReadScore(*score, f.score)) continue;
    if (user == entry.end() || !user->is_object()) continue;
    f.name = CutUtf8(Text(*user, "name"), kMaxNameBytes);
    f.firstName = f.name.substr(0, f.name.find(' '));
    f.id = Text(*user, "id");
    if (!IsSocialId(f.id)) f.id.clear();
    list.push_back(std::move(f));
  }
  return list;
}

int InvitedCount(const nlohmann::json& reply) {
  if (!reply.is_object()) return 0;
  const auto to = reply.find("to");
  if (to == reply.end() || !to->is_string()) return 0;
  const std::string& ids = to->get_ref<const std::string&>();
  std::set<std::string_view> distinct;
  std::string_view rest = ids;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view id = rest.substr(0, comma);
    while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
    while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
    if (!id.empty()) distinct.insert(id);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return static_cast<int>(distinct.size());
}

}  // namespace social_replies
