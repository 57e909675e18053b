// Camera: a perspective view of the world from its object (looking along the object's +z, +y
// up). Cameras draw in order of target (picture targets first, then the screen) and `depth`;
// each clears to the sky, a colour, only depth, or nothing, then draws the renderers whose
// layer is in `cullingMask`.
// Owns its settings and a reference to its target; lives on its object. Camera::Main() is the
// first camera flagged main on an active object, in creation order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/internal/registry.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClear { Sky, Color, DepthOnly, Nothing };

class Camera : public ComponentT<Camera> {
 public:
  const char* TypeName() const override { return "Camera"; }

  float fieldOfView = 60;  // vertical, degrees
  float near = 0.3f;
  float far = 1000;
  uint32_t cullingMask = 0xFFFFFFFFu;
  CameraClear clear = CameraClear::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;
  RenderTextureRef target;  // null: the screen
  bool isMain = false;

  // Width / height of what it draws into (the screen's size from Device).
  float Aspect() const;
  // World to GL view space (x right, y up, looking down -z).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels from the lower left (z = distance in front), as if the world were flat.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled cameras on active objects, in creation order.
  static const std::vector<Camera*>& Active();
  static Handle<Camera> Main();
  detail::RegistryIndex& RegistrySlot() { return registered_; }

 private:
  detail::RegistryIndex registered_;
};

// The object of Camera::Main(), or null.
Handle<Object> MainCamera();

}  // namespace engine
