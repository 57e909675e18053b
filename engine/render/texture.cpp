// Pictures: pixel access, PNG/JPEG through stb (Debian's libstb), and read-back of targets.
#include "engine/render/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/internal/render_backend.h"

namespace engine {
namespace {
// Keeps pictures as bottom-up RGBA8 rows and converts at the edges: decoding flips the file's rows
// on the way in, and TopDown flips them back for both encoders. Changes to the pixels raise
// version_, which is how a holder of an older number can tell that the picture differs. ReadPixels
// fills a picture from a camera's target through the current render backend, by way of a scratch
// buffer. Refused or failed loads return before any member is touched.
constexpr int kMaxSide = 4096;
// Also keeps the input length well inside an int, which is what the stb calls take.
constexpr size_t kMaxInput = 16u * 1024u * 1024u;

// Callback for the stb writers, which may deliver one file in several pieces; each is appended in
// the order it arrives. `context` is the output vector passed to the writer.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The files are top-down; our rows are bottom-up.
std::vector<uint8_t> TopDown(const Picture& p, int channels) {
  const int w = p.Width(), h = p.Height();
  std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
  for (int y = 0; y < h; ++y) {
    // With h = 3, output row 0 comes from stored row 2, and row 2 from row 0. The source stride is
    // always 4 bytes a pixel, whatever `channels` is.
    const uint8_t* src = p.Pixels() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    uint8_t* dst = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * static_cast<size_t>(channels);
    if (channels == 4) {
      std::memcpy(dst, src, static_cast<size_t>(w) * 4);
    } else {
      for (int x = 0; x < w; ++x) {
        // With 3 channels this copies r, g and b and skips the alpha byte.
        std::memcpy(dst + x * channels, src + x * 4, static_cast<size_t>(channels));
      }
    }
  }
  return rows;
}
}  // namespace

Picture::Picture(int width, int height)
    : Texture(Kind::Picture, std::max(width, 1), std::max(height, 1), detail::GpuKind::Texture) {
  // The base has already clamped the sides; this allocates and blackens the pixels to match them.
  Resize(width_, height_);
}

void Picture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  // Alpha is every fourth byte, starting at offset 3; without this pass the zeroed pixels would be
  // transparent.
  for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  ++version_;
}

Color32 Picture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p =
      pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Picture::SetPixel(int x, int y, const Color32& c) {
  // Nothing is written here, so the version stays as it was.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++version_;
}

void Picture::Fill(const Color32& c) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
  ++version_;
}

// The version rises at the call, not at the writes, so each round of changes needs a fresh call.
// The pointer must not be kept across Resize or LoadImage, which can reallocate the pixels.
uint8_t* Picture::MutablePixels() {
  ++version_;
  return pixels_.data();
}

bool Picture::LoadImage(const uint8_t* bytes, size_t size) {
  if (!bytes || size == 0) {
    Log("RENDER", "LoadImage: no bytes; the picture is unchanged", LogLevel::Warn);
    return false;
  }
  if (size > kMaxInput) {
    Log("RENDER", "LoadImage: over 16 MiB of input refused; the picture is unchanged", LogLevel::Warn);
    return false;
  }
  int w = 0, h = 0, channels = 0;
  const int len = static_cast<int>(size);
  if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
    Log("RENDER", std::string("LoadImage: not a PNG or JPEG (") + stbi_failure_reason() + "); the picture is unchanged",
        LogLevel::Warn);
    return false;
  }
  if (w > kMaxSide || h > kMaxSide || w < 1 || h < 1) {
    Log("RENDER",
        "LoadImage: " + std::to_string(w) + " x " + std::to_string(h) +
            " is over 4096 pixels a side; the picture is unchanged",
        LogLevel::Warn);
    return false;
  }
  stbi_uc* data = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
  if (!data) {
    Log("RENDER", std::string("LoadImage: cannot decode (") + stbi_failure_reason() + "); the picture is unchanged",
        LogLevel::Warn);
    return false;
  }
  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::memcpy(pixels_.data() + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(y) * row, row);
  }
  stbi_image_free(data);
  ++version_;
  return true;
}

std::vector<uint8_t> Picture::EncodePng() const {
  std::vector<uint8_t> rows = TopDown(*this, 4), out;
  // A failed encode may leave part of a file in `out`; clearing it makes an empty result mean
  // failure, which WritePng relies on.
  if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, rows.data(), width_ * 4)) out.clear();
  return out;
}

std::vector<uint8_t> Picture::EncodeJpg() const {
  std::vector<uint8_t> rows = TopDown(*this, 3), out;
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 3, rows.data(), 75)) out.clear();
  return out;
}

bool Picture::WritePng(const std::string& path) const {
  std::vector<uint8_t> png = EncodePng();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // A file that did not open fails at the write, so it shares this error path with a failed
  // encode.
  if (png.empty() || !file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
    Log("RENDER", "cannot write the picture " + path, LogLevel::Error);
    return false;
  }
  return true;
}

bool Picture::ReadPixels(const Camera& camera, int x, int y, int w, int h) {
  const RenderTexture* target = camera.target.get();
  if (!target) {
    Log("RENDER", "ReadPixels: the camera draws to the screen, not a picture; nothing read", LogLevel::Warn);
    return false;
  }
  // Clip the source rectangle to the target, then to this picture.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min({x + w, target->Width(), x0 + width_}), y1 = std::min({y + h, target->Height(), y0 + height_});
  const int cw = x1 - x0, ch = y1 - y0;
  if (cw <= 0 || ch <= 0) return true;
  const int dx = x0 - x, dy = y0 - y;
  // Scratch kept between calls: a live view reads ten times a second.
  static thread_local std::vector<uint8_t> scratch;
  scratch.assign(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4, 0);
  for (size_t i = 3; i < scratch.size(); i += 4) scratch[i] = 255;
  if (RenderBackend* backend = CurrentRenderBackend()) backend->ReadTarget(*target, x0, y0, cw, ch, scratch.data());
  for (int row = 0; row < ch; ++row) {
    if (dy + row >= height_) break;
    const int n = std::min(cw, width_ - dx);
    if (n <= 0) break;
    std::memcpy(pixels_.data() +
                    (static_cast<size_t>(dy + row) * static_cast<size_t>(width_) + static_cast<size_t>(dx)) * 4,
                scratch.data() + static_cast<size_t>(row) * static_cast<size_t>(cw) * 4, static_cast<size_t>(n) * 4);
  }
  ++version_;
  return true;
}

// Sides are clamped to at least 1, as for a picture, but no CPU pixels are allocated.
RenderTexture::RenderTexture(int width, int height)
    : Texture(Kind::RenderTarget, std::max(width, 1), std::max(height, 1), detail::GpuKind::RenderTarget) {}

// The null test comes first, so GetKind is never called through a null pointer.
bool IsPlainPicture(const Texture* texture) { return texture && texture->GetKind() == Texture::Kind::Picture; }

}  // namespace engine
