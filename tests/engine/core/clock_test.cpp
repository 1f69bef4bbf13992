/*
 * Checks the conversion between milliseconds since 1970 and UTC text of the form MM/DD/YYYY
 * HH:MM:SS. Known pairs are tried in both directions, then the cases where the two sides cannot
 * match: dropped milliseconds, times outside years 1 to 9999, and text the parser must refuse with
 * an empty optional.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using eng::Clock;

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kDay = 86400 * kSecond;

TEST(ClockUtcText, FormatsAndParsesBackKnownTimes) {
  struct Case {
    std::int64_t millis;
    const char* text;
  };
  // The 2024 entry starts from midnight of 02/29/2024 and adds 46800 + 300 + 9 = 47109 seconds,
  // which is 13:05:09.
  const Case cases[] = {
      {0, "01/01/1970 00:00:00"},
      {1767225600000, "01/01/2026 00:00:00"},
      {951782400000 - kSecond, "02/28/2000 23:59:59"},  // the day before a leap day of a century year
      {951782400000, "02/29/2000 00:00:00"},
      {1709164800000 + 13 * 3600 * kSecond + 5 * 60 * kSecond + 9 * kSecond, "02/29/2024 13:05:09"},
      {-kDay, "12/31/1969 00:00:00"},
      {-62135596800000, "01/01/0001 00:00:00"},
      {253402300799000, "12/31/9999 23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Clock::FormatUtc(c.millis), c.text);
    EXPECT_EQ(Clock::ParseUtc(c.text), std::optional<std::int64_t>(c.millis));
  }
}

TEST(ClockUtcText, DropsMillisecondsTowardThePast) {
  EXPECT_EQ(Clock::FormatUtc(999), "01/01/1970 00:00:00");
  // Rounding goes down, not toward zero: cutting -1 ms toward zero would give second 0 and print a
  // 1970 date.
  EXPECT_EQ(Clock::FormatUtc(-1), "12/31/1969 23:59:59");
  EXPECT_EQ(Clock::FormatUtc(-kSecond), "12/31/1969 23:59:59");
  EXPECT_EQ(Clock::FormatUtc(-kSecond - 1), "12/31/1969 23:59:58");
  // A parsed time is the whole second it names, so formatting and parsing settles at once.
  const std::int64_t now = 1767225600000 + 123456789;
  // Here 789 ms are dropped: the text is 01/02/2026 10:17:36, which parses to 1767349056000.
  const std::optional<std::int64_t> parsed = Clock::ParseUtc(Clock::FormatUtc(now));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, now - now % kSecond);
}

TEST(ClockUtcText, TimesBeyondFourDigitYearsAreWrittenAsTheNearestEnd) {
  EXPECT_EQ(Clock::FormatUtc(INT64_MAX), "12/31/9999 23:59:59");
  EXPECT_EQ(Clock::FormatUtc(INT64_MIN), "01/01/0001 00:00:00");
}

// A sign in a digit's place, as in "+1" or "-026", leaves length and separators right, so those
// checks alone would let it through. 1900 divides by 100 but not by 400, so unlike 2000 it has no
// 02/29.
TEST(ClockUtcText, RefusesOtherFormsAndDatesThatDoNotExist) {
  const char* const refused[] = {
      // Not the form.
      "",
      "1/01/2026 00:00:00",
      "01/01/26 00:00:00",
      "01-01-2026 00:00:00",
      "01/01/2026T00:00:00",
      "01/01/2026 00:00",
      "01/01/2026 00:00:00.000",
      " 01/01/2026 00:00:00",
      "01/01/2026 00:00:00 ",
      "2026-01-01 00:00:00",
      "+1/01/2026 00:00:00",
      "01/01/-026 00:00:00",
      "01/0a/2026 00:00:00",
      // The form, but no such time.
      "13/01/2026 00:00:00",
      "00/10/2026 00:00:00",
      "01/00/2026 00:00:00",
      "01/32/2026 00:00:00",
      "04/31/2026 00:00:00",
      "02/30/2024 00:00:00",
      "02/29/2026 00:00:00",
      "02/29/1900 00:00:00",
      "01/01/0000 00:00:00",
      "01/01/2026 24:00:00",
      "01/01/2026 23:60:00",
      "01/01/2026 23:59:60",
  };
  for (const char* text : refused) EXPECT_EQ(Clock::ParseUtc(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
