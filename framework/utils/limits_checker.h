#pragma once
// A progress counter that fills a list of thresholds one after the other, carrying the overflow on.
#include <functional>
#include <memory>
#include <vector>

namespace Kestrin::Utils {

class LimitsChecker {
 public:
  /// Starts at the first limit with nothing filled. The list is shared with the caller, not copied:
  /// later changes to it are seen. Throws std::invalid_argument for a null list.
  explicit LimitsChecker(std::shared_ptr<std::vector<int>> limits);
  /// Resumes a stored state.
  LimitsChecker(std::shared_ptr<std::vector<int>> limits, int currentLimitIndex, int fillAmount);
  /// Starts on a list of its own.
  explicit LimitsChecker(std::vector<int> limits);
  /// Resumes a stored state on a list of its own.
  LimitsChecker(std::vector<int> limits, int currentLimitIndex, int fillAmount);

  /// True once the index has passed the last limit; after that the last limit is filled again and again.
  bool IsAllLimitsReached() const;
  /// Amount filled toward the current limit.
  int GetCurrentFillAmount() const { return fillAmount; }
  /// Index of the limit being filled; may run past the last limit.
  int GetCurrentLimitIndex() const { return currentLimitIndex; }
  /// The smaller of the index and the last limit's index.
  int GetClampedCurrentLimitIndex() const;
  /// The limit at the clamped index. Throws std::out_of_range when there are no limits (or the index is
  /// negative).
  int GetCurrentLimitValue() const;
  /// Adds amount; each limit it reaches calls onLimitReached (while the index and fill still show that
  /// limit and the full amount), then the overflow goes on toward the next limit. Throws
  /// std::invalid_argument, changing nothing, when a limit is 0 or less (it could never be left), and
  /// std::out_of_range when there are no limits.
  void Fill(int amount, const std::function<void()>& onLimitReached = {});

  /// The shared list of limits.
  const std::shared_ptr<std::vector<int>>& GetLimits() const { return limits; }

 private:
  void CheckLimits() const;

  int fillAmount = 0;
  int currentLimitIndex = 0;
  std::shared_ptr<std::vector<int>> limits;
};

}  // namespace Kestrin::Utils
