/*
 * Numeric helpers that keep no state: remapping and converting floats, moving and wrapping cyclic
 * values, indexing in a circle, filling and scanning integer lists, averaging points and
 * shortening integers to texts such as 1.5K. Both abbreviation entry points run AbbreviateNumber
 * and differ in one flag. A collection size below 1 and a reversed range throw
 * std::invalid_argument, while empty spans give fixed fallback values.
 */
#include "framework/utils/extensions.h"

#include <cmath>
#include <cstdint>
#include <limits>

using Kestrin::Utils::detail::IntegerText;

namespace {

// Integer arithmetic throughout: binary floats would misround values like 1150 / 1000.
std::string AbbreviateNumber(int number, bool floorThousands) {
  const std::int64_t n = number;
  const std::int64_t size = n < 0 ? -n : n;  // in 64 bits, so INT_MIN has a size too
  if (size <= 999) return IntegerText(n);

  std::int64_t divisor = 1000000000;
  std::int64_t decimalScale = 1000;
  char unit = 'B';
  if (size <= 999999) {
    divisor = 1000;
    decimalScale = 10;
    unit = 'K';
  } else if (size <= 999999999) {
    divisor = 1000000;
    decimalScale = 100;
    unit = 'M';
  }

  std::int64_t value = size;
  // Flooring touches the K range alone: 1150 becomes 1100 and prints as 1.1K, where plain rounding
  // gives 1.2K. M and B values round the same way with either flag.
  if (floorThousands && unit == 'K') value -= value % 100;
  const std::int64_t step = divisor / decimalScale;  // the worth of the last shown decimal
  std::int64_t scaled = value / step;
  if ((value % step) * 2 >= step) ++scaled;  // halves away from zero, as the sign is put back later

  std::string text = n < 0 ? "-" : "";
  text += IntegerText(scaled / decimalScale);
  std::int64_t fraction = scaled % decimalScale;
  if (fraction != 0) {
    std::string digits = IntegerText(fraction);
    std::int64_t width = 1;
    for (std::int64_t s = decimalScale; s > 10; s /= 10) ++width;
    // As an integer the fraction has lost its leading zeros, so they are put back: 1050000 gives
    // scaled 105, fraction 5 and width 2, hence "05" and the text 1.05M. The trimming loop below
    // must stop, because a nonzero fraction has a nonzero digit.
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += '.';
    text += digits;
  }
  text += unit;
  return text;
}

}  // namespace

// ---- vectors -------------------------------------------------------------------------------

eng::Vector3 Extensions::Vector3Abs(eng::Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// ---- numbers -------------------------------------------------------------------------------

float Extensions::Remap(float value, float from1, float to1, float from2, float to2) {
  // Not clamped: a value outside from1..to1 extrapolates. 5 from 0..10 onto 100..200 gives 150.
  // from1 and to1 must differ, as their difference is the divisor.
  return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

float Extensions::Remap(int value, float from1, float to1, float from2, float to2) {
  return Remap(static_cast<float>(value), from1, to1, from2, to2);
}

int Extensions::ToInt(float value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // 2^31 is exact in float; anything at or beyond it (or at or below -2^31 - 1) saturates.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

float Extensions::LerpFast(float value, eng::Vector2 range, float target, float lerp) {
  const float t = eng::Mathf::Clamp01(lerp);
  const float size = range.y - range.x;
  const float d = std::fabs(value - target);
  // Up to half the range away, the direct way is the shorter one. Otherwise value moves away from
  // target and wraps: in 0..360, from 350 to 10 with lerp 0.75, d is 340, step is 15, and 365
  // wraps to 5. One wrap is enough as long as value starts inside the range.
  if (d <= size / 2.0f) return value + (target - value) * t;
  const float step = (size - d) * t;
  if (value < target) {
    float result = value - step;
    if (result < range.x) result = result + range.y - range.x;
    return result;
  }
  float result = value + step;
  if (result > range.y) result = result + range.x - range.y;
  return result;
}

float Extensions::GetWrappedAngle(float currentRotation) {
  // fmod brings the angle within one turn, then the upper half turn becomes negative: 350 gives
  // -10, while 540 gives 180.
  const float r = std::fmod(currentRotation, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

int Extensions::CalculateCircleIndex(int index, int collectionSize) {
  if (collectionSize <= 0)
    throw std::invalid_argument("Extensions::CalculateCircleIndex: collection size must be at least 1, got " +
                                IntegerText(collectionSize));
  const int r = index % collectionSize;  // truncating: r has the sign of index
  // Without this return, index -5 in a collection of 5 would give 5, one past the end. Index -1
  // gives r = -1 and so 4.
  if (r == 0) return 0;
  return index < 0 ? r + collectionSize : r;
}

std::vector<int> Extensions::CreateFillFromToArray(int from, int to) {
  if (from > to)
    throw std::invalid_argument("Extensions::CreateFillFromToArray: from (" + IntegerText(from) +
                                ") is greater than to (" + IntegerText(to) + ")");
  std::vector<int> values;
  // Subtracted in 64 bits, since the distance between two ints can exceed the int range.
  values.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(to) - from));
  FillFromTo(values, from, to);
  return values;
}

void Extensions::FillFromTo(std::vector<int>& list, int from, int to) {
  // to is excluded: 2 and 5 append 2, 3, 4. Existing elements stay, and from >= to adds nothing.
  for (int i = from; i < to; ++i) list.push_back(i);
}

int Extensions::GetMinElement(std::span<const int> values) {
  // An empty span returns this start value, the largest int.
  int m = std::numeric_limits<int>::max();
  for (int v : values) m = v < m ? v : m;
  return m;
}

int Extensions::GetMaxElement(std::span<const int> values) {
  // An empty span returns this start value, the smallest int.
  int m = std::numeric_limits<int>::min();
  for (int v : values) m = v > m ? v : m;
  return m;
}

eng::Vector3 Extensions::GetMean(std::span<const eng::Vector3> positions) {
  // Guards the division by the count below.
  if (positions.empty()) return eng::Vector3::Zero();
  eng::Vector3 sum;
  for (const auto& p : positions) sum += p;
  return sum / static_cast<float>(positions.size());
}

float Extensions::CalculateDistance(std::span<const eng::Vector3> points) {
  float total = 0;
  // Starts at the second point, so zero or one point gives a length of 0.
  for (std::size_t i = 1; i < points.size(); ++i) total += eng::Vector3::Distance(points[i - 1], points[i]);
  return total;
}

std::string Extensions::GetAbbreviation(int number) { return AbbreviateNumber(number, false); }

std::string Extensions::GetAbbreviationRoundToFloor(int number) { return AbbreviateNumber(number, true); }
