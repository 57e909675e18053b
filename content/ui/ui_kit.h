// Small builders every interface page of content/ uses (see ui_kit.cpp).
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace content {

// A child rectangle centred on its parent at `at`, of `size` reference px.
engine::Handle<engine::Object> Rect(const char* name, engine::Handle<engine::Object> parent, engine::Vector2 at,
                                    engine::Vector2 size);
// A rounded rectangle filling `root`, corners of `radius` reference px.
void RoundedFill(engine::Handle<engine::Object> root, float radius, const engine::Color& colour);
// The language's two fonts: the registered ones, else the Noto families.
engine::FontPair FontsOf(int language);
// entry[language], or "" when the index is out of range (lang::Entry, game/ui/language_text.h).
const std::string& Entry(const std::vector<std::string>& entry, int language);
engine::Text* Label(engine::Handle<engine::Object> o, const std::string& text, const engine::FontRef& font, float size,
                    engine::TextAnchor alignment, const engine::Color& colour);

}  // namespace content
