// The layout tests' check that a label's text fits its rectangle in the language on show: a
// one-line label keeps to its width (its line box may be taller than the rectangle in scripts
// with tall line metrics; the glyphs are centred in it), a wrapped one to its height. An empty
// label fails too: every label of a page has a text in every language.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vxtest {

inline void ExpectFits(const engine::Text* t, const std::string& where) {
  ASSERT_NE(t, nullptr) << where;
  const engine::Vector2 room = t->GetObject().GetComponentPtr<engine::RectTransform>()->Size();
  EXPECT_FALSE(t->GetText().empty()) << where << " " << t->GetObject().Name();
  if (t->wrap) {
    EXPECT_LE(t->PreferredHeight(), room.y + 0.5f) << where << " " << t->GetObject().Name() << ": " << t->GetText();
  } else {
    EXPECT_LE(t->PreferredWidth(), room.x + 0.5f) << where << " " << t->GetObject().Name() << ": " << t->GetText();
  }
}

}  // namespace vxtest
