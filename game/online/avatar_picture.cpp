// Another player's picture: what is fetched, what is decoded, what is shown.
#include "game/online/avatar_picture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/net/web.h"
#include "engine/render/texture.h"

namespace {

int BigEndian16(const std::vector<uint8_t>& b, size_t at) { return (b[at] << 8) | b[at + 1]; }

int64_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return (int64_t{b[at]} << 24) | (int64_t{b[at + 1]} << 16) | (int64_t{b[at + 2]} << 8) | int64_t{b[at + 3]};
}

std::optional<AvatarPicture::Size> PngSize(const std::vector<uint8_t>& b) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk: length, "IHDR", width, height.
  if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin())) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  const int64_t w = BigEndian32(b, 16), h = BigEndian32(b, 20);
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
  return AvatarPicture::Size{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<AvatarPicture::Size> JpegSize(const std::vector<uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  // Walk the segments up to the first start-of-frame, which carries the size.
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    const size_t length = static_cast<size_t>(BigEndian16(b, at + 2));
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      const int h = BigEndian16(b, at + 5), w = BigEndian16(b, at + 7);
      if (w <= 0 || h <= 0) return std::nullopt;
      return AvatarPicture::Size{w, h};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

namespace AvatarPicture {

bool Fetchable(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (url.size() > scheme.size() && url.starts_with(scheme)) return true;
  }
  return false;
}

std::optional<Size> HeaderSize(const std::vector<uint8_t>& bytes) {
  if (std::optional<Size> png = PngSize(bytes)) return png;
  return JpegSize(bytes);
}

std::shared_ptr<engine::Picture> Decode(const engine::WebRequest& request) {
  if (!request.IsDone() || !request.Error().empty()) return nullptr;
  const std::vector<uint8_t>& bytes = request.Bytes();
  const std::optional<Size> size = bytes.size() <= kMaxBytes ? HeaderSize(bytes) : std::nullopt;
  if (!size || size->width > kMaxSide || size->height > kMaxSide) {
    engine::Log("ONLINE", "avatar refused: not a picture, or one too large");
    return nullptr;
  }
  auto picture = engine::Picture::Create(1, 1);
  if (!picture->LoadImage(bytes)) return nullptr;
  // The header may lie about the size; the decoded one counts.
  if (picture->Width() > kMaxSide || picture->Height() > kMaxSide) return nullptr;
  return picture;
}

engine::SpriteRef Corner(std::shared_ptr<engine::Picture> picture) {
  if (!picture) return nullptr;
  const engine::PixelRect corner{0, 0, static_cast<float>(std::min(kShownSide, picture->Width())),
                                 static_cast<float>(std::min(kShownSide, picture->Height()))};
  return engine::Sprite::Create(std::move(picture), corner, {0.0f, 0.0f});
}

engine::SpriteRef FromReply(const engine::WebRequest& request) { return Corner(Decode(request)); }

}  // namespace AvatarPicture
