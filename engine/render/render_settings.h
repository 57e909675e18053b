// The world's light and atmosphere: distance fog, height fog, the one directional light with
// its ambient term, per-layer tints and the sky material cameras clear to.
// Owns these process-wide values; they stay until changed (a scene sets its own) and headless
// keeps them exactly as set. Main thread only.
#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class RenderSettings {
 public:
  // Linear fog by view distance d: f = clamp((end - d) / (end - start), 0, 1), shown colour =
  // mix(fog, lit, f). SetFog turns it on.
  static void SetFog(const Color& color, float start, float end);
  static void SetFogEnabled(bool on);
  static bool FogEnabled();
  static const Color& FogColor();
  static float FogStart();
  static float FogEnd();

  // Extra fog below topY, full at topY - range (world height). Off until set.
  static void SetHeightFog(const Color& color, float topY, float range);
  static void DisableHeightFog();
  static bool HeightFogEnabled();
  static const Color& HeightFogColor();
  static float HeightFogTop();
  static float HeightFogRange();

  // direction: where the light travels (normalised here); colour scales the diffuse term.
  static void SetLight(const Vector3& direction, const Color& color, const Color& ambient);
  static const Vector3& LightDirection();
  static const Color& LightColor();
  static const Color& AmbientColor();

  // Multiplies the lit colour of everything on that layer (0..31; others ignored).
  static void SetLayerTint(int layer, const Color& tint);
  static const Color& LayerTint(int layer);

  // The material of cameras that clear to sky (a ShaderKind::Sky material). A default gradient
  // until set.
  static void SetSky(MaterialRef sky);
  static const MaterialRef& Sky();

  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace engine
