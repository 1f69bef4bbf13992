#pragma once
// Wall-clock time (UTC) for features that span real time between runs. Tests use the fake.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since the Unix epoch, UTC.
  virtual std::int64_t NowUnixMillis() const = 0;

  static Clock& Current();
  /// Null restores the system clock.
  static void SetCurrent(Clock* clock);

  /// "MM/dd/yyyy HH:mm:ss" of a UTC time: whole seconds, the milliseconds dropped toward the past (so
  /// -1 ms is 12/31/1969 23:59:59). Digits and separators are fixed, whatever the process locale. A time
  /// outside the years 1 to 9999 is written as the nearest end of that range.
  static std::string FormatUtc(std::int64_t unixMillis);
  /// Unix milliseconds (a whole second) of a UTC text in exactly that form: two-digit month, day, hours,
  /// minutes and seconds, a four-digit year from 0001, nothing before or after. Anything else, or a date
  /// that does not exist (month 13, February 29 outside a leap year, hour 24, second 60), gives no value.
  static std::optional<std::int64_t> ParseUtc(std::string_view text);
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
