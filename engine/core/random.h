#pragma once
// Seeded generator with its own distributions, so a seed gives the same numbers on every platform
// and standard library.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5EEDu) { InitState(seed); }
  void InitState(std::uint64_t seed);
  std::uint64_t NextU64();
  /// Uniform in [0, 1].
  float Value();
  /// Uniform float in the closed range [min, max].
  float Range(float min, float max);
  /// Uniform int in the half-open range [min, max); returns min when max <= min.
  int Range(int min, int max);

 private:
  std::uint64_t s_[4];
};

}  // namespace eng
