/*
 * Tracks progress through a list of thresholds by an index and a fill amount. The constructors all
 * end in the one that takes a shared list with a stored state, which rejects a null pointer, so
 * the methods dereference the list unchecked. Fill drives the rest: it validates the list, then
 * loops, reading the limit at the clamped index and stepping the index on until the remainder
 * fits.
 */
#include "framework/utils/limits_checker.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Kestrin::Utils {

namespace {
int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

LimitsChecker::LimitsChecker(std::shared_ptr<std::vector<int>> limits) : LimitsChecker(std::move(limits), 0, 0) {}

LimitsChecker::LimitsChecker(std::shared_ptr<std::vector<int>> limits, int currentLimitIndex, int fillAmount)
    : fillAmount(fillAmount), currentLimitIndex(currentLimitIndex), limits(std::move(limits)) {
  // The parameter has the member's name and has been moved from by now, so the test needs this->
  // to look at the stored pointer.
  if (!this->limits) throw std::invalid_argument("LimitsChecker: the list of limits is null");
}

LimitsChecker::LimitsChecker(std::vector<int> limits)
    : LimitsChecker(std::make_shared<std::vector<int>>(std::move(limits)), 0, 0) {}

LimitsChecker::LimitsChecker(std::vector<int> limits, int currentLimitIndex, int fillAmount)
    : LimitsChecker(std::make_shared<std::vector<int>>(std::move(limits)), currentLimitIndex, fillAmount) {}

bool LimitsChecker::IsAllLimitsReached() const {
  return static_cast<std::int64_t>(currentLimitIndex) >= static_cast<std::int64_t>(limits->size());
}

int LimitsChecker::GetClampedCurrentLimitIndex() const {
  // Signed on purpose: an empty list gives -1 here, which GetCurrentLimitValue turns into its
  // exception, where an unsigned size minus one would wrap to a huge index.
  const std::int64_t last = static_cast<std::int64_t>(limits->size()) - 1;
  return static_cast<int>(std::min<std::int64_t>(currentLimitIndex, last));
}

int LimitsChecker::GetCurrentLimitValue() const {
  const int index = GetClampedCurrentLimitIndex();
  if (index < 0) throw std::out_of_range("LimitsChecker: there is no limit at index " + std::to_string(index));
  return (*limits)[static_cast<std::size_t>(index)];
}

void LimitsChecker::CheckLimits() const {
  for (int limit : *limits)
    if (limit <= 0)
      throw std::invalid_argument("LimitsChecker: every limit must be positive, found " + std::to_string(limit));
}

// With limits {10, 20}, a fill of 4 and an amount of 30, the first pass reaches 34, calls back and
// carries 24; the second calls back and carries 4; the third stores 4 and returns with the index
// at 2.
void LimitsChecker::Fill(int amount, const std::function<void()>& onLimitReached) {
  CheckLimits();
  GetCurrentLimitValue();  // no limits: fail before changing anything
  std::int64_t pending = amount;
  while (true) {
    const std::int64_t filled = static_cast<std::int64_t>(fillAmount) + pending;
    fillAmount = Saturate(filled);
    const int limit = GetCurrentLimitValue();
    // The callback may have changed the shared list since the check above.
    if (limit <= 0)
      throw std::invalid_argument("LimitsChecker: every limit must be positive, found " + std::to_string(limit));
    if (filled < limit) return;
    if (onLimitReached) onLimitReached();
    // The limit is read again because the callback may have changed the list; the subtraction uses
    // the unclamped 64-bit sum, so saturating fillAmount loses no overflow.
    pending = filled - GetCurrentLimitValue();
    fillAmount = 0;
    if (currentLimitIndex < std::numeric_limits<int>::max()) ++currentLimitIndex;
  }
}

}  // namespace Kestrin::Utils
