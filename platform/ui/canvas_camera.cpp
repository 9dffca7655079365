// The camera part of canvases: placing a camera canvas in front of its world camera and
// bringing screen points onto its plane. Until cameras exist a camera canvas is an overlay.
#include "platform/ui/canvas.h"

namespace platform {

void Canvas::PlaceInFrontOfCamera(RectTransform& rect, Vector2 size) {
  (void)rect;
  (void)size;
}

Vector3 Canvas::ScreenToCameraPlane(Vector2 screenPoint) const { return Vector3(screenPoint, 0.0f); }

}  // namespace platform
