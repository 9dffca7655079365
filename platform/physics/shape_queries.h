// Exact ray tests against the primitive shapes.
//
// Bullet's convex ray casts are approximate (a GJK cast can miss a box face-on, the sub-simplex
// cast is off by about 1e-2 in its normals), and the game reads hit points and normals directly,
// so rays against boxes, spheres and capsules are solved in closed form here. Bullet still does
// the broad phase, triangle meshes, sweeps and contacts.
//
// Every test takes a unit direction and a maximum distance and reports the entry point of the
// ray: a ray whose origin is inside the shape does not hit it. A ray that starts on the surface
// and enters hits at distance 0.
#pragma once

#include <optional>

#include "platform/math/rotation.h"
#include "platform/physics/collider_shape.h"

namespace platform {

struct ShapeRayHit {
  float distance = 0.0f;
  Vector3 normal{0, 0, 0};  // unit, outward at the entry point
};

std::optional<ShapeRayHit> RayBox(Vector3 origin, Vector3 direction, float maxDistance,
                                  Vector3 center, Quaternion rotation, Vector3 halfExtents);
std::optional<ShapeRayHit> RaySphere(Vector3 origin, Vector3 direction, float maxDistance,
                                     Vector3 center, float radius);
// A capsule is every point within `radius` of the segment from `a` to `b`.
std::optional<ShapeRayHit> RayCapsule(Vector3 origin, Vector3 direction, float maxDistance,
                                      Vector3 a, Vector3 b, float radius);

// Dispatches on the shape's kind; meshes and empty shapes give no hit here.
std::optional<ShapeRayHit> RayPrimitive(Vector3 origin, Vector3 direction, float maxDistance,
                                        const ColliderShape& shape);

// The point on the segment a..b closest to p.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);

}  // namespace platform
