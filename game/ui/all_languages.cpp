// The localisation table's build: the language list, the key list derived from the entry
// declarations, the parser of the translators' `key = text` files and the assembly of the
// entries from the files embedded at build time (content/lang, generated into vx_lang_data).
#include "game/ui/all_languages.h"

#include <map>
#include <utility>

#include "game/core/modules.h"

// Defined by the file content/CMakeLists.txt generates from content/lang/*.txt. Plain functions
// rather than a shared struct so game/ needs no header from content/.
namespace vx::lang_data {
size_t FileCount();
std::string_view FilePath(size_t index);
std::string_view FileText(size_t index);
}  // namespace vx::lang_data

const std::vector<bool> AllLanguages::listSupport(kLanguageCount, true);

// This list, listLangShort and listLangFile run in parallel: one index is one language in all
// three and in the slots of each entry. Index 6, for example, is عربى, SA and ar. Inserting or
// reordering a language has to be done at the same position in each. English must stay at index 0,
// because BuildFrom takes languages[0] as the reference for its colour tag check.
const std::vector<std::string> AllLanguages::listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español",    "Português",
    "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt",
};

const std::vector<std::string> AllLanguages::listLangShort = {
    "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN",
};

const std::vector<std::string> AllLanguages::listLangFile = {
    "en", "ru", "fr", "de", "es", "pt", "ar", "ja", "ko", "zh", "vi",
};

// constinit: the vectors exist (empty) before any dynamic initialiser runs, so filling them
// from this file's initialiser cannot race another file's static initialisation.
#define VX_DEFINE_TEXT(name) constinit std::vector<std::string> AllLanguages::name{};
VX_LANGUAGE_TEXTS(VX_DEFINE_TEXT)
#undef VX_DEFINE_TEXT
#define VX_DEFINE_LIST(name, count) constinit std::vector<std::vector<std::string>> AllLanguages::name{};
VX_LANGUAGE_LISTS(VX_DEFINE_LIST)
#undef VX_DEFINE_LIST

