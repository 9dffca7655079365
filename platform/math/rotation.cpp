#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a value just under 0 can round up to exactly 360.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

Quaternion AngleAxis(float degrees, Vector3 axis) {
  float length = glm::length(axis);
  if (length < 1e-12f) return Quaternion(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quaternion EulerToQuat(Vector3 degrees) {
  Quaternion rx = glm::angleAxis(degrees.x * kDeg2Rad, Vector3(1, 0, 0));
  Quaternion ry = glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0));
  Quaternion rz = glm::angleAxis(degrees.z * kDeg2Rad, Vector3(0, 0, 1));
  return ry * rx * rz;
}

Vector3 QuatToEuler(Quaternion q) {
  // For R = Ry * Rx * Rz the matrix entries give: m12 = -sin(x),
  // m02 = cos(x) sin(y), m22 = cos(x) cos(y), m10 = cos(x) sin(z), m11 = cos(x) cos(z)
  // (row, column). glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y;
  float z;
  if (std::abs(sinX) < 0.999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return Vector3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quaternion QuatLerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (glm::dot(a, b) < 0.0f) b = -b;
  Quaternion r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
               a.z + (b.z - a.z) * t);
  return glm::normalize(r);
}

Quaternion QuatSlerp(Quaternion a, Quaternion b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

float QuatAngle(Quaternion a, Quaternion b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  if (glm::length(forward) < 1e-12f) return Quaternion(1, 0, 0, 0);
  Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: any perpendicular right will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local x, y, z in world
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  if (glm::length(from) < 1e-12f || glm::length(to) < 1e-12f) return Quaternion(1, 0, 0, 0);
  Vector3 f = glm::normalize(from);
  Vector3 t = glm::normalize(to);
  float cosine = glm::dot(f, t);
  if (cosine < -0.999999f) {
    Vector3 axis = glm::cross(Vector3(1, 0, 0), f);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), f);
    return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
  }
  Vector3 axis = glm::cross(f, t);
  float s = std::sqrt((1.0f + cosine) * 2.0f);
  return glm::normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

float Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0.0f;
  float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  Vector3 c(from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z,
            from.x * to.y - from.y * to.x);
  float angle = Angle(from, to);
  return glm::dot(axis, c) < 0.0f ? -angle : angle;
}

}  // namespace platform
