#pragma once
// The arithmetic of tween timelines that the manager's fast and general paths must agree on exactly.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

namespace detail {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// The loop that `elapsed` seconds (after the delay) fall in; a boundary belongs to the later loop.
inline int LoopOf(double elapsed, double duration, int loops) {
  const int last = loops < 0 ? std::numeric_limits<int>::max() : loops - 1;
  if (duration <= 0.0) return loops < 0 ? 0 : last;
  const double k = std::floor(elapsed / duration);
  if (k <= 0.0) return 0;
  return k >= static_cast<double>(last) ? last : static_cast<int>(k);
}

/// Elapsed times in [from, to) all fall in loop k as LoopOf counts them (duration > 0): the window sits
/// a hair inside the loop's edges, wider than any rounding of LoopOf's division (~1e-16 relative), so a
/// step inside one loop needs no division to know it. Times on the hair are left to LoopOf itself.
struct LoopWindow {
  double from;
  double to;
};

inline LoopWindow LoopWindowOf(int k, double duration, int loops) {
  constexpr double kHair = 1e-9;
  const int last = loops < 0 ? std::numeric_limits<int>::max() : loops - 1;
  const double start = static_cast<double>(k) * duration;
  const double end = (static_cast<double>(k) + 1.0) * duration;
  return {k == 0 ? -kInfinity : start + start * kHair, k >= last ? kInfinity : end - end * kHair};
}

/// static_cast<float>(r / d), bit for bit, from `inverse` == 1.0 / d with a multiplication in place of
/// the slow division. The product is within a few double ulps of the rounded quotient, so both round
/// to the same float unless the product lies right next to the midpoint between two floats, or is not
/// a comfortably normal positive float; then the division decides.
inline float QuotientToFloat(double r, double d, double inverse) {
  const double q = r * inverse;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(q);
  constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;  // mantissa bits a float drops
  constexpr std::uint64_t kMidpoint = std::uint64_t{1} << 28;
  constexpr std::uint64_t kGuard = 16;
  constexpr double kSmallest = 0x1p-100;  // normal floats with room to spare; negatives divide too
  if (!(q >= kSmallest) || (bits & kDropped) - (kMidpoint - kGuard) <= 2 * kGuard) return static_cast<float>(r / d);
  return static_cast<float>(q);
}

}  // namespace detail

}  // namespace eng
