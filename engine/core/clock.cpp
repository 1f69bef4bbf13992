/*
 * Supplies the current wall-clock time through a replaceable clock, and converts Unix milliseconds
 * to and from a fixed-width UTC text. Current returns the clock given to SetCurrent, or a shared
 * system clock when there is none. Formatting and parsing use the same 19-character layout, so a
 * time within the supported years comes back cut to its whole second.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace eng {
namespace {
Clock*& Override() {
  static Clock* c = nullptr;
  return c;
}
}  // namespace

std::int64_t SystemClock::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::Current() {
  static SystemClock system;
  return Override() ? *Override() : system;
}

// Only the pointer is kept, so the caller must keep the clock alive until another one, or null, is
// set.
void Clock::SetCurrent(Clock* clock) { Override() = clock; }

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z: the years the text form has four digits for.
constexpr std::int64_t kFirstMillis = -62135596800000;
constexpr std::int64_t kLastMillis = 253402300799999;

// Pads with leading zeros, so 7 at width 2 becomes 07. Values must not be negative: the zeros
// would land before the minus sign.
void AppendNumber(std::string& out, long long value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (auto n = end - digits; n < width; ++n) out += '0';
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// Exactly `width` ASCII digits at `at`; std::from_chars would also take a sign.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  // Reads without a bounds check; ParseUtc verifies the text's length first.
  for (std::size_t i = at; i < at + width; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string Clock::FormatUtc(std::int64_t unixMillis) {
  using namespace std::chrono;
  const sys_time<milliseconds> time{milliseconds(std::clamp(unixMillis, kFirstMillis, kLastMillis))};
  // floor rounds toward the past where a cast would round toward zero: -1 ms falls on the day
  // before the epoch, leaving 86399999 ms, or 23:59:59.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  std::string out;
  out.reserve(19);
  AppendNumber(out, static_cast<unsigned>(date.month()), 2);
  out += '/';
  AppendNumber(out, static_cast<unsigned>(date.day()), 2);
  out += '/';
  AppendNumber(out, static_cast<int>(date.year()), 4);
  out += ' ';
  AppendNumber(out, clock.hours().count(), 2);
  out += ':';
  AppendNumber(out, clock.minutes().count(), 2);
  out += ':';
  AppendNumber(out, clock.seconds().count(), 2);
  return out;
}

std::optional<std::int64_t> Clock::ParseUtc(std::string_view text) {
  using namespace std::chrono;
  // MM/dd/yyyy HH:mm:ss
  constexpr std::string_view kShape = "00/00/0000 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  // Only the separators are compared here; a zero in the shape marks a digit position, which
  // Digits checks.
  for (std::size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  const auto month = Digits(text, 0, 2), day = Digits(text, 3, 2), yearNumber = Digits(text, 6, 4);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!month || !day || !yearNumber || !hour || !minute || !second) return std::nullopt;
  const year_month_day date{year(*yearNumber), std::chrono::month(static_cast<unsigned>(*month)),
                            std::chrono::day(static_cast<unsigned>(*day))};
  // date.ok() must pass before the conversion below, as the date type can hold February 30. Year 0
  // counts as valid there, so it needs its own test.
  if (*yearNumber < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const sys_seconds at = sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second);
  // As an example, 01/02/1970 00:00:01 gives 86401000.
  return duration_cast<milliseconds>(at.time_since_epoch()).count();
}

}  // namespace eng
