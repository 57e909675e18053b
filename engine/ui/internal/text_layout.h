// Text layout: rich-text tags, NFC, font fallback, HarfBuzz shaping, FriBidi line ordering,
// wrapping and alignment, producing glyph quads from the dynamic glyph atlas.
// Owns the FreeType library, the atlas picture (glyphs at size × k, white coverage in alpha, a
// white texel for plain colours) and the scratch buffers every layout reuses. When the atlas is
// full it is cleared and its generation bumped, so every Text lays out again.
// Lifetime: made on first use, for the whole process; main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Font;

namespace text {

struct LayoutParams {
  const Font* font = nullptr;  // null: Fonts::Default()
  float size = 24;             // reference px
  float k = 1;                 // canvas scale: glyphs are rasterised at size × k
  UiRect rect;                 // local reference px
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  bool rich = true;
  Color color = Color::Black();
};

struct Metrics {
  float width = 0;   // widest line, reference px
  float height = 0;  // all lines, reference px
  int lines = 0;
};

// What shaping chose, in visual order, for tests and tools: which font and glyph, the code point
// index of its cluster in the tag-free NFC string, its line and its pen x (reference px).
struct ShapedGlyph {
  const Font* font = nullptr;
  uint32_t glyph = 0;
  uint32_t cluster = 0;
  int line = 0;
  float x = 0;
};

// Quads (4 vertices per glyph) in local reference px; null outputs are skipped.
void Layout(std::string_view text, const LayoutParams& params, std::vector<UiVertex>* quads, Metrics* metrics,
            std::vector<ShapedGlyph>* glyphs = nullptr);

// Rich text alone: the code points with their colours (tags removed, NFC applied).
void ParseRich(std::string_view text, bool rich, const Color& base, std::vector<uint32_t>& codePoints,
               std::vector<Color32>& colors);
// Composes decomposed sequences (base + combining marks) into precomposed characters.
void ComposeNfc(std::vector<uint32_t>& codePoints, std::vector<Color32>* colors);

const PictureRef& Atlas();
uint64_t AtlasGeneration();
// The centre of the atlas's white texels: plain colours draw with it, in the same batch as text.
Vector2 WhiteUv();

}  // namespace text
}  // namespace engine
