// Materials: how a surface is coloured — a main colour, an optional texture, lit or unlit,
// opaque or transparent, one- or two-sided — plus named colours and floats that special shaders
// read (the sky's "_Rotation"). Owns those values only; textures are shared with it.
// Materials are shared assets (MaterialRef): SetColor on one changes every renderer using it,
// which is how the game recolours a backdrop or a traffic light at run time.
// Lifetime: as long as a reference holds it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind {
  Standard,  // vertex colour x colour x texture, lit or unlit, fogged and bent
  Sky,       // the sky gradient: "_SkyTop", "_SkyHorizon", "_SkyBottom" colours, "_Rotation"
};

enum class BlendMode { Alpha, Additive };

class Material {
 public:
  static std::shared_ptr<Material> Create(const Color& color = Color::White(), bool lit = true);
  static std::shared_ptr<Material> CreateUnlit(const Color& color = Color::White());
  static std::shared_ptr<Material> CreateSky(const Color& top, const Color& horizon, const Color& bottom);

  std::string name;
  ShaderKind shader = ShaderKind::Standard;
  bool lit = true;
  // Drawn after the opaque world, back to front, blended; also when the colour's alpha is < 1.
  bool transparent = false;
  bool doubleSided = false;
  BlendMode blend = BlendMode::Alpha;
  TextureRef texture;

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // Named values; an unknown name reads as the fallback.
  void SetColor(std::string_view property, const Color& c);
  Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0) const;
  bool HasProperty(std::string_view property) const;

  bool IsTransparent() const { return transparent || color_.a < 1.0f; }

 private:
  Color color_ = Color::White();
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
