/*
 * Maps a tween's linear progress to eased progress, and converts eases to and from their names.
 * Evaluate pins both ends and hands everything else to Raw, which works in double and is narrowed
 * to float only on return. The name functions use the enum's value as an index into kNames, so the
 * table's order must follow the Ease declaration.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;
// Half-waves of the Flash family; odd so the wave ends on 1.
constexpr int kFlashHalfWaves = 5;

// Four parabolas of equal steepness. Each later one shifts t to its own low point and adds that
// point's height, so that neighbours meet: at t = 1/2.75 the first gives 1, and the second gives
// 0.25 + 0.75 = 1.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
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

// Triangle wave 0 -> 1 -> 0 ... -> 1 over [0, 1].
double FlashWave(double t) {
  // For t = 0.3, f is 1.5: segment 1 is odd, so the wave is falling and gives 1 - 0.5 = 0.5. At t
  // = 1, segment 5 is odd with no fraction, which gives 1.
  const double f = t * kFlashHalfWaves;
  const double seg = std::floor(f);
  const double frac = f - seg;
  return (static_cast<long long>(seg) % 2 == 0) ? frac : 1.0 - frac;
}

double Raw(Ease ease, double t) {
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad:
      // The in-out eases join two half-height curves at 0.5. Here t = 0.25 gives 0.125 and t =
      // 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0 - std::pow(1.0 - t, 3.0);
    case Ease::InOutCubic:
      return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0 - std::pow(1.0 - t, 4.0);
    case Ease::InOutQuart:
      return t < 0.5 ? 8.0 * t * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.0 - std::pow(1.0 - t, 5.0);
    case Ease::InOutQuint:
      return t < 0.5 ? 16.0 * t * t * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
    case Ease::InExpo:
      // At t = 0 this is 2^-10, about 0.001, so a start at exactly 0 depends on Evaluate's end
      // test.
      return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
      // The max keeps the square root real when t lies outside 0 to 1 or rounding takes the
      // difference below 0.
      return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::max(0.0, 1.0 - (t - 1.0) * (t - 1.0)));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * t * t))) / 2.0
                     : (std::sqrt(std::max(0.0, 1.0 - std::pow(-2.0 * t + 2.0, 2.0))) + 1.0) / 2.0;
    case Ease::InElastic: {
      constexpr double c = 2.0 * kPi / 3.0;
      // The power is an envelope that grows to 1 while the sine swings inside it. At t = 1 the
      // sine is -1, so the negated product ends on 1.
      return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * c);
    }
    case Ease::OutElastic: {
      constexpr double c = 2.0 * kPi / 3.0;
      return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * c) + 1.0;
    }
    case Ease::InOutElastic: {
      constexpr double c = 2.0 * kPi / 4.5;
      return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                     : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
    }
    case Ease::InBack: {
      constexpr double c1 = kBackOvershoot;
      // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088. Users of the
      // result must accept values outside 0 to 1.
      return (c1 + 1.0) * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
      constexpr double c1 = kBackOvershoot;
      const double u = t - 1.0;
      return 1.0 + (c1 + 1.0) * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      constexpr double c2 = kBackOvershoot * 1.525;
      if (t < 0.5) return (4.0 * t * t * ((c2 + 1.0) * 2.0 * t - c2)) / 2.0;
      const double u = 2.0 * t - 2.0;
      return (u * u * ((c2 + 1.0) * u + c2) + 2.0) / 2.0;
    }
    case Ease::InBounce:
      // The outward bounce mirrored in both time and value.
      return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    case Ease::Flash:
      return FlashWave(t);
    // The flashes swing around the linear progress; the envelope says where they are strongest.
    case Ease::InFlash:
      // The weight t makes the swing grow toward the end: at t = 0.3 the wave is 0.5, so the
      // result is 0.3 + 0.2 * 0.3 = 0.36.
      return t + (FlashWave(t) - t) * t;
    case Ease::OutFlash:
      return t + (FlashWave(t) - t) * (1.0 - t);
    case Ease::InOutFlash:
      return t + (FlashWave(t) - t) * std::sin(kPi * t);
  }
  return t;
}

constexpr const char* kNames[kEaseCount] = {
    "Unset",     "Linear",     "InSine",      "OutSine",    "InOutSine",    "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",      "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",      "InOutExpo",  "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",     "OutBack",
    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce", "Flash",       "InFlash",    "OutFlash",
    "InOutFlash",
};

}  // namespace

float Evaluate(Ease ease, float t) {
  // Several formulas miss the ends by a rounding error; a finished tween must land exactly on its end value.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  // Progress outside 0 to 1 is not clamped: Linear returns 1.5 for 1.5.
  return static_cast<float>(Raw(ease, static_cast<double>(t)));
}

const char* EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  // A value outside the table reads as "Unset" instead of indexing past its end.
  return (i >= 0 && i < kEaseCount) ? kNames[i] : kNames[0];
}

// Matches exactly, case included. When no name fits, `out` keeps the caller's value.
bool EaseFromName(std::string_view name, Ease& out) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace eng