namespace {

// The bonus Modules::ResetToDefaults sets; the static-initialisation build cannot read Modules,
// whose defaults are assigned later, so it uses this and Build() at start-up the live value.
constexpr int kDefaultCoinBonusInvite = 300;

// Where each key's texts go: a single entry, or one item of a list entry.
struct KeyTarget {
  // Exactly one of the two pointers is set, and `item` counts only with `list`. The target keeps
  // the outer vector and an index, not a pointer to the inner vector, because BuildFrom clears and
  // regrows the outer one, which would leave such a pointer dangling.
  std::vector<std::string>* text = nullptr;
  std::vector<std::vector<std::string>>* list = nullptr;
  size_t item = 0;
};

// keys[k] and targets[k] belong together, and `index` maps a key back to k. The transparent
// std::less<> lets the parser look up a string_view without building a string.
struct KeyTable {
  std::vector<std::string> keys;
  std::vector<KeyTarget> targets;
  std::map<std::string, size_t, std::less<>> index;
};

// Built on the first call and then kept, so it is ready even when that call comes during static
// initialisation. It takes only the addresses of the entries, never their contents.
const KeyTable& Table() {
  static const KeyTable table = [] {
    KeyTable t;
#define VX_KEY_TEXT(name)     \
  t.keys.emplace_back(#name); \
  t.targets.push_back({&AllLanguages::name, nullptr, 0});
    // A text entry gives one key, its own name. A list entry gives one key per item: a count of 3
    // yields name.0, name.1 and name.2.
    VX_LANGUAGE_TEXTS(VX_KEY_TEXT)
#undef VX_KEY_TEXT
#define VX_KEY_LIST(name, count)                                    \
  for (size_t i = 0; i < (count); ++i) {                            \
    t.keys.push_back(std::string(#name) + "." + std::to_string(i)); \
    t.targets.push_back({nullptr, &AllLanguages::name, i});         \
  }
    VX_LANGUAGE_LISTS(VX_KEY_LIST)
#undef VX_KEY_LIST
    for (size_t i = 0; i < t.keys.size(); ++i) t.index.emplace(t.keys[i], i);
    return t;
  }();
  return table;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return matters only at the end: lines are cut at '\n', so a file with Windows
  // line ends leaves '\r' as the last character.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Turns the written form of a text into the stored one; an empty result with a non-empty
// problem means the text was refused.
std::string Unescape(std::string_view raw, int coinBonusInvite, std::string& problem) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\\') {
      // A backslash at the very end has no next character; the '\0' then falls through to the
      // unknown escape error.
      const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
      if (next == 'n') {
        out += '\n';
      } else if (next == '\\') {
        out += '\\';
      } else {
        problem = "unknown escape '\\" + std::string(next ? 1 : 0, next) + "' (use \\n or \\\\)";
        return {};
      }
      // Steps over the escaped character so it is not read again. Of the three characters \\n, the
      // first two give one backslash and the n stays a plain letter.
      ++i;
    } else if (c == '{') {
      const size_t close = raw.find('}', i);
      if (close == std::string_view::npos) {
        problem = "'{' without a closing '}'";
        return {};
      }
      // For "{gameName}" at i = 0, close is 9 and the name is the 8 characters from position 1.
      const std::string_view name = raw.substr(i + 1, close - i - 1);
      if (name == "gameName") {
        out += AllLanguages::gameName;
      } else if (name == "coinBonusInvite") {
        out += std::to_string(coinBonusInvite);
      } else {
        problem = "unknown placeholder {" + std::string(name) + "}";
        return {};
      }
      // Moves to the closing brace, which the loop's own increment then passes. The inserted text
      // goes straight to `out` and is never scanned for escapes or placeholders.
      i = close;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out.empty() ? "none" : out;
}

}  // namespace

std::vector<AllLanguages::LanguageSource> AllLanguages::EmbeddedFiles() {
  std::vector<LanguageSource> files;
  for (size_t f = 0; f < vx::lang_data::FileCount(); ++f) {
    files.push_back({std::string(vx::lang_data::FilePath(f)), vx::lang_data::FileText(f)});
  }
  return files;
}

std::vector<std::string> AllLanguages::BuildFrom(const std::vector<LanguageSource>& files, int coinBonusInvite) {
  const KeyTable& table = Table();
  std::vector<std::string> errors;
  std::vector<AllLanguages::ParsedLanguage> languages(AllLanguages::kLanguageCount);
  std::vector<bool> found(AllLanguages::kLanguageCount, false);

  for (const LanguageSource& file : files) {
    const std::string& name = file.name;
    const std::string path = "content/lang/" + name;
    size_t lang = AllLanguages::kLanguageCount;
    for (size_t l = 0; l < AllLanguages::kLanguageCount; ++l) {
      if (name == AllLanguages::listLangFile[l] + ".txt") lang = l;
    }
    if (lang == AllLanguages::kLanguageCount) {
      errors.push_back(path + ": not a language of the table (add it to listLangFile)");
      continue;
    }
    if (found[lang]) {
      errors.push_back(path + ": given twice");
      continue;
    }
    found[lang] = true;
    languages[lang] = AllLanguages::ParseLanguage(path, file.text, coinBonusInvite);
    errors.insert(errors.end(), languages[lang].errors.begin(), languages[lang].errors.end());
  }
  for (size_t l = 0; l < AllLanguages::kLanguageCount; ++l) {
    if (!found[l]) {
      errors.push_back("content/lang/" + AllLanguages::listLangFile[l] + ".txt: file missing");
      languages[l].texts.assign(table.keys.size(), std::string());
    }
  }

  // Checked here rather than in the parser: it needs the English text beside the translation.
  const std::vector<std::string>& english = languages[0].texts;
  for (size_t l = 1; l < AllLanguages::kLanguageCount; ++l) {
    for (size_t k = 0; k < table.keys.size(); ++k) {
      if (english[k].empty() || languages[l].texts[k].empty()) continue;
      const auto want = AllLanguages::ColourTags(english[k]);
      const auto got = AllLanguages::ColourTags(languages[l].texts[k]);
      if (got != want) {
        errors.push_back("content/lang/" + AllLanguages::listLangFile[l] + ".txt: entry '" + table.keys[k] +
                         "': colour tags (" + Join(got) + ") differ from English (" + Join(want) + ")");
      }
    }
  }

  // Every entry gets all kLanguageCount slots even when a file is broken, so an index never runs
  // off the end; the empty slots are what IncompleteEntries reports.
  for (const KeyTarget& target : table.targets) {
    if (target.text) target.text->assign(AllLanguages::kLanguageCount, std::string());
    if (target.list) target.list->clear();
  }
  for (size_t k = 0; k < table.keys.size(); ++k) {
    const KeyTarget& target = table.targets[k];
    std::vector<std::string>* slot = target.text;
    if (target.list) {
      if (target.list->size() <= target.item) target.list->resize(target.item + 1);
      slot = &(*target.list)[target.item];
      slot->assign(AllLanguages::kLanguageCount, std::string());
    }
    for (size_t l = 0; l < AllLanguages::kLanguageCount; ++l) (*slot)[l] = languages[l].texts[k];
  }
  return errors;
}

namespace {

// Entries are readable from the first line of main(); Build() at start-up reports problems
// and refreshes the bonus.
[[maybe_unused]] const bool kBuiltDuringStaticInit = [] {
  // The returned errors are dropped here; Build() parses the same files again and returns them.
  AllLanguages::BuildFrom(AllLanguages::EmbeddedFiles(), kDefaultCoinBonusInvite);
  return true;
}();

}  // namespace

const std::vector<std::string>& AllLanguages::Keys() { return Table().keys; }

AllLanguages::ParsedLanguage AllLanguages::ParseLanguage(std::string_view fileName, std::string_view text,
                                                         int coinBonusInvite) {
  const KeyTable& table = Table();
  ParsedLanguage result;
  result.texts.assign(table.keys.size(), std::string());
  std::vector<size_t> firstLine(table.keys.size(), 0);
  const std::string file(fileName);
  auto fail = [&](size_t line, const std::string& what) {
    result.errors.push_back(file + ":" + std::to_string(line) + ": " + what);
  };

  // Editors on some systems save a byte-order mark; it is not part of the first key.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;

    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      fail(lineNumber, "malformed line, expected 'key = text': " + std::string(line));
      continue;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    bool keyOk = !key.empty();
    for (char c : key) keyOk = keyOk && IsKeyChar(c);
    if (!keyOk) {
      fail(lineNumber, "malformed line, bad key '" + std::string(key) + "'");
      continue;
    }
    const auto it = table.index.find(key);
    if (it == table.index.end()) {
      fail(lineNumber, "unknown entry '" + std::string(key) + "'");
      continue;
    }
    const size_t k = it->second;
    if (firstLine[k] != 0) {
      fail(lineNumber,
           "duplicate entry '" + std::string(key) + "' (first on line " + std::to_string(firstLine[k]) + ")");
      continue;
    }
    firstLine[k] = lineNumber;
    const std::string_view raw = Trim(line.substr(eq + 1));
    if (raw.empty()) {
      fail(lineNumber, "entry '" + std::string(key) + "' has an empty text");
      continue;
    }
    std::string problem;
    std::string value = Unescape(raw, coinBonusInvite, problem);
    if (!problem.empty()) {
      fail(lineNumber, "entry '" + std::string(key) + "': " + problem);
      continue;
    }
    result.texts[k] = std::move(value);
  }
  for (size_t k = 0; k < table.keys.size(); ++k) {
    if (firstLine[k] == 0) result.errors.push_back(file + ": missing entry '" + table.keys[k] + "'");
  }
  return result;
}

std::vector<std::string> AllLanguages::ColourTags(std::string_view text) {
  constexpr std::string_view kOpen = "<color=";
  constexpr std::string_view kClose = "</color>";
  std::vector<std::string> tags;
  int open = 0;
  for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kClose)) {
      tags.emplace_back(--open < 0 ? "stray close" : "/");
      if (open < 0) return tags;
    } else if (rest.starts_with(kOpen)) {
      const size_t end = rest.find('>');
      tags.emplace_back(
          rest.substr(kOpen.size(), end == std::string_view::npos ? std::string_view::npos : end - kOpen.size()));
      if (end == std::string_view::npos) {
        tags.emplace_back("unclosed");
        return tags;
      }
      ++open;
    }
  }
  if (open > 0) tags.emplace_back("unclosed");
  return tags;
}

std::vector<std::string> AllLanguages::Build() { return BuildFrom(EmbeddedFiles(), Modules::coinBonusInvite); }

std::vector<std::string_view> AllLanguages::IncompleteEntries() {
  std::vector<std::string_view> incomplete;
  auto check = [&](std::string_view name, size_t size) {
    if (size != kLanguageCount) incomplete.push_back(name);
  };
  check("listSupport", listSupport.size());
  check("listLanguage", listLanguage.size());
  check("listLangShort", listLangShort.size());
  check("listLangFile", listLangFile.size());

  const KeyTable& table = Table();
  for (size_t k = 0; k < table.keys.size(); ++k) {
    const KeyTarget& target = table.targets[k];
    const std::vector<std::string>* texts = target.text;
    if (target.list) texts = target.item < target.list->size() ? &(*target.list)[target.item] : nullptr;
    bool complete = texts && texts->size() == kLanguageCount;
    if (complete) {
      for (const std::string& s : *texts) complete = complete && !s.empty();
    }
    if (!complete) incomplete.push_back(table.keys[k]);
  }
  return incomplete;
}
