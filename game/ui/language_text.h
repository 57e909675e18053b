// The current language on screen: an entry's text and the language's two fonts (A for titles,
// buttons and values, B for longer notes) out of the AllLanguages lists, and the label steps that
// pages and dialogs share. One guard for every list: an index the list does not reach (a language
// it lacks, a negative index, lists not registered yet) reads as "" or as no font; and a label is
// never given "no font": it keeps the one it has (a machine may lack a script's font family).
// "The current language" is Modules::indexLanguage; the overloads with `language` read another.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace lang {

const std::string& Entry(const std::vector<std::string>& entry);
const std::string& Entry(const std::vector<std::string>& entry, int language);

engine::FontRef FontA();
engine::FontRef FontB();
engine::FontRef FontA(int language);
engine::FontRef FontB(int language);

// The current language's font A on `text` (null: nothing to do).
void SetFontA(engine::Text* text);
// A label showing a value (a number, a name, a text already chosen) in the current font A.
void SetTextFontA(engine::Text* text, const std::string& value);
// A label in the current language: font A, or B for a note, and the entry's text.
void SetLabel(engine::Handle<engine::Text> label, const std::vector<std::string>& entry, bool bodyFont = false);

}  // namespace lang
