// The URL-encoded form bodies the game posts: decoding, with a repeated field or a broken escape
// making the whole body malformed (the server never guesses which copy was meant).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vxserver {

struct Form {
  std::map<std::string, std::string, std::less<>> fields;
  bool malformed = false;    // a field given twice
  bool badEncoding = false;  // not URL-encoded: a broken escape
  size_t count = 0;          // fields seen, repeated ones included

  const std::string* Find(std::string_view key) const;
};

std::optional<std::string> UrlDecode(std::string_view text);
Form ParseForm(std::string_view body);

}  // namespace vxserver
