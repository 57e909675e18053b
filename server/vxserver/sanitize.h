// Checks and clean-ups of the upload's fields. Names, avatars and countries are cleaned and
// accepted (a refusal would block the sender's boards for good); ids, scores, tallies and batches
// that are not well formed are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vxserver {

bool ValidIdUser(std::string_view id);
// UTF-8 cleaned of list separators, control characters and rich-text brackets, trimmed, at most
// 24 code points; empty or "Null" becomes "Player".
std::string SanitiseName(std::string_view raw);
// "Null" unless it is exactly the picture address the game builds.
std::string SanitiseAvatar(std::string_view raw);
// Two letters upper-cased, else "Null".
std::string SanitiseCountry(std::string_view raw);
// Plain decimal of at most `maxDigits` digits; nullopt for a sign, a blank or any other character.
std::optional<int64_t> ParseDigits(std::string_view text, size_t maxDigits);
// "limit" of the lists: 1-30, and 30 when missing or not a number.
int ParseLimit(const std::string* text);
bool ValidBatch(std::string_view batch);
std::string Lower(std::string_view text);

}  // namespace vxserver
