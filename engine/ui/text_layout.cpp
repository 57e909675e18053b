// Rich text, NFC, fallback, shaping, bidi, wrapping, alignment and the glyph atlas.
#include "engine/ui/internal/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/ui/font.h"

namespace engine::text {
namespace {

// ---- Glyph atlas -------------------------------------------------------------------------------

constexpr int kAtlasSize = 1024;
constexpr int kWhite = 4;  // the white block in the lower left corner

// A width or height of zero marks a glyph with nothing to draw: a space, a failed load or a bitmap
// that would not fit.
struct AtlasGlyph {
  int x = 0, y = 0, w = 0, h = 0;  // in the atlas, y from the bottom
  int left = 0, top = 0;           // bitmap offset from the pen, y up
};

// Packs glyph bitmaps into one picture in rows and remembers where each went. Entries are never
// dropped singly: when a glyph does not fit, the whole atlas is cleared, so positions read before
// then no longer hold.
class GlyphAtlas {
 public:
  GlyphAtlas() : picture_(Picture::Create(kAtlasSize, kAtlasSize)) { Clear(); }

  const PictureRef& Picture() const { return picture_; }
  uint64_t Generation() const { return generation_; }

  const AtlasGlyph& Get(const Font& font, uint32_t glyph, int px) {
    // The glyph index takes the low 32 bits, the pixel size the next 12 and the font id the rest,
    // so sizes below 4096 stay out of the font's bits.
    const uint64_t key = (static_cast<uint64_t>(font.Id()) << 44) | (static_cast<uint64_t>(px) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    font.UsePixelSize(px);
    FT_Face face = font.Face();
    // FreeType renders into the face's single glyph slot, which the next load overwrites, so the
    // bitmap is copied before this method returns.
    if (face && FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_RENDER) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      g.w = static_cast<int>(bm.width);
      g.h = static_cast<int>(bm.rows);
      g.left = face->glyph->bitmap_left;
      g.top = face->glyph->bitmap_top;
      if (g.w > 0 && g.h > 0) {
        if (!Place(g)) {
          // Full: start again; every Text sees the new generation and lays out again.
          Clear();
          // After a clear only a glyph about as large as the atlas still fails; its zeroed size
          // makes Layout skip the quad but keep the advance.
          if (!Place(g)) g.w = g.h = 0;
        }
        if (g.w > 0) Blit(bm, g);
      }
    }
    // Stored after a possible Clear, which would have wiped the entry. Empty and failed glyphs are
    // stored too, so they are not loaded again until the next clear. The reference survives later
    // insertions but not a Clear.
    return glyphs_.emplace(key, g).first->second;
  }

 private:
  // Fills rows from left to right and bottom to top, leaving one free pixel to the right of and
  // above each glyph so filtering does not pick up a neighbour. After Clear a 10 by 12 glyph lands
  // at (5, 0), moving the pen to x 16 and the row height to 13.
  bool Place(AtlasGlyph& g) {
    if (g.w + 1 > kAtlasSize || g.h + 1 > kAtlasSize) return false;
    // The new row starts above the tallest glyph of the old one; its height already includes the
    // free pixel.
    if (penX_ + g.w + 1 > kAtlasSize) {
      penX_ = 0;
      penY_ += rowHeight_;
      rowHeight_ = 0;
    }
    if (penY_ + g.h + 1 > kAtlasSize) return false;
    g.x = penX_;
    g.y = penY_;
    penX_ += g.w + 1;
    rowHeight_ = std::max(rowHeight_, g.h + 1);
    return true;
  }
  // Writes alpha alone; the colour channels keep the white that Clear put there, so the vertex
  // colour decides how the glyph looks.
  void Blit(const FT_Bitmap& bm, const AtlasGlyph& g) {
    uint8_t* px = picture_->MutablePixels();
    for (int r = 0; r < g.h; ++r) {
      // Rows lie pitch bytes apart, which can be more than the width because of padding.
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
      const int y = g.y + g.h - 1 - r;  // bitmaps run top-down, the atlas bottom-up
      uint8_t* dst = px + (static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(g.x)) * 4;
      for (int c = 0; c < g.w; ++c) {
        uint8_t a = 0;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
          a = src[c];
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One bit per pixel, highest bit first: column 10 reads byte 1 with mask 0x20.
          a = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        }
        dst[c * 4 + 3] = a;
      }
    }
  }
  void Clear() {
    // Transparent white, so filtering at glyph edges never darkens the text's colour.
    picture_->Fill({255, 255, 255, 0});
    uint8_t* px = picture_->MutablePixels();
    for (int y = 0; y < kWhite; ++y) {
      for (int x = 0; x < kWhite; ++x) px[(static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(x)) * 4 + 3] = 255;
    }
    glyphs_.clear();
    // The pen starts right of the white block, and the row height covers it, so neither the first
    // row nor the second can overwrite it.
    penX_ = kWhite + 1;
    penY_ = 0;
    rowHeight_ = kWhite + 1;
    // Text compares this number in its key, so quads pointing at the old positions are laid out
    // again. The constructor's Clear makes the first value 1.
    ++generation_;
  }

