// The field checks of the upload. Invalid UTF-8 is dropped byte by byte so a broken name still
// yields its readable part.
#include "vxserver/sanitize.h"

#include <vector>

#include "vxserver/wire.h"

namespace vxserver {

namespace {

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 for an invalid byte.
size_t Utf8Length(std::string_view s, size_t i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t len = 0;
  uint32_t min = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2, cp = b & 0x1Fu, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, cp = b & 0x0Fu, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, cp = b & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool Dropped(uint32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return true;  // controls, CR, LF, TAB
  if (cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF) return true;
  return cp == ';' || cp == '<' || cp == '>';
}

bool IsBlank(uint32_t cp) { return cp == ' ' || cp == 0xA0 || cp == 0x3000; }

}  // namespace

bool ValidIdUser(std::string_view id) {
  if (id.empty() || id.size() > 128 || id == "Null") return false;
  for (char c : id) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

std::string SanitiseName(std::string_view raw) {
  struct Cp {
    uint32_t cp;
    std::string_view bytes;
  };
  std::vector<Cp> kept;
  for (size_t i = 0; i < raw.size();) {
    uint32_t cp = 0;
    size_t len = Utf8Length(raw, i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    if (!Dropped(cp)) kept.push_back({cp, raw.substr(i, len)});
    i += len;
  }
  size_t first = 0;
  size_t last = kept.size();
  while (first < last && IsBlank(kept[first].cp)) ++first;
  while (last > first && IsBlank(kept[last - 1].cp)) --last;
  if (last - first > 24) last = first + 24;
  while (last > first && IsBlank(kept[last - 1].cp)) --last;
  std::string out;
  for (size_t k = first; k < last; ++k) out.append(kept[k].bytes);
  if (out.empty() || out == "Null") return "Player";
  return out;
}

std::string SanitiseAvatar(std::string_view raw) {
  if (raw.size() > 256) return "Null";
  if (raw.substr(0, wire::kGraphHost.size()) != wire::kGraphHost) return "Null";
  std::string_view rest = raw.substr(wire::kGraphHost.size());
  if (rest.size() <= wire::kAvatarTail.size()) return "Null";
  if (rest.substr(rest.size() - wire::kAvatarTail.size()) != wire::kAvatarTail) return "Null";
  std::string_view id = rest.substr(0, rest.size() - wire::kAvatarTail.size());
  for (char c : id) {
    if (c < '0' || c > '9') return "Null";
  }
  return std::string(raw);
}

std::string SanitiseCountry(std::string_view raw) {
  if (raw.size() != 2) return "Null";
  std::string out;
  for (char c : raw) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return "Null";
    out.push_back(c);
  }
  return out;
}

std::optional<int64_t> ParseDigits(std::string_view text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

int ParseLimit(const std::string* text) {
  if (!text) return 30;
  bool negative = !text->empty() && (*text)[0] == '-';
  std::optional<int64_t> v = ParseDigits(negative ? std::string_view(*text).substr(1) : *text, 18);
  if (!v) {
    // "1000000000000000000000" is a number too, just a big one.
    bool digits = text->size() > (negative ? 1u : 0u);
    for (size_t i = negative ? 1 : 0; i < text->size(); ++i) digits = digits && (*text)[i] >= '0' && (*text)[i] <= '9';
    if (!digits) return 30;
    return negative ? 1 : 30;
  }
  if (negative) return 1;
  if (*v < 1) return 1;
  return *v > 30 ? 30 : static_cast<int>(*v);
}

bool ValidBatch(std::string_view batch) {
  if (batch.size() != 32) return false;
  for (char c : batch) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace vxserver
