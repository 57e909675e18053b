// Other players' names on a label: drawn as typed, a colour tag in one included, while the
// game's own rich-text labels keep their colours.
#include "game/online/plain_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/text.h"
#include "support/engine_test.h"

namespace {

// The characters the label draws and whether any of them took a colour other than its own.
struct Drawn {
  size_t characters = 0;
  bool recoloured = false;
};

Drawn Draw(const engine::Text& label) {
  const engine::Color base = label.GetColor();
  std::vector<uint32_t> cps;
  std::vector<engine::Color32> colors;
  engine::text::ParseRich(label.GetText(), label.richText, base, cps, colors);
  Drawn d{cps.size(), false};
  for (const engine::Color32& c : colors) d.recoloured = d.recoloured || !(c == engine::ToColor32(base));
  return d;
}

class PlainNameTest : public vxtest::EngineTest {};

TEST_F(PlainNameTest, TagsInANameAreDrawnAsTyped) {
  engine::Text* label = engine::CreateObject("Name")->AddComponent<engine::Text>();
  for (const std::string name : {"<color=green>Ana</color>", "<color=#FF0000FF>Bo", "Cy</color>", "Di<b>x</b>"}) {
    SCOPED_TRACE(name);
    PlainName::Show(label, name);
    EXPECT_EQ(label->GetText(), name);
    const Drawn d = Draw(*label);
    EXPECT_EQ(d.characters, name.size()) << "every character of the name, the tags' included";
    EXPECT_FALSE(d.recoloured);
  }
  PlainName::Show(nullptr, "nobody");  // a row without its label
}

TEST_F(PlainNameTest, TheSameTextOnARichLabelWouldHaveBeenATag) {
  // What the plain label prevents: the engine reads the tag on a label left as it comes.
  engine::Text* label = engine::CreateObject("Rich")->AddComponent<engine::Text>();
  label->SetText("<color=green>Ana</color>");
  const Drawn d = Draw(*label);
  EXPECT_EQ(d.characters, 3u);
  EXPECT_TRUE(d.recoloured);
}

}  // namespace