  PictureRef picture_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  uint64_t generation_ = 0;
};

GlyphAtlas& TheAtlas() {
  static GlyphAtlas atlas;
  return atlas;
}

// ---- Rich text and NFC -------------------------------------------------------------------------

struct NamedColor {
  const char* name;
  Color color;
};
constexpr Color Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
          static_cast<float>(rgb & 255) / 255.0f, 1};
}
const NamedColor kNamedColors[] = {
    {"black", Hex(0x000000)},     {"blue", Hex(0x0000FF)},     {"brown", Hex(0xA52A2A)},   {"cyan", Hex(0x00FFFF)},
    {"darkblue", Hex(0x0000A0)},  {"green", Hex(0x008000)},    {"grey", Hex(0x808080)},    {"gray", Hex(0x808080)},
    {"lightblue", Hex(0xADD8E6)}, {"lime", Hex(0x00FF00)},     {"magenta", Hex(0xFF00FF)}, {"fuchsia", Hex(0xFF00FF)},
    {"maroon", Hex(0x800000)},    {"navy", Hex(0x000080)},     {"olive", Hex(0x808000)},   {"orange", Hex(0xFFA500)},
    {"purple", Hex(0x800080)},    {"red", Hex(0xFF0000)},      {"silver", Hex(0xC0C0C0)},  {"teal", Hex(0x008080)},
    {"white", Hex(0xFFFFFF)},     {"yellow", Color::Yellow()},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts #RRGGBB, #RRGGBBAA or a name from the table, bare or in matching quotes. On failure it
// returns false and leaves out untouched, and ParseRich then shows the tag as ordinary text.
bool ParseColorValue(std::string_view v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    float ch[4] = {1, 1, 1, 1};
    // i stands one before each digit pair, and i / 2 is the channel. "#FF8000" gives 1, 128/255
    // and 0 at i = 0, 2 and 4; without a fourth pair alpha keeps its 1.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      const int hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  // Names must match exactly, in lower case: "red" is found, "Red" is not.
  for (const NamedColor& n : kNamedColors) {
    if (v == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

// One code point from UTF-8; a broken sequence reads as U+FFFD and skips one byte.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  // The caller must pass i below the size. The lead byte tells how many continuation bytes follow,
  // and each of those adds six bits: C3 A9 becomes 0x03 shifted by six plus 0x29, which is U+00E9.
  const auto b = static_cast<unsigned char>(s[i]);
  int n = 0;
  uint32_t cp = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    n = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 3;
    cp = b & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The last continuation byte would sit at i + n, so a sequence cut off by the end of the string
  // is caught before anything past it is read.
  if (i + static_cast<size_t>(n) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      // Skipping just the lead byte lets decoding resume at the byte that broke the sequence,
      // which may start a good character.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

Color32 Tagged(const Color& tag, const Color& base) {
  // The tag sets the colour; the text's own alpha still fades it.
  return ToColor32({tag.r, tag.g, tag.b, tag.a * base.a});
}

}  // namespace

// Fills two parallel vectors, one colour per code point. Tags that do not parse stay in the text
// as written. "a<color=red>b</color>c" gives three code points, with only b red.
void ParseRich(std::string_view text, bool rich, const Color& base, std::vector<uint32_t>& codePoints,
               std::vector<Color32>& colors) {
  codePoints.clear();
  colors.clear();
  std::array<Color, 16> stack{};
  int depth = 0, ignoredDepth = 0;
  const Color32 base32 = ToColor32(base);
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const std::string_view rest = text.substr(i);
      // A closing tag with nothing open fails this test and is printed like any other text.
      if (rest.starts_with("</color>") && depth + ignoredDepth > 0) {
        if (ignoredDepth > 0) {
          // Tags beyond the stack's room are the innermost ones, so they must be closed first;
          // otherwise the next closing tag would drop a colour that is still in force.
          --ignoredDepth;
        } else {
          --depth;
        }
        i += 8;
        continue;
      }
      if (rest.starts_with("<color=")) {
        const size_t close = rest.find('>');
        // A second '<' before the '>' means this tag was never closed, so it is text and the later
        // '<' gets its own chance as a tag.
        const size_t open = rest.find('<', 1);
        Color c;
        if (close != std::string_view::npos && (open == std::string_view::npos || open > close) &&
            ParseColorValue(rest.substr(7, close - 7), c)) {
          if (depth < static_cast<int>(stack.size())) {
            stack[static_cast<size_t>(depth++)] = c;
          } else {
            ++ignoredDepth;  // deeper than anyone writes: keeps the innermost colour
          }
          i += close + 1;
          continue;
        }
      }
    }
    const uint32_t cp = DecodeUtf8(text, i);
    codePoints.push_back(cp);
    colors.push_back(depth > 0 ? Tagged(stack[static_cast<size_t>(depth - 1)], base) : base32);
  }
  // Runs last because it can shorten the string; it edits the colours alongside, so both vectors
  // keep the same length and cluster indices fit both.
  ComposeNfc(codePoints, &colors);
}

// Works in three passes: decompose fully, sort the marks, compose again. The colours, if given,
// must be as long as cps. The static work buffers are reused between calls, so two calls must not
// overlap.
void ComposeNfc(std::vector<uint32_t>& cps, std::vector<Color32>* colors) {
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  // Plain ASCII (scores, most labels) is already NFC: nothing to do.
  bool ascii = true;
  for (uint32_t c : cps) ascii = ascii && c < 0x80;
  if (ascii) return;
  static std::vector<uint32_t> d;
  static std::vector<Color32> dc;
  d.clear();
  dc.clear();
  // Decompose fully.
  for (size_t i = 0; i < cps.size(); ++i) {
    uint32_t stackBuf[8];
    int n = 0;
    stackBuf[n++] = cps[i];
    // Expand the first element repeatedly; the second halves wait behind it.
    uint32_t out[8];
    int outN = 0;
    while (n > 0 && outN < 8) {
      const uint32_t c = stackBuf[--n];
      hb_codepoint_t a = 0, b = 0;
      // The check on n leaves room for two pushes in the eight-entry stack. U+1EA5 splits into
      // U+00E2 and U+0301, and then U+00E2 into U+0061 and U+0302.
      if (hb_unicode_decompose(uf, c, &a, &b) && n < 6) {
        // The second half goes on first so that the first half is popped next, which keeps the
        // parts in reading order. It is zero when a character maps to a single other one.
        if (b) stackBuf[n++] = b;
        stackBuf[n++] = a;
      } else {
        out[outN++] = c;
      }
    }
    for (int k = 0; k < outN; ++k) {
      d.push_back(out[k]);
      dc.push_back(colors ? (*colors)[i] : Color32{});
    }
  }
  // Canonical order: marks sorted by combining class, stable.
  for (size_t i = 1; i < d.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      const unsigned a = hb_unicode_combining_class(uf, d[j - 1]), b = hb_unicode_combining_class(uf, d[j]);
      // A starter, with class 0, neither moves nor lets a mark pass it, and equal classes keep
      // their order. A dot above (230) followed by a dot below (220) is swapped.
      if (b == 0 || a <= b) break;
      std::swap(d[j - 1], d[j]);
      std::swap(dc[j - 1], dc[j]);
    }
  }
  // Compose with the last starter unless blocked.
  cps.clear();
  if (colors) colors->clear();
  long starter = -1;
  // -1 means nothing kept stands between the last starter and the current code point, the only
  // case where another starter may join it, as Hangul vowels do.
  int prevCcc = -1;
  for (size_t i = 0; i < d.size(); ++i) {
    const uint32_t c = d[i];
    const int ccc = static_cast<int>(hb_unicode_combining_class(uf, c));
    hb_codepoint_t composed = 0;
    // A mark may join only if its class is higher than that of the last mark left standing after
    // the starter; an equal or higher one in between blocks it.
    if (starter >= 0 && (prevCcc == -1 || (ccc != 0 && prevCcc < ccc)) &&
        hb_unicode_compose(uf, cps[static_cast<size_t>(starter)], c, &composed)) {
      // The composed character keeps the starter's place and colour, and the mark's own colour is
      // dropped. prevCcc stays as it was, since the absorbed mark blocks nothing.
      cps[static_cast<size_t>(starter)] = composed;
      continue;
    }
    if (ccc == 0) {
      starter = static_cast<long>(cps.size());
      prevCcc = -1;
    } else {
      prevCcc = ccc;
    }
    cps.push_back(c);
    if (colors) colors->push_back(dc[i]);
  }
}

const PictureRef& Atlas() { return TheAtlas().Picture(); }
uint64_t AtlasGeneration() { return TheAtlas().Generation(); }
// The middle of the 4 by 4 block, 2/1024 on both axes, has white texels on every side, so
// filtering there still reads pure white.
Vector2 WhiteUv() { return {kWhite / 2.0f / kAtlasSize, kWhite / 2.0f / kAtlasSize}; }

// ---- Layout ------------------------------------------------------------------------------------

namespace {

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0; }
bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Joiners and variation selectors count as marks too: given a different face from their base they
// would split the run, and HarfBuzz could not combine the sequence.
bool IsMark(hb_unicode_funcs_t* uf, uint32_t c) {
  const hb_unicode_general_category_t g = hb_unicode_general_category(uf, c);
  return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// A stretch of code points [start, end) with one face and one bidi level. Runs are kept in logical
// order and point at their glyphs in the shared glyph array.
struct Run {
  size_t start, end;
  int face;
  FriBidiLevel level;
  size_t firstGlyph, glyphCount;
};
struct Glyph {
  uint32_t id;
  uint32_t cluster;
  float advance, xOffset, yOffset;  // px
  int face;
};
// [start, end) includes trailing spaces; trimmedEnd excludes them, and only glyphs before it are
// measured and drawn.
struct Line {
  size_t start, end, trimmedEnd;
  float width;  // px
};
struct Segment {
  size_t run;
  FriBidiLevel level;
};

// Kept between calls so the vectors hold on to their capacity. Layout uses the one shared
// instance, so it must not be entered again while it runs.
struct Scratch {
  std::vector<uint32_t> cps;
  std::vector<Color32> colors;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  std::vector<int> faces;
  std::vector<float> advances;
  std::vector<Run> runs;
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  std::vector<Segment> segments;
  hb_buffer_t* buffer = hb_buffer_create();
};
Scratch& S() {
  static Scratch s;
  return s;
}

constexpr int kMaxChain = 10;

}  // namespace

void Layout(std::string_view text, const LayoutParams& p, std::vector<UiVertex>* quads, Metrics* metrics,
            std::vector<ShapedGlyph>* shaped) {
  Scratch& s = S();
  if (metrics) *metrics = {};
  if (shaped) shaped->clear();
  const Font* primary = p.font ? p.font : Fonts::Default().get();
  if (!primary) return;
  std::array<const Font*, kMaxChain> chain{};
  int chainSize = 0;
  chain[static_cast<size_t>(chainSize++)] = primary;
  for (const FontRef& f : Fonts::Fallbacks()) {
    if (chainSize < kMaxChain && f.get() != primary) chain[static_cast<size_t>(chainSize++)] = f.get();
  }

  ParseRich(text, p.rich, p.color, s.cps, s.colors);
  const size_t n = s.cps.size();
  const float k = p.k > 0 ? p.k : 1;
  const int px = std::max(1, static_cast<int>(std::lround(p.size * k)));
  const float pxPerUnit = static_cast<float>(px) / static_cast<float>(primary->UnitsPerEm());

  hb_font_extents_t ext{};
  hb_font_get_h_extents(primary->Shaper(), &ext);
  const float ascender = static_cast<float>(ext.ascender) * pxPerUnit;
  const float lineHeight =
      static_cast<float>(ext.ascender - ext.descender + ext.line_gap) * pxPerUnit * std::max(p.lineSpacing, 0.0f);

  // Faces: the first in the chain with the character; marks stay with their base.
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  s.faces.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = s.cps[i];
    if (c == '\n') continue;
    if (i > 0 && IsMark(uf, c) && s.cps[i - 1] != '\n') {
      s.faces[i] = s.faces[i - 1];
      continue;
    }
    int chosen = 0;  // none has it: the primary's box
    for (int f = 0; f < chainSize; ++f) {
      if (chain[static_cast<size_t>(f)]->HasGlyph(c)) {
        chosen = f;
        break;
      }
    }
    s.faces[i] = chosen;
  }

  // Bidi levels per paragraph; text with nothing right-to-left skips FriBidi (it allocates).
  s.types.resize(n);
  s.levels.assign(n, 0);
  if (n > 0) fribidi_get_bidi_types(s.cps.data(), static_cast<FriBidiStrIndex>(n), s.types.data());
  for (size_t ps = 0; ps < n;) {
    size_t pe = ps;
    while (pe < n && s.cps[pe] != '\n') ++pe;
    bool rtl = false;
    for (size_t i = ps; i < pe; ++i) {
      const FriBidiCharType t = s.types[i];
      rtl = rtl || FRIBIDI_IS_RTL(t) || t == FRIBIDI_TYPE_AN || FRIBIDI_IS_EXPLICIT_OR_ISOLATE_OR_BN_OR_NSM(t);
    }
    if (rtl && pe > ps) {
      FriBidiParType dir = FRIBIDI_PAR_ON;
      if (!fribidi_get_par_embedding_levels_ex(s.types.data() + ps, nullptr, static_cast<FriBidiStrIndex>(pe - ps),
                                               &dir, s.levels.data() + ps)) {
        std::fill(s.levels.begin() + static_cast<long>(ps), s.levels.begin() + static_cast<long>(pe), 0);
      }
    }
    ps = pe + 1;
  }

  // Runs of one face and level inside a paragraph, shaped with their paragraph as context.
  s.runs.clear();
  s.glyphs.clear();
  s.advances.assign(n, 0.0f);
  for (size_t ps = 0; ps < n;) {
    size_t pe = ps;
    while (pe < n && s.cps[pe] != '\n') ++pe;
    for (size_t rs = ps; rs < pe;) {
      size_t re = rs + 1;
      while (re < pe && s.faces[re] == s.faces[rs] && s.levels[re] == s.levels[rs]) ++re;
      Run run{rs, re, s.faces[rs], s.levels[rs], s.glyphs.size(), 0};
      const Font* font = chain[static_cast<size_t>(run.face)];
      const float scale = static_cast<float>(px) / static_cast<float>(font->UnitsPerEm());
      hb_buffer_clear_contents(s.buffer);
      hb_buffer_add_utf32(s.buffer, s.cps.data() + ps, static_cast<int>(pe - ps), static_cast<unsigned>(rs - ps),
                          static_cast<int>(re - rs));
      hb_buffer_set_direction(s.buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_guess_segment_properties(s.buffer);
      hb_shape(font->Shaper(), s.buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(s.buffer, &count);
      for (unsigned g = 0; g < count; ++g) {
        Glyph gl{info[g].codepoint,
                 static_cast<uint32_t>(ps + info[g].cluster),
                 static_cast<float>(pos[g].x_advance) * scale,
                 static_cast<float>(pos[g].x_offset) * scale,
                 static_cast<float>(pos[g].y_offset) * scale,
                 run.face};
        if (gl.cluster < n) s.advances[gl.cluster] += gl.advance;
        s.glyphs.push_back(gl);
      }
      run.glyphCount = count;
      s.runs.push_back(run);
      rs = re;
    }
    ps = pe + 1;
  }

  // Lines: greedy, breaking after spaces and between CJK characters; "\n" always breaks.
  const float maxWidth = p.wrap ? p.rect.Width() * k : INFINITY;
  s.lines.clear();
  auto emit = [&](size_t a, size_t b) {
    size_t t = b;
    while (t > a && IsSpace(s.cps[t - 1])) --t;
    float w = 0;
    for (size_t i = a; i < t; ++i) w += s.advances[i];
    s.lines.push_back({a, b, t, w});
  };
  for (size_t ps = 0; ps <= n;) {
    size_t pe = ps;
    while (pe < n && s.cps[pe] != '\n') ++pe;
    size_t lineStart = ps, lastBreak = 0;
    bool haveBreak = false;
    float width = 0;
    for (size_t i = ps; i < pe; ++i) {
      const float w = s.advances[i];
      if (i > lineStart && width + w > maxWidth + 0.01f && !IsSpace(s.cps[i])) {
        const size_t brk = haveBreak && lastBreak > lineStart ? lastBreak : i;
        emit(lineStart, brk);
        lineStart = brk;
        haveBreak = false;
        width = 0;
        for (size_t j = brk; j < i; ++j) width += s.advances[j];
      }
      width += w;
      const bool next = i + 1 < pe;
      if (IsSpace(s.cps[i]) || (next && !IsSpace(s.cps[i + 1]) && (IsCjk(s.cps[i]) || IsCjk(s.cps[i + 1])))) {
        lastBreak = i + 1;
        haveBreak = true;
      }
    }
    // An empty text has no line; a trailing "\n" opens an empty last one.
    if (n > 0) emit(lineStart, pe);
    ps = pe + 1;
  }

  float widest = 0;
  for (const Line& l : s.lines) widest = std::max(widest, l.width);
  const float total = lineHeight * static_cast<float>(s.lines.size());
  if (metrics) {
    metrics->width = widest / k;
    metrics->height = total / k;
    metrics->lines = static_cast<int>(s.lines.size());
  }
  if (!quads && !shaped) return;

  const int h = static_cast<int>(p.alignment) % 3, v = static_cast<int>(p.alignment) / 3;
  const float rectLeft = p.rect.xMin * k, rectWidth = p.rect.Width() * k;
  float top = p.rect.yMax * k;  // px, y up
  if (v == 1) top = (p.rect.yMin + p.rect.yMax) * 0.5f * k + total * 0.5f;
  if (v == 2) top = p.rect.yMin * k + total;
  GlyphAtlas& atlas = TheAtlas();
  const float invAtlas = 1.0f / kAtlasSize;

  for (size_t li = 0; li < s.lines.size(); ++li) {
    const Line& line = s.lines[li];
    const float baseline = std::round(top - ascender - lineHeight * static_cast<float>(li));
    float pen = rectLeft + (rectWidth - line.width) * 0.5f * static_cast<float>(h);
    pen = std::round(pen);
    // The line's runs in visual order: reverse every stretch at or above each odd level.
    s.segments.clear();
    FriBidiLevel maxLevel = 0, minOdd = 127;
    for (size_t r = 0; r < s.runs.size(); ++r) {
      const Run& run = s.runs[r];
      if (run.end <= line.start || run.start >= line.trimmedEnd) continue;
      s.segments.push_back({r, run.level});
      maxLevel = std::max(maxLevel, run.level);
      if (run.level & 1) minOdd = std::min(minOdd, run.level);
    }
    for (int lev = maxLevel; lev >= minOdd && lev > 0; --lev) {
      for (size_t a = 0; a < s.segments.size();) {
        if (s.segments[a].level < lev) {
          ++a;
          continue;
        }
        size_t b = a;
        while (b < s.segments.size() && s.segments[b].level >= lev) ++b;
        std::reverse(s.segments.begin() + static_cast<long>(a), s.segments.begin() + static_cast<long>(b));
        a = b;
      }
    }
    for (const Segment& seg : s.segments) {
      const Run& run = s.runs[seg.run];
      const Font* font = chain[static_cast<size_t>(run.face)];
      for (size_t g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
        const Glyph& gl = s.glyphs[g];
        if (gl.cluster < line.start || gl.cluster >= line.trimmedEnd) continue;
        if (shaped) shaped->push_back({font, gl.id, gl.cluster, static_cast<int>(li), pen / k});
        if (quads) {
          const AtlasGlyph& a = atlas.Get(*font, gl.id, px);
          if (a.w > 0 && a.h > 0) {
            const float x0 = std::round(pen + gl.xOffset) + static_cast<float>(a.left);
            const float y1 = baseline + std::round(gl.yOffset) + static_cast<float>(a.top);
            const float x1 = x0 + static_cast<float>(a.w), y0 = y1 - static_cast<float>(a.h);
            const Color32 c = s.colors[gl.cluster];
            const float u0 = static_cast<float>(a.x) * invAtlas, v0 = static_cast<float>(a.y) * invAtlas;
            const float u1 = static_cast<float>(a.x + a.w) * invAtlas, v1 = static_cast<float>(a.y + a.h) * invAtlas;
            quads->push_back({{x0 / k, y0 / k}, {u0, v0}, c});
            quads->push_back({{x1 / k, y0 / k}, {u1, v0}, c});
            quads->push_back({{x1 / k, y1 / k}, {u1, v1}, c});
            quads->push_back({{x0 / k, y1 / k}, {u0, v1}, c});
          }
        }
        pen += gl.advance;
      }
    }
  }
}

}  // namespace engine::text
