// Text work behind web requests, kept apart so it can be checked case by case: the form body
// encoding, the UTF-8 repair behind WebRequest::Text and the host-and-path shown in log lines.
// Pure functions; no state, no ownership.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net_detail {

// application/x-www-form-urlencoded, fields in the given order: letters, digits and "*-._" stay,
// a space becomes "+", every other byte of the UTF-8 text becomes %XX (upper-case hex).
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
void AppendFormEscaped(std::string_view text, std::string& out);

// The bytes as UTF-8; each maximal invalid subsequence becomes one U+FFFD (as browsers decode).
std::string RepairUtf8(const uint8_t* bytes, size_t size);

// "host[:port]/path" of a URL for log lines: no scheme, no user or password, no query, no
// fragment, so a token in the address never reaches the log.
std::string HostAndPath(std::string_view url);

}  // namespace engine::net_detail
