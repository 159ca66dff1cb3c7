/*
 * Implements the quaternion operations and a saturating integer add. fromEuler() and toEuler()
 * must agree on the Y * X * Z order, so changing one means changing the other.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <climits>

namespace nv {

namespace {
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

Quat axisAngle(float ax, float ay, float az, float radians) {
  float s = std::sin(radians / 2);
  return {std::cos(radians / 2), ax * s, ay * s, az * s};
}

// fmod() keeps the sign, so -90 becomes 270. Values within a hair of 360 snap to 0, so rounding
// noise around zero does not show as a full turn.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}
}  // namespace

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Quat Quat::fromEuler(Vec3 d) {
  Quat qx = axisAngle(1, 0, 0, d.x * kDegToRad);
  Quat qy = axisAngle(0, 1, 0, d.y * kDegToRad);
  Quat qz = axisAngle(0, 0, 1, d.z * kDegToRad);
  return qy * qx * qz;
}

Vec3 Quat::toEuler() const {
  // Inverse of fromEuler (Y * X * Z).
  float sinX = 2 * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin() returns NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.9999f) {
    // Near 90 degrees of X, the Y and Z turns share an axis, so the whole turn goes to Y.
    ex = std::asin(sinX);
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  }
  return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

// inverse() only flips signs, so this holds for unit quaternions only.
Vec3 Quat::rotate(Vec3 v) const {
  Quat p{0, v.x, v.y, v.z};
  Quat r = (*this) * p * inverse();
  return {r.x, r.y, r.z};
}

int addSaturated(int a, long long b) {
  // Limiting b first keeps the 64-bit addition itself from overflowing.
  long long sum = static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN * 2LL, INT_MAX * 2LL);
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace nv
