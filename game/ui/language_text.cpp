// The current language's texts and fonts (language_text.h).
#include "game/ui/language_text.h"

#include <utility>

#include "game/core/modules.h"
#include "game/ui/all_languages.h"

namespace lang {

namespace {

template <class List>
const typename List::value_type* At(const List& list, int language) {
  if (language < 0) return nullptr;
  const auto i = static_cast<size_t>(language);
  return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

const std::string& Entry(const std::vector<std::string>& entry, int language) {
  static const std::string kNone;
  const std::string* text = At(entry, language);
  return text ? *text : kNone;
}

const std::string& Entry(const std::vector<std::string>& entry) { return Entry(entry, Modules::indexLanguage); }

engine::FontRef FontA(int language) {
  const engine::FontRef* font = At(AllLanguages::listFontLangA, language);
  return font ? *font : engine::FontRef{};
}

engine::FontRef FontB(int language) {
  const engine::FontRef* font = At(AllLanguages::listFontLangB, language);
  return font ? *font : engine::FontRef{};
}

engine::FontRef FontA() { return FontA(Modules::indexLanguage); }
engine::FontRef FontB() { return FontB(Modules::indexLanguage); }

void SetFontA(engine::Text* text) {
  if (!text) return;
  if (engine::FontRef font = FontA()) text->SetFont(std::move(font));
}

void SetTextFontA(engine::Text* text, const std::string& value) {
  if (!text) return;
  text->SetText(value);
  SetFontA(text);
}

void SetLabel(engine::Handle<engine::Text> label, const std::vector<std::string>& entry, bool bodyFont) {
  engine::Text* text = label.Get();
  if (!text) return;
  if (engine::FontRef font = bodyFont ? FontB() : FontA()) text->SetFont(std::move(font));
  text->SetText(Entry(entry));
}

}  // namespace lang
