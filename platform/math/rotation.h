// Rotation conventions on glm.
//
// World space is left-handed (+x right, +y up, +z forward). Euler angles are degrees and apply
// z first, then x, then y: R = Ry * Rx * Rz. Angles read back from a rotation lie in 0..360.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// Rotation by `degrees` about `axis` (normalised here).
Quaternion AngleAxis(float degrees, Vector3 axis);
// R = Ry * Rx * Rz for Euler angles in degrees.
Quaternion EulerToQuat(Vector3 degrees);
// Euler angles in degrees, each in 0..360, that EulerToQuat maps back to `rotation`.
Vector3 QuatToEuler(Quaternion rotation);
// Component-wise lerp on the shorter arc, t clamped to 0..1, normalised.
Quaternion QuatLerp(Quaternion a, Quaternion b, float t);
// Spherical interpolation, t clamped to 0..1.
Quaternion QuatSlerp(Quaternion a, Quaternion b, float t);
// Unsigned angle in degrees between two rotations.
float QuatAngle(Quaternion a, Quaternion b);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0));
// The smallest rotation taking direction `from` to direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);

// Unsigned angle between two directions in degrees (0..180); 0 if either is zero.
float Angle(Vector3 from, Vector3 to);
// Angle(from, to), negative when dot(axis, cross(from, to)) < 0. From up to right about +z is -90.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

// Rotations that map the local axes to world.
inline Vector3 Forward(Quaternion q) {
  return q * Vector3(0, 0, 1);
}
inline Vector3 Right(Quaternion q) {
  return q * Vector3(1, 0, 0);
}
inline Vector3 Up(Quaternion q) {
  return q * Vector3(0, 1, 0);
}

}  // namespace platform
