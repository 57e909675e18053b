// Fonts through fontconfig, FreeType and HarfBuzz.
#include "engine/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <map>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace detail {
// The static initialiser runs once, so a failed start is logged once and stays null for the rest
// of the process. FromFile tests for that null before it opens a face. The library is never shut
// down, so fonts still held by static caches can release their faces at exit.
FT_LibraryRec_* FreeType() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log("UI", "FreeType does not start: no text will draw", LogLevel::Error);
    return l;
  }();
  return lib;
}
}  // namespace detail

FontRef Font::FromFile(const std::string& path, int faceIndex) {
  FT_Face face = nullptr;
  if (!detail::FreeType() || FT_New_Face(detail::FreeType(), path.c_str(), faceIndex, &face) != 0) {
    Log("UI", "cannot open the font " + path, LogLevel::Warn);
    return nullptr;
  }
  // HarfBuzz loads the file separately from FreeType. No Font exists yet to own the face, so this
  // failure path has to release it by hand.
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!blob) {
    FT_Done_Face(face);
    Log("UI", "cannot read the font " + path, LogLevel::Warn);
    return nullptr;
  }
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
  // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face.
  // Dropping the local references here leaves hbFont as the sole owner, and destroying it in ~Font
  // frees the chain.
  hb_blob_destroy(blob);
  hb_font_t* hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  // Shaping in font units; layout scales to pixels itself, so one shaper serves every size.
  const int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(hbFont)));
  hb_font_set_scale(hbFont, upem, upem);
  hb_ot_font_set_funcs(hbFont);

  static int nextId = 1;
  FontRef f(new Font());
  f->face_ = face;
  f->hb_ = hbFont;
  f->upem_ = upem > 0 ? upem : 1000;
  f->path_ = path;
  f->family_ = face->family_name ? face->family_name : "";
  // Ids start at 1, so the member's default of 0 never names an opened font.
  f->id_ = nextId++;
  return f;
}

FontRef Font::Find(std::string_view family, bool bold) {
  static std::map<std::pair<std::string, bool>, FontRef> cache;
  auto key = std::make_pair(std::string(family), bold);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  static bool ready = FcInit() == FcTrue;
  FontRef result;
  if (ready) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.first.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult r = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &r);
    if (match) {
      // fontconfig always answers with something; only a font of the asked family counts.
      bool sameFamily = false;
      FcChar8* name = nullptr;
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (key.first == reinterpret_cast<const char*>(name)) sameFamily = true;
      }
      FcChar8* file = nullptr;
      int index = 0;
      if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        result = FromFile(reinterpret_cast<const char*>(file), index);
        if (result) result->family_ = key.first;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  if (!result)
    Log("UI", "no font of the family \"" + key.first + "\" is installed (Debian: fonts-noto-core, fonts-noto-cjk)",
        LogLevel::Warn);
  cache[key] = result;
  return result;
}

Font::~Font() {
  if (hb_) hb_font_destroy(hb_);
  if (face_) FT_Done_Face(face_);
}

bool Font::HasGlyph(uint32_t codePoint) const { return face_ && FT_Get_Char_Index(face_, codePoint) != 0; }

void Font::UsePixelSize(int px) const {
  // The size is state of the shared face, so callers with different sizes must set theirs before
  // each use.
  if (px == pixelSize_ || !face_) return;
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
  pixelSize_ = px;
}

FontPair Fonts::ForLanguage(int index) {
  // clang-format off
  static const char* const kFamilies[kLanguageCount] = {
      "Noto Sans", "Noto Sans", "Noto Sans", "Noto Sans", "Noto Sans", "Noto Sans",
      "Noto Sans Arabic", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans"};
  // clang-format on
  if (index < 0 || index >= kLanguageCount) index = English;
  const char* family = kFamilies[index];
  FontPair p{Font::Find(family, false), Font::Find(family, true)};
  // Arabic has a second Debian family when Noto Sans Arabic is missing.
  if (!p.a && index == Arabic) p = {Font::Find("Noto Naskh Arabic", false), Font::Find("Noto Naskh Arabic", true)};
  // Without a bold face both slots share the regular one; if the regular is missing, a stays null.
  if (!p.b) p.b = p.a;
  return p;
}

const FontRef& Fonts::Default() {
  static const FontRef f = Font::Find("Noto Sans");
  return f;
}

void Fonts::Preload() {
  (void)Default();
  (void)Fallbacks();
  for (int i = 0; i < kLanguageCount; ++i) (void)ForLanguage(i);
}

// Built once, skipping missing families, so it can be empty. Order decides ties: a character in
// both the SC and JP fonts is taken from SC.
const std::vector<FontRef>& Fonts::Fallbacks() {
  static const std::vector<FontRef> list = [] {
    std::vector<FontRef> l;
    for (const char* family : {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK SC", "Noto Sans CJK JP",
                               "Noto Sans CJK KR", "Noto Sans Symbols", "Noto Sans Symbols2"}) {
      if (FontRef f = Font::Find(family)) l.push_back(std::move(f));
    }
    return l;
  }();
  return list;
}

}  // namespace engine
