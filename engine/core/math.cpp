// Damping and Euler conversions (the exact formulas the game's feel was tuned with).
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0) return current;
  float omega = 2.0f / std::max(smoothTime, 0.0001f);
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float c = current - target;
  float k = (velocity + omega * c) * dt;
  velocity = (velocity - omega * k) * e;
  float out = target + (c + k) * e;
  if ((target - current) * (out - target) > 0) {  // overshot: settle on the target
    out = target;
    velocity = 0;
  }
  return out;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, dt);
}

Vector3 SmoothDampAngle(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt) {
  return {SmoothDampAngle(current.x, target.x, velocity.x, smoothTime, dt),
          SmoothDampAngle(current.y, target.y, velocity.y, smoothTime, dt),
          SmoothDampAngle(current.z, target.z, velocity.z, smoothTime, dt)};
}

Quaternion EulerToQuaternion(const Vector3& e) {
  Quaternion qx = glm::angleAxis(e.x * kDeg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(e.y * kDeg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(e.z * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
  // Inverse of R = Ry * Rx * Rz. With m = rotation matrix (column-major glm):
  // m[2][1] = -sin(x) ... read the angles back from the matrix entries.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Row r, column c is m[c][r] in glm.
  float sx = -m[2][1];
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

}  // namespace engine
