/*
 * Solves ray entry points into boxes, spheres and capsules in double precision and returns them as
 * floats. RayPrimitive picks the solver by shape kind, and a capsule is first turned into its
 * world segment. Spheres and capsule ends share SphereEntry, which rests on NearRoot. Distances
 * are world units only because the direction has unit length.
 */
#include "platform/physics/shape_queries.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using D3 = glm::dvec3;

D3 ToD(Vector3 v) {
  return D3(v);
}

// The nearer root of a quadratic a t^2 + 2 b t + c = 0 with a > 0, when real.
std::optional<double> NearRoot(double a, double b, double c) {
  // With the middle coefficient written as 2b, the usual factors of 4 and 2 cancel. A unit sphere
  // 5 ahead has b = -5 and c = 24, so the discriminant is 1 and the entry is at 4.
  double disc = b * b - a * c;
  if (disc < 0.0) return std::nullopt;
  return (-b - std::sqrt(disc)) / a;
}

// Entry distance of a ray into a sphere whose origin lies outside or on it.
std::optional<double> SphereEntry(const D3& o, const D3& d, const D3& c, double r) {
  D3 oc = o - c;
  double cterm = glm::dot(oc, oc) - r * r;
  double b = glm::dot(oc, d);
  if (b > 0.0 && cterm > 0.0) return std::nullopt;  // outside and moving away
  auto t = NearRoot(1.0, b, cterm);
  // From inside the sphere the roots have opposite signs, so the nearer one is negative and gives
  // no hit.
  if (!t || *t < 0.0) return std::nullopt;
  return t;
}

}  // namespace

Vector3 ColliderShape::SegmentStart() const {
  Vector3 axisVector(0, 0, 0);
  axisVector[axis] = halfSegment;
  return center - rotation * axisVector;
}

Vector3 ColliderShape::SegmentEnd() const {
  Vector3 axisVector(0, 0, 0);
  axisVector[axis] = halfSegment;
  return center + rotation * axisVector;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of zero length has no direction to project on; returning here avoids dividing by
  // zero.
  if (len2 <= 0.0f) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

std::optional<ShapeRayHit> RayBox(Vector3 origin, Vector3 direction, float maxDistance,
                                  Vector3 center, Quaternion rotation, Vector3 halfExtents) {
  // Slabs in the box's own frame.
  glm::dquat inv = glm::conjugate(glm::dquat(rotation));
  // For a unit quaternion the conjugate is the inverse, and a rotation keeps lengths, so distances
  // found in the box's frame hold in the world.
  D3 o = inv * (ToD(origin) - ToD(center));
  D3 d = inv * ToD(direction);
  D3 h = glm::abs(ToD(halfExtents));
  double tNear = -INFINITY, tFar = INFINITY;
  int nearAxis = -1;
  double nearSign = 0.0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing would give infinities
    // or NaN. It either stays between them throughout or misses.
    if (std::abs(d[i]) < 1e-12) {
      if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
      continue;
    }
    double t1 = (-h[i] - o[i]) / d[i];
    double t2 = (h[i] - o[i]) / d[i];
    // Entering through the face that looks against the direction.
    double sign = d[i] > 0.0 ? -1.0 : 1.0;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box once it has entered all slabs, so the latest entry counts and its
    // axis gives the normal. With half extents 1, a ray from (-3, 0.5, 0) along +x enters at 2
    // with normal (-1, 0, 0).
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return std::nullopt;
  }
  // No entry (origin inside or on no face crossed), behind the origin, or too far.
  if (nearAxis < 0 || tNear < 0.0 || tNear > maxDistance || tFar < 0.0) return std::nullopt;
  D3 n(0.0);
  n[nearAxis] = nearSign;
  ShapeRayHit hit;
  hit.distance = static_cast<float>(tNear);
  hit.normal = Vector3(glm::dquat(rotation) * n);
  return hit;
}

std::optional<ShapeRayHit> RaySphere(Vector3 origin, Vector3 direction, float maxDistance,
                                     Vector3 center, float radius) {
  D3 o = ToD(origin), d = ToD(direction), c = ToD(center);
  auto t = SphereEntry(o, d, c, radius);
  if (!t || *t > maxDistance) return std::nullopt;
  ShapeRayHit hit;
  hit.distance = static_cast<float>(*t);
  D3 n = o + d * *t - c;
  double len = glm::length(n);
  // A sphere of radius zero can leave no offset to normalise, so the normal faces back along the
  // ray.
  hit.normal = len > 0.0 ? Vector3(n / len) : -direction;
  return hit;
}

std::optional<ShapeRayHit> RayCapsule(Vector3 origin, Vector3 direction, float maxDistance,
                                      Vector3 a, Vector3 b, float radius) {
  D3 o = ToD(origin), d = ToD(direction), pa = ToD(a), pb = ToD(b);
  double r = radius;
  D3 ba = pb - pa;
  double baba = glm::dot(ba, ba);
  // Inside: the origin is closer than the radius to the segment.
  {
    double s = baba > 0.0 ? std::clamp(glm::dot(o - pa, ba) / baba, 0.0, 1.0) : 0.0;
    D3 q = o - (pa + ba * s);
    // Without this test, a ray starting in the middle of the capsule could report the entry into
    // an end sphere, which lies inside the shape.
    if (glm::dot(q, q) < r * r) return std::nullopt;
  }
  std::optional<double> best;
  if (baba > 0.0) {
    // The side: the infinite cylinder around the segment's line, kept where it lies between
    // the two end discs.
    D3 oa = o - pa;
    double bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    // Shrinks to zero as the ray turns parallel to the axis; the side is then skipped and the end
    // spheres decide alone.
    double qa = baba - bard * bard;
    double qb = baba * glm::dot(oa, d) - baoa * bard;
    double qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    if (qa > 1e-12 * baba) {
      if (auto t = NearRoot(qa, qb, qc); t && *t >= 0.0) {
        // Position along the axis scaled by the squared length, so 0 to baba spans the segment.
        // For a segment from (0, 0, 0) to (0, 2, 0), radius 0.5, a ray from (-3, 1, 0) along +x
        // gives t = 2.5 and y = 2, within 0 to 4.
        double y = baoa + *t * bard;
        if (y >= 0.0 && y <= baba) best = t;
      }
    }
  }
  // The end spheres.
  for (const D3& c : {pa, pb}) {
    // The earliest entry wins, which drops sphere entries that lie inside the cylinder.
    if (auto t = SphereEntry(o, d, c, r); t && (!best || *t < *best)) best = t;
  }
  if (!best || *best > maxDistance) return std::nullopt;
  Vector3 point = origin + direction * static_cast<float>(*best);
  // Pointing away from the closest segment point gives the right normal on both the side and the
  // caps.
  Vector3 n = point - ClosestOnSegment(point, a, b);
  float len = glm::length(n);
  ShapeRayHit hit;
  hit.distance = static_cast<float>(*best);
  hit.normal = len > 0.0f ? n / len : -direction;
  return hit;
}

std::optional<ShapeRayHit> RayPrimitive(Vector3 origin, Vector3 direction, float maxDistance,
                                        const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return RayBox(origin, direction, maxDistance, shape.center, shape.rotation,
                    shape.halfExtents);
    case ColliderShape::Kind::Sphere:
      return RaySphere(origin, direction, maxDistance, shape.center, shape.radius);
    case ColliderShape::Kind::Capsule:
      return RayCapsule(origin, direction, maxDistance, shape.SegmentStart(), shape.SegmentEnd(),
                        shape.radius);
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::None:
      break;
  }
  return std::nullopt;
}

}  // namespace platform
