// The speed lines' tilt (rotate_particle_speed.h).
#include "game/track/rotate_particle_speed.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/device/device.h"

float RotateParticleSpeed::AngleFor(int width, int height) const {
  const float q = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  const float angle = (-120.0f - numChange) + numChange * q * 1.6666666f;
  return std::clamp(angle, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
  GetObject().SetEulerAngles({0, AngleFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight()), 0});
}
