// What the social network's replies mean to the game, read defensively: they come from the
// network, so a reply of the wrong shape gives nothing rather than a crash, and names and ids are
// outside input (ids go into graph paths and picture addresses only when they look like ids;
// names are shortened and drawn as plain text by whoever shows them).
// Owns nothing; plain functions of the reply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// One entry of a score list.
struct FriendScore {
  std::string name;       // the full name as the network gave it, cut to kMaxNameBytes
  std::string firstName;  // up to the first space
  std::string id;         // "" when the network's id was not one we use
  int32_t score = 0;      // whole and non-negative
};

namespace social_replies {

inline constexpr size_t kMaxEntries = 30;    // what the list request asks for
inline constexpr size_t kMaxNameBytes = 64;  // on a UTF-8 boundary

// {"data": [{"score", "user": {"name", "id"}}]}: at most kMaxEntries entries in reply order; an
// entry without a numeric score or a user is skipped; fractions are dropped, negatives read 0,
// scores past the int range read its top. Not an object, or no "data" list: none.
std::vector<FriendScore> DeserializeScores(const nlohmann::json& reply);

// The number of distinct non-empty ids in the invitation reply's "to" (ids joined by ","): a
// missing, non-text or empty "to" is 0.
int InvitedCount(const nlohmann::json& reply);

// Letters, digits, '-' and '_', 1 to 64 of them: safe in a graph path and an address.
bool IsSocialId(std::string_view id);

// `text` cut to at most `maxBytes`, never inside a UTF-8 character.
std::string CutUtf8(std::string_view text, size_t maxBytes);

}  // namespace social_replies
