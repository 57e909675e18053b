// Material properties.
#include "engine/render/material.h"

namespace engine {

MaterialRef Material::Create(const Color& color, bool lit) {
  auto m = std::make_shared<Material>();
  m->color_ = color;
  m->lit = lit;
  return m;
}

MaterialRef Material::CreateUnlit(const Color& color) { return Create(color, false); }

// The main colour stays opaque white, so IsTransparent() is false for a sky; the gradient lives
// only in the named properties.
MaterialRef Material::CreateSky(const Color& top, const Color& horizon, const Color& bottom) {
  auto m = Create(Color::White(), false);
  m->name = "Sky";
  m->shader = ShaderKind::Sky;
  m->SetColor("_SkyTop", top);
  m->SetColor("_SkyHorizon", horizon);
  m->SetColor("_SkyBottom", bottom);
  m->SetFloat("_Rotation", 0);
  return m;
}

// Overwrites an existing entry in place, so a name occurs once in the list and the first match in
// GetColor is the current value.
void Material::SetColor(std::string_view property, const Color& c) {
  for (auto& [n, v] : colors_) {
    if (n == property) {
      v = c;
      return;
    }
  }
  colors_.emplace_back(std::string(property), c);
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
  for (const auto& [n, v] : colors_) {
    if (n == property) return v;
  }
  return fallback;
}

// Floats are kept apart from colours: the same name may be set in both without one replacing the
// other.
void Material::SetFloat(std::string_view property, float value) {
  for (auto& [n, v] : floats_) {
    if (n == property) {
      v = value;
      return;
    }
  }
  floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  for (const auto& [n, v] : floats_) {
    if (n == property) return v;
  }
  return fallback;
}

// Looks in both lists, so true does not tell which kind the property is; GetFloat on a name set
// only as a colour still returns its fallback.
bool Material::HasProperty(std::string_view property) const {
  for (const auto& [n, v] : floats_) {
    if (n == property) return true;
  }
  for (const auto& [n, v] : colors_) {
    if (n == property) return true;
  }
  return false;
}

}  // namespace engine
