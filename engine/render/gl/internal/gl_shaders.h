// GLSL ES 3.00 sources of the GL backend's four programs: the world (meshes), the sky, blob
// shadows and particles. The bend and the fog are written once and pasted into each program
// that needs them, so every surface bends and fades by the same formulas.
// Internal to engine/render/gl; constant data only.
#pragma once

namespace engine::gl {

// Attribute locations shared by the programs and the vertex array set-up.
// clang-format off
enum Attribute : unsigned {
  kPosition = 0, kNormal = 1, kColor = 2, kUv = 3,
  kModel = 4,        // mat4: 4..7, per instance or a constant attribute for single draws
  kShadowParams = 8, // darkness, softness
  // Particles reuse the low slots: corner, position+size, colour, velocity+stretch.
  kCorner = 0, kParticlePos = 1, kParticleColor = 2, kParticleVel = 3,
};
// clang-format on

inline constexpr const char* kBendGlsl = R"(
uniform vec4 uBend;  // bendX, bendY, biasX, biasY
vec4 Bend(vec4 viewPos) {
  float d = max(0.0, -viewPos.z);
  viewPos.x += 0.001 * (uBend.x * d * d + uBend.z * d);
  viewPos.y += 0.001 * (uBend.y * d * d + uBend.w * d);
  return viewPos;
}
)";

inline constexpr const char* kFogGlsl = R"(
uniform vec4 uFog;        // start, end, on
uniform vec3 uFogColor;
uniform vec4 uHeightFog;  // top, range, on
uniform vec3 uHeightFogColor;
// How much of the surface shows through the fog: 1 = all, 0 = only fog.
float DistanceFogKeep(float dist) {
  if (uFog.z < 0.5) return 1.0;
  if (uFog.y <= uFog.x) return dist < uFog.y ? 1.0 : 0.0;
  return clamp((uFog.y - dist) / (uFog.y - uFog.x), 0.0, 1.0);
}
float HeightFogAmount(float worldY) {
  if (uHeightFog.z < 0.5) return 0.0;
  return clamp((uHeightFog.x - worldY) / max(uHeightFog.y, 1e-4), 0.0, 1.0);
}
vec3 ApplyFog(vec3 c, float dist, float worldY) {
  c = mix(uFogColor, c, DistanceFogKeep(dist));
  return mix(c, uHeightFogColor, HeightFogAmount(worldY));
}
)";

inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform vec3 uTint;
uniform float uLit;
out vec4 vColor;
out vec3 vViewPos;
out float vWorldY;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation-and-scale matrix: each column divided by its squared
  // length. Exact without shear, which the engine's transforms do not make.
  vec3 c0 = aModel[0].xyz, c1 = aModel[1].xyz, c2 = aModel[2].xyz;
  vec3 n = normalize(mat3(aModel) * (aNormal / vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2))));
  vec3 light = uAmbient + max(dot(n, uToLight), 0.0) * uLightColor;
  vec4 base = aColor * uColor;
  vColor = vec4(base.rgb * mix(vec3(1.0), light, uLit) * uTint, base.a);
  vec4 viewPos = uView * world;
  vViewPos = viewPos.xyz;
  vWorldY = world.y;
  vUv = aUv;
  gl_Position = uProjection * Bend(viewPos);
}
)";

inline constexpr const char* kWorldFragment = R"(
uniform sampler2D uTexture;
uniform float uTextured;  // 0: skip the fetch, most of the world is vertex colour only
in vec4 vColor;
in vec3 vViewPos;
in float vWorldY;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTextured > 0.5) c *= texture(uTexture, vUv);
  fragColor = vec4(ApplyFog(c.rgb, length(vViewPos), vWorldY), c.a);
}
)";

inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle over the whole screen, at the far plane.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
uniform mat4 uInverseViewProjection;  // rotation-only view: directions, not points
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uRotation;  // degrees about y
in vec2 vNdc;
out vec4 fragColor;
float Hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
// Flat, hard-edged clouds: a few round puffs on a flat base, one cloud or none per sector of
// the horizon. 0 outside, 1 in the lit top, 0.5 in the shaded base.
float Cloud(float azimuth, float e) {
  const float sectors = 14.0;
  float a = azimuth / 6.2831853 * sectors;
  float id = floor(a);
  if (Hash(id + 3.0) < 0.25) return 0.0;
  float width = 0.30 + 0.12 * Hash(id + 7.0);
  vec2 p = vec2((fract(a) - 0.5) / width, (e - (0.06 + 0.12 * Hash(id))) / (0.449 * width));
  if (p.y < -0.28) return 0.0;
  float d = min(length(p - vec2(0.0, 0.05)) - 0.42,
                min(length(p - vec2(-0.42, -0.08)) - 0.3, length(p - vec2(0.45, -0.1)) - 0.27));
  d = min(d, max(abs(p.x) - 0.62, abs(p.y + 0.15) - 0.13));
  if (d > 0.0) return 0.0;
  return p.y < -0.12 ? 0.5 : 1.0;
}
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  float e = dir.y;
  vec3 c = e >= 0.0 ? mix(uHorizon, uTop, pow(clamp(e, 0.0, 1.0), 0.55))
                    : mix(uHorizon, uBottom, clamp(-e * 4.0, 0.0, 1.0));
  float cloud = Cloud(atan(dir.x, dir.z) + radians(uRotation) + 3.14159265, e);
  if (cloud > 0.0) c = cloud > 0.75 ? vec3(1.0) : mix(vec3(1.0), uHorizon, 0.45);
  fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;  // unit quad in x-z
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec2 aParams;    // darkness, softness
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vLocal;
out vec2 vParams;
out vec3 vViewPos;
out float vWorldY;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec4 viewPos = uView * world;
  vLocal = aPosition.xz * 2.0;
  vParams = aParams;
  vViewPos = viewPos.xyz;
  vWorldY = world.y;
  gl_Position = uProjection * Bend(viewPos);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in vec2 vParams;
in vec3 vViewPos;
in float vWorldY;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float soft = clamp(vParams.y, 0.001, 1.0);
  float a = vParams.x * (1.0 - smoothstep(1.0 - soft, 1.0, r));
  // Shadows fade into the fog with the ground they lie on.
  a *= DistanceFogKeep(length(vViewPos)) * (1.0 - HeightFogAmount(vWorldY));
  // Drawn with a multiplying blend: what lies below is scaled by this.
  fragColor = vec4(vec3(1.0 - a), 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;        // -0.5..0.5
layout(location = 1) in vec4 aPositionSize;  // world position, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aVelocity;      // world velocity, extra length per unit of speed (0: facing)
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vViewPos;
out float vWorldY;
void main() {
  vec4 centre = uView * vec4(aPositionSize.xyz, 1.0);
  vViewPos = centre.xyz;
  vWorldY = aPositionSize.y;
  centre = Bend(centre);
  float size = aPositionSize.w;
  vec2 offset = aCorner * size;
  if (aVelocity.w > 0.0) {
    // Stretched along the on-screen direction of travel (speed lines).
    vec3 v = mat3(uView) * aVelocity.xyz;
    vec2 along = length(v.xy) > 1e-5 ? normalize(v.xy) : vec2(0.0, 1.0);
    vec2 across = vec2(-along.y, along.x);
    float len = size + length(aVelocity.xyz) * aVelocity.w;
    offset = along * aCorner.y * len + across * aCorner.x * size;
  }
  centre.xy += offset;
  vColor = aColor;
  vUv = aCorner + 0.5;
  gl_Position = uProjection * centre;
}
)";

inline constexpr const char* kParticleFragment = R"(
uniform sampler2D uTexture;
uniform float uAdditive;
in vec4 vColor;
in vec2 vUv;
in vec3 vViewPos;
in float vWorldY;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  float keep = DistanceFogKeep(length(vViewPos)) * (1.0 - HeightFogAmount(vWorldY));
  if (uAdditive > 0.5) {
    fragColor = vec4(c.rgb * c.a * keep, 1.0);
  } else {
    fragColor = vec4(ApplyFog(c.rgb, length(vViewPos), vWorldY), c.a);
  }
}
)";

}  // namespace engine::gl
