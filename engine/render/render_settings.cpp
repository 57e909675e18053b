// Render settings storage.
#include "engine/render/render_settings.h"

#include <array>

namespace engine {
namespace {
// Holds the fog, light, layer tint and sky values in one shared struct that the setters write and
// the getters read in place. Getters for colours, the light direction and the sky return
// references into that struct, so a reference kept by a caller shows later changes. Setting either
// fog also switches it on, while switching it off keeps its numbers.
struct Settings {
  bool fog = false;
  Color fogColor{0.75f, 0.85f, 0.95f, 1};
  float fogStart = 50, fogEnd = 150;
  bool heightFog = false;
  Color heightFogColor{1, 1, 1, 1};
  float heightTop = 0, heightRange = 10;
  Vector3 lightDir = glm::normalize(Vector3(-0.4f, -1.0f, 0.6f));
  Color lightColor{1, 1, 1, 1};
  Color ambient{0.45f, 0.45f, 0.5f, 1};
  std::array<Color, 32> tints;
  MaterialRef sky;
  Settings() { tints.fill(Color::White()); }
};
// Built on first use, so it is ready even when called during another file's static initialisation.
Settings& S() {
  static Settings s;
  return s;
}
}  // namespace

void RenderSettings::SetFog(const Color& color, float start, float end) {
  S().fog = true;
  S().fogColor = color;
  S().fogStart = start;
  S().fogEnd = end;
}
void RenderSettings::SetFogEnabled(bool on) { S().fog = on; }
bool RenderSettings::FogEnabled() { return S().fog; }
const Color& RenderSettings::FogColor() { return S().fogColor; }
float RenderSettings::FogStart() { return S().fogStart; }
float RenderSettings::FogEnd() { return S().fogEnd; }

void RenderSettings::SetHeightFog(const Color& color, float topY, float range) {
  S().heightFog = true;
  S().heightFogColor = color;
  S().heightTop = topY;
  S().heightRange = range;
}
void RenderSettings::DisableHeightFog() { S().heightFog = false; }
bool RenderSettings::HeightFogEnabled() { return S().heightFog; }
const Color& RenderSettings::HeightFogColor() { return S().heightFogColor; }
float RenderSettings::HeightFogTop() { return S().heightTop; }
float RenderSettings::HeightFogRange() { return S().heightRange; }

void RenderSettings::SetLight(const Vector3& direction, const Color& color, const Color& ambient) {
  float len = glm::length(direction);
  // A zero vector has no direction to normalise and would divide by zero, so the light then points
  // straight down.
  S().lightDir = len > 0 ? direction / len : Vector3(0, -1, 0);
  S().lightColor = color;
  S().ambient = ambient;
}
const Vector3& RenderSettings::LightDirection() { return S().lightDir; }
const Color& RenderSettings::LightColor() { return S().lightColor; }
const Color& RenderSettings::AmbientColor() { return S().ambient; }

void RenderSettings::SetLayerTint(int layer, const Color& tint) {
  if (layer >= 0 && layer < 32) S().tints[static_cast<size_t>(layer)] = tint;
}
const Color& RenderSettings::LayerTint(int layer) {
  static const Color kWhite = Color::White();
  // The result is a reference, so the white for a layer outside 0 to 31 must be a static that
  // outlives the call.
  return layer >= 0 && layer < 32 ? S().tints[static_cast<size_t>(layer)] : kWhite;
}

void RenderSettings::SetSky(MaterialRef sky) { S().sky = std::move(sky); }
const MaterialRef& RenderSettings::Sky() {
  // Made on first request and then kept. Setting a null sky therefore brings the default gradient
  // back at the next call.
  if (!S().sky) S().sky = Material::CreateSky({0.35f, 0.6f, 0.95f, 1}, {0.8f, 0.9f, 1.0f, 1}, {0.85f, 0.88f, 0.9f, 1});
  return S().sky;
}

// Assigns over the same storage, so references handed out earlier stay valid and show the
// defaults.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace engine
