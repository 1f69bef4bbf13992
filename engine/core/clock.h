#pragma once
// Wall-clock time (UTC) for features that span real time between runs. Tests use the fake.
#include <cstdint>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since the Unix epoch, UTC.
  virtual std::int64_t NowUnixMillis() const = 0;

  static Clock& Current();
  /// Null restores the system clock.
  static void SetCurrent(Clock* clock);
};

class SystemClock : public Clock {
 public:
  std::int64_t NowUnixMillis() const override;
};

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::int64_t startMillis = 1767225600000) : now_(startMillis) {}  // 2026-01-01T00:00:00Z
  std::int64_t NowUnixMillis() const override { return now_; }
  void Set(std::int64_t millis) { now_ = millis; }
  void AdvanceSeconds(double s) { now_ += static_cast<std::int64_t>(s * 1000.0); }

 private:
  std::int64_t now_;
};

}  // namespace eng
