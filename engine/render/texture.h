// Textures: pictures (RGBA8 pixels kept on the CPU, rows bottom-up, row 0 at the bottom) and
// render targets (pixels that live on the GPU, drawn by a camera). Pictures load PNG and JPEG,
// encode PNG and JPEG and read back a camera's target.
// Owns the pixels and the GPU slot; a changed picture is uploaded again at its next draw.
// Textures are shared assets held by shared pointer. Every operation here is synchronous.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/internal/gpu_slot.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;

class Texture {
 public:
  enum class Kind { Picture, RenderTarget, Atlas };
  virtual ~Texture() = default;
  Kind GetKind() const { return kind_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Bilinear sampling; false gives hard pixels.
  bool smooth = true;
  detail::GpuSlot& Gpu() const { return gpu_.Get(); }

 protected:
  Texture(Kind kind, int width, int height, detail::GpuKind gpuKind)
      : kind_(kind), width_(width), height_(height), gpu_(gpuKind) {}
  Kind kind_;
  int width_, height_;

 private:
  detail::OwnedGpuSlot gpu_;
};

class Picture : public Texture {
 public:
  // Opaque black; sides below 1 become 1.
  Picture(int width, int height);
  static std::shared_ptr<Picture> Create(int width, int height) { return std::make_shared<Picture>(width, height); }

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color32& c);
  void Fill(const Color32& c);
  // Opaque black at the new size.
  void Resize(int width, int height);
  // Row-major RGBA8, row 0 at the bottom. Writing through MutablePixels marks it changed.
  const uint8_t* Pixels() const { return pixels_.data(); }
  uint8_t* MutablePixels();
  uint64_t Version() const { return version_; }

  // PNG or JPEG. The picture takes the decoded size; false and unchanged on failure (one
  // RENDER: line). Over 4096 pixels a side or 16 MiB of input is refused.
  bool LoadImage(const uint8_t* bytes, size_t size);
  bool LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }
  // Files show upright: rows are written top-down. JPEG is baseline, quality 75, alpha dropped.
  std::vector<uint8_t> EncodePng() const;
  std::vector<uint8_t> EncodeJpg() const;
  bool WritePng(const std::string& path) const;

  // Copies w x h pixels from (x, y), counted from the lower left of the camera's picture target,
  // as of its last finished render, into this picture's lower left (clipped to both). No
  // drawing backend (headless) or a target never drawn: black. A camera without a picture
  // target: false and one RENDER: line.
  bool ReadPixels(const Camera& camera, int x, int y, int w, int h);

 private:
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

// What a camera draws into instead of the screen: colour and depth on the GPU.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height);
  static std::shared_ptr<RenderTexture> Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
  }
};

using TextureRef = std::shared_ptr<Texture>;
using PictureRef = std::shared_ptr<Picture>;
using RenderTextureRef = std::shared_ptr<RenderTexture>;

// True for a Picture; false for render targets, atlases and null.
bool IsPlainPicture(const Texture* texture);
inline bool IsPlainPicture(const TextureRef& texture) { return IsPlainPicture(texture.get()); }

}  // namespace engine
