// Camera matrices and the camera list.
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace engine {
namespace {
// Turns a camera's object and settings into view and projection matrices, and keeps the enabled
// cameras in a registry. Main searches that registry in creation order, so the earliest living
// camera flagged main wins.
detail::Registry<Camera>& Reg() {
  static detail::Registry<Camera> r;
  return r;
}
}  // namespace

float Camera::Aspect() const {
  float w = static_cast<float>(target ? target->Width() : Device::ScreenWidth());
  float h = static_cast<float>(target ? target->Height() : Device::ScreenHeight());
  return h > 0 ? w / h : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Object& o = GetObject();
  // Built from position and rotation alone, so the object's scale does not distort the view.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
  // The engine looks along +z; GL's view space looks along -z.
  return glm::scale(glm::mat4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // Keeps the matrix finite: near 0 becomes 0.01, and near 0.3 with far 0.2 gives far 1.3.
  float n = near > 0 ? near : 0.01f;
  float f = far > n ? far : n + 1.0f;
  return glm::perspective(glm::radians(fieldOfView), aspect, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const float w = static_cast<float>(target ? target->Width() : Device::ScreenWidth());
  const float h = static_cast<float>(target ? target->Height() : Device::ScreenHeight());
  Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
  Vector4 clip = ProjectionMatrix(Aspect()) * view;
  // A point in the camera's own plane has no projection; the zero result avoids the division.
  if (clip.w == 0) return {0, 0, 0};
  // Maps -1..1 to 0..size. A negative z marks a point behind the camera, whose x and y come out
  // mirrored.
  return {(clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h, -view.z};
}

void Camera::OnEnable() { Reg().Add(this, registered_); }
void Camera::OnDisable() { Reg().Remove(registered_); }
const std::vector<Camera*>& Camera::Active() { return Reg().InOrder(); }

Handle<Camera> Camera::Main() {
  for (Camera* c : Active()) {
    if (c->isMain && c->IsAlive()) return HandleOf(c);
  }
  return {};
}

Handle<Object> MainCamera() {
  Handle<Camera> c = Camera::Main();
  return c ? c->OwnerHandle() : Handle<Object>{};
}

}  // namespace engine
