// The default pointer ray of collider pointer events: the main camera's ray through the point.
#pragma once

#include <optional>

#include "platform/math/ray.h"

namespace platform {

// Camera::Main()->ScreenPointToRay(screenPoint), or none when there is no main camera.
std::optional<Ray> MainCameraPointerRay(Vector2 screenPoint);

}  // namespace platform
