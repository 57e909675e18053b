// Fonts: a font file opened for shaping (HarfBuzz) and rasterising (FreeType), found by family
// through fontconfig among Debian's Noto packages, and the per-language pair (A, B) the game picks.
// A Font owns its FreeType face and HarfBuzz font; it is a shared asset held by FontRef
// (engine/core/asset_refs.h). Fonts found by family are opened once and kept for the process.
// Lifetime: alive while a reference holds it; the cached families live until exit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_refs.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

class Font {
 public:
  // Null, with one UI: line, when the file cannot be opened as a font.
  static FontRef FromFile(const std::string& path, int faceIndex = 0);
  // The best fontconfig match for a family ("Noto Sans CJK JP"), bold or not; null with one UI:
  // line when nothing of that family is installed.
  static FontRef Find(std::string_view family, bool bold = false);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Family() const { return family_; }
  const std::string& Path() const { return path_; }
  bool HasGlyph(uint32_t codePoint) const;

  // Text layout internals.
  FT_FaceRec_* Face() const { return face_; }
  hb_font_t* Shaper() const { return hb_; }
  int UnitsPerEm() const { return upem_; }
  int Id() const { return id_; }
  // Sets the face's raster size if it differs from the last one asked for.
  void UsePixelSize(int px) const;

 private:
  Font() = default;
  std::string family_, path_;
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* hb_ = nullptr;
  int upem_ = 1000;
  int id_ = 0;
  mutable int pixelSize_ = 0;
};

struct FontPair {
  FontRef a, b;
};

class Fonts {
 public:
  // The game's languages in their index order.
  // clang-format off
  enum Language { English, Russian, French, German, Spanish, Portuguese, Arabic, Japanese, Korean, ChineseSimplified,
                  Vietnamese, kLanguageCount };
  // clang-format on
  // A: regular, B: bold of the language's family; out of range: English's.
  static FontPair ForLanguage(int index);
  // Noto Sans: what a Text without a font uses.
  static const FontRef& Default();
  // Tried in order for a character the text's own font lacks; then the box.
  static const std::vector<FontRef>& Fallbacks();
  // Opens every language's pair and the fallbacks now (fontconfig and file reads), so the
  // first frame that shows text does not wait on the disk. For start-up.
  static void Preload();
};

}  // namespace engine

struct FT_LibraryRec_;
namespace engine::detail {
// The process's FreeType library, made on first use.
FT_LibraryRec_* FreeType();
}  // namespace engine::detail
