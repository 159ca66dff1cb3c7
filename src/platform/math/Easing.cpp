/*
 * Turns linear progress into eased progress and converts curves to and from their text names.
 * ease() settles both ends itself and passes only values strictly between 0 and 1 to evaluate(),
 * whose formulas rely on that range. easeFromName() has no table of its own: it walks kAllEases
 * and compares against easeName(). A new curve therefore needs a case in both switches and an
 * entry in that array.
 */
#include "platform/math/Easing.h"

#include <cctype>
#include <cmath>

namespace nv {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;  // the classic 10% overshoot
// About 2.595. It is larger than the plain value because the in-out curve halves each side's
// height, which would shrink the overshoot too.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
// A factor on the angle, not a length in t: the formulas multiply it by 10t, so one oscillation
// spans 0.3 of the progress.
constexpr double kElasticPeriod = 2 * kPiD / 3;
constexpr double kElasticInOutPeriod = 2 * kPiD / 4.5;

// Four parabolas of equal steepness. Since n equals d squared, each reaches exactly 1 where it
// meets the next, so the curve has no jumps; changing one constant alone would break the joins.
double outBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Measures t from the middle of this arc, where the curve dips to 0.75. For t = 0.5 the result
    // is 0.015625 + 0.75 = 0.765625.
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// In, out and in-out of t^power.
double inPower(double t, int power) { return std::pow(t, power); }
double outPower(double t, int power) { return 1 - std::pow(1 - t, power); }
// Both halves give 0.5 at t = 0.5. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double inOutPower(double t, int power) {
  return t < 0.5 ? std::pow(2, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

double evaluate(Ease curve, double t) {
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return inPower(t, 2);
    case Ease::OutQuad:
      return outPower(t, 2);
    case Ease::InOutQuad:
      return inOutPower(t, 2);
    case Ease::InCubic:
      return inPower(t, 3);
    case Ease::OutCubic:
      return outPower(t, 3);
    case Ease::InOutCubic:
      return inOutPower(t, 3);
    case Ease::InQuart:
      return inPower(t, 4);
    case Ease::OutQuart:
      return outPower(t, 4);
    case Ease::InOutQuart:
      return inOutPower(t, 4);
    case Ease::InQuint:
      return inPower(t, 5);
    case Ease::OutQuint:
      return outPower(t, 5);
    case Ease::InOutQuint:
      return inOutPower(t, 5);
    case Ease::InSine:
      return 1 - std::cos(t * kPiD / 2);
    case Ease::OutSine:
      return std::sin(t * kPiD / 2);
    case Ease::InOutSine:
      return -(std::cos(kPiD * t) - 1) / 2;
    // The exponential never reaches 0: at t = 0 this would be 2^-10, about 0.001, which is why
    // ease() handles the ends.
    case Ease::InExpo:
      return std::pow(2, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    // The circle curves need t within 0..1; outside it the square root could get a negative
    // argument and return NaN.
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // Negative until t passes about 0.63, which is the pull backwards: t = 0.5 gives about -0.088.
    case Ease::InBack:
      return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      double u = t - 1;
      return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      constexpr double c = kBackInOutOvershoot;
      if (t < 0.5) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
      double u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    // The 10.75 shift puts the sine at -1 when t = 1, so the curve arrives at 1.
    case Ease::InElastic:
      return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * kElasticPeriod);
    case Ease::OutElastic:
      return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * kElasticPeriod) + 1;
    // With 11.125 the sine is -1 at t = 0.5, so both halves meet at 0.5.
    case Ease::InOutElastic:
      return t < 0.5
                 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOutPeriod)) / 2
                 : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOutPeriod)) / 2 + 1;
    // The in-bounce is the out-bounce turned around in both time and value.
    case Ease::InBounce:
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

// tolower() is undefined for negative values, hence the casts to unsigned char.
bool sameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Both strings must end together, so "easeIn" does not match "easeInQuad".
  return i == a.size() && !b[i];
}

}  // namespace

// The negated test also catches NaN, which gives 0.
float ease(Ease curve, float t) {
  // Several curves only come close to their ends in floating point; the ends must be exact.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return static_cast<float>(evaluate(curve, t));
}

// Returns string literals, so callers may keep the pointer and must not free it.
const char* easeName(Ease curve) {
  switch (curve) {
    case Ease::Linear:
      return "linear";
    case Ease::InQuad:
      return "easeInQuad";
    case Ease::OutQuad:
      return "easeOutQuad";
    case Ease::InOutQuad:
      return "easeInOutQuad";
    case Ease::InCubic:
      return "easeInCubic";
    case Ease::OutCubic:
      return "easeOutCubic";
    case Ease::InOutCubic:
      return "easeInOutCubic";
    case Ease::InQuart:
      return "easeInQuart";
    case Ease::OutQuart:
      return "easeOutQuart";
    case Ease::InOutQuart:
      return "easeInOutQuart";
    case Ease::InQuint:
      return "easeInQuint";
    case Ease::OutQuint:
      return "easeOutQuint";
    case Ease::InOutQuint:
      return "easeInOutQuint";
    case Ease::InSine:
      return "easeInSine";
    case Ease::OutSine:
      return "easeOutSine";
    case Ease::InOutSine:
      return "easeInOutSine";
    case Ease::InExpo:
      return "easeInExpo";
    case Ease::OutExpo:
      return "easeOutExpo";
    case Ease::InOutExpo:
      return "easeInOutExpo";
    case Ease::InCirc:
      return "easeInCirc";
    case Ease::OutCirc:
      return "easeOutCirc";
    case Ease::InOutCirc:
      return "easeInOutCirc";
    case Ease::InBack:
      return "easeInBack";
    case Ease::OutBack:
      return "easeOutBack";
    case Ease::InOutBack:
      return "easeInOutBack";
    case Ease::InElastic:
      return "easeInElastic";
    case Ease::OutElastic:
      return "easeOutElastic";
    case Ease::InOutElastic:
      return "easeInOutElastic";
    case Ease::InBounce:
      return "easeInBounce";
    case Ease::OutBounce:
      return "easeOutBounce";
    case Ease::InOutBounce:
      return "easeInOutBounce";
  }
  return "linear";
}

// The "ease" prefix is required: "EASEOUTBACK" is found, "OutBack" is not.
bool easeFromName(const std::string& name, Ease& out) {
  for (Ease e : kAllEases)
    if (sameIgnoringCase(name, easeName(e))) {
      out = e;
      return true;
    }
  return false;
}

}  // namespace nv
