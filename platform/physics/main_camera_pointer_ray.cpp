/*
 * Asks the main camera for the ray through a screen point, and gives none when no main camera
 * exists.
 */
#include "platform/physics/main_camera_pointer_ray.h"

#include "platform/render/camera.h"

namespace platform {

std::optional<Ray> MainCameraPointerRay(Vector2 screenPoint) {
  Camera* camera = Camera::Main();
  if (camera == nullptr) return std::nullopt;
  return camera->ScreenPointToRay(screenPoint);
}

}  // namespace platform
