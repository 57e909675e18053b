// Maths for the whole engine and game: glm vectors and quaternions, colours, and the rounding,
// clamping, easing and damping helpers with the engine's exact rules (halves round to even,
// Lerp clamps t, angles wrap to (-180, 180]).
// Owns nothing; every function is pure.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Nearest whole number, halves to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
inline double RoundHalfEven(double x) {
  double r = std::floor(x + 0.5);
  if (r - x == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;  // exactly half way, odd: go down
  return r;
}
inline int RoundToInt(double x) { return static_cast<int>(RoundHalfEven(x)); }
inline float Round(float x) { return static_cast<float>(RoundHalfEven(x)); }
inline int CeilToInt(double x) { return static_cast<int>(std::ceil(x)); }
inline int FloorToInt(double x) { return static_cast<int>(std::floor(x)); }

template <class T>
constexpr T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float MoveTowards(float a, float b, float maxDelta) {
  if (std::fabs(b - a) <= maxDelta) return b;
  return a + (b > a ? maxDelta : -maxDelta);
}
inline Vector3 MoveTowards(const Vector3& a, const Vector3& b, float maxDelta) {
  Vector3 d = b - a;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return b;
  return a + d / len * maxDelta;
}

// b - a wrapped into (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// An angle read back in [0, 360).
inline float WrapAngle360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }

// Critically damped spring towards target; never overshoots. dt = 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt);
// Per axis along the shortest arc.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
Vector3 SmoothDampAngle(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt);

// Euler angles in degrees, composed as R = Ry * Rx * Rz (z first); read back in [0, 360).
Quaternion EulerToQuaternion(const Vector3& eulerDegrees);
Vector3 QuaternionToEuler(const Quaternion& q);

}  // namespace engine
